#pragma once

#include "pages/primary/setting/content/setting_screens.h"

#include <QList>
#include <QWidget>

class ContentMask;
class MyDrawer;
class MyTab;
class QStackedWidget;
class SettingController;

// The setting section's page, built inside the shell's page frame. Its
// constructor registers a SettingController unless one is registered
// already, and keeps the registered one; it owns the page's screens
// (settingScreens), each bound to that controller's screen controllers.
//
// Top to bottom: the tab bar "场馆设置" / "员工设置" / "支付设置" / "我的场馆",
// its separator and the chosen tab's screen; over all of it the content mask
// and the five side panels, numbered as the controller numbers them. Any tab
// tap, the chosen one included, reloads the page.
//
// Object names: "settingPage", "settingArea" (what the mask covers),
// "settingTabs" (the tab bar), "settingTabScreens", drawers "settingPanel<N>".
class SettingIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingIndexPage(QWidget *parent = nullptr);

    SettingController *controller() const { return m_controller; }
    MyTab *tabBar() const { return m_tabBar; }
    QStackedWidget *tabScreens() const { return m_tabScreens; }
    ContentMask *mask() const { return m_mask; }
    // Side panel `number` (1 to 5), or nullptr.
    MyDrawer *panel(int number) const;
    // Every screen of the page: the tabs, the venue tab's segments, the panels.
    QList<SettingScreen *> screens() const;

private:
    QWidget *buildArea();
    void showTab();
    void showPanels();

    SettingController *m_controller;
    SettingScreens m_screens;
    MyTab *m_tabBar = nullptr;
    QStackedWidget *m_tabScreens = nullptr;
    ContentMask *m_mask = nullptr;
    QList<QPair<int, MyDrawer *>> m_panels;
};
