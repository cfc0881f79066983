#pragma once

#include <QWidget>

class MemberController;

// The member section's page, built inside the shell's page frame. Its
// constructor registers a MemberController unless one is registered already, and
// keeps the registered one. Object name "memberPage".
class MemberIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit MemberIndexPage(QWidget *parent = nullptr);

    MemberController *controller() const { return m_controller; }

private:
    MemberController *m_controller;
};
