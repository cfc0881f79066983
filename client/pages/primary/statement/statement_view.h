#pragma once

#include <QWidget>

class MyTab;
class StatementController;

// The statement section's page, built inside the shell's page frame: the tabs
// "卡操作报表" and "订场报表" over the body of the chosen one, which alone is
// on screen (the other is removed, not hidden). Its constructor registers a
// StatementController unless one is registered already, and keeps the
// registered one. Object names "statementPage", "statementTab" and
// "statementBody".
class StatementIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit StatementIndexPage(QWidget *parent = nullptr);

    StatementController *controller() const { return m_controller; }
    MyTab *tabBar() const { return m_tab; }
    // The body of the chosen tab.
    QWidget *body() const { return m_body; }

private:
    void showBody();

    StatementController *m_controller;
    MyTab *m_tab = nullptr;
    QWidget *m_body = nullptr;
};
