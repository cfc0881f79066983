#pragma once

#include <QList>
#include <QWidget>

class ContentMask;
class MemberController;
class MyDrawer;
class MyTab;

// The member section's page, built inside the shell's page frame. Its
// constructor registers a MemberController unless one is registered already, and
// keeps the registered one. Object name "memberPage".
//
// Top to bottom: the tabs "客户", "会员卡", "卡种" ("memberTab"), the line
// under them, and the body of the tab shown, built anew whenever the tab
// changes ("memberTabBody" holds it). Over them lie the mask ("contentMask")
// and the six drawers ("memberDrawer1" to "memberDrawer6"), each out while
// the controller's drawerOpen is on and its drawerIndex is the drawer's.
class MemberIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit MemberIndexPage(QWidget *parent = nullptr);

    MemberController *controller() const { return m_controller; }
    MyTab *tabBar() const { return m_tabBar; }
    // The body of the tab shown now.
    QWidget *tabBody() const { return m_body; }
    ContentMask *mask() const { return m_mask; }
    // Drawer 1 to 6.
    MyDrawer *drawer(int index) const { return m_drawers.value(index - 1); }

private:
    class Area;

    void showTab(int index);
    void showDrawers();

    MemberController *m_controller;
    Area *m_area = nullptr;
    MyTab *m_tabBar = nullptr;
    QWidget *m_bodyHolder = nullptr;
    QWidget *m_body = nullptr;
    ContentMask *m_mask = nullptr;
    QList<MyDrawer *> m_drawers;
};
