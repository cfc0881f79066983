#pragma once

#include <QWidget>

class FinanceController;

// The finance section's page, built inside the shell's page frame. Its
// constructor registers a FinanceController unless one is registered already, and
// keeps the registered one. Object name "financePage".
class FinanceIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit FinanceIndexPage(QWidget *parent = nullptr);

    FinanceController *controller() const { return m_controller; }

private:
    FinanceController *m_controller;
};
