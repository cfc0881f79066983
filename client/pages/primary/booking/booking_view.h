#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class BookingController;
class BookingGridFrame;
class ContentMask;
class MyDrawer;
class MyTab;
class QStackedLayout;
class ScrollBarShell;

// The booking section's page, built inside the shell's page frame. Its
// constructor registers a BookingController unless one is registered already,
// and keeps the registered one. Object name "bookingPage".
//
// Without a project it shows only the prompt ("bookingNoProject") and
// "前往创建" ("bookingCreateProject"); otherwise ("bookingBody") the project
// tabs, the control row, the grid and the bottom bar, with the mask
// ("bookingMask") and the four side drawers ("bookingDrawer1", "…8", "…7",
// "…9") over them.
class BookingIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit BookingIndexPage(QWidget *parent = nullptr);

    BookingController *controller() const { return m_controller; }
    BookingGridFrame *grid() const { return m_grid; }
    ContentMask *mask() const { return m_mask; }
    // The drawer of `index` (1, 7, 8 or 9), or nullptr.
    MyDrawer *drawer(int index) const;

private:
    void showProjectsOrPrompt();
    void showDrawers();
    // The project tabs: built once with the page (buildTabs), then showing
    // the projects' titles and the current project in place (refreshTabs).
    QWidget *buildTabs();
    void refreshTabs();
    // What the operation buttons do, given to the controller's taps.
    void assignOperateTaps();

    BookingController *m_controller;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_prompt = nullptr;
    QWidget *m_body = nullptr;
    ScrollBarShell *m_tabs = nullptr;
    MyTab *m_tabRow = nullptr;
    QStringList m_tabTitles;
    BookingGridFrame *m_grid = nullptr;
    ContentMask *m_mask = nullptr;
    QList<QPair<int, MyDrawer *>> m_drawers;
};
