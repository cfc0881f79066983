#pragma once

#include <QWidget>

class StatementController;

// The statement section's page, built inside the shell's page frame. Its
// constructor registers a StatementController unless one is registered already, and
// keeps the registered one. Object name "statementPage".
class StatementIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit StatementIndexPage(QWidget *parent = nullptr);

    StatementController *controller() const { return m_controller; }

private:
    StatementController *m_controller;
};
