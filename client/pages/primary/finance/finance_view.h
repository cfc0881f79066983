#pragma once

#include <QWidget>

class BillContentView;
class FinanceController;
class FinanceStatisticsView;
class MyTab;
class QStackedWidget;

// The finance section's page, built inside the shell's page frame: the tabs
// "营业统计" and "收支明细" over the tab shown. Its constructor registers a
// FinanceController unless one is registered already, and keeps the
// registered one. Object name "financePage".
class FinanceIndexPage : public QWidget {
    Q_OBJECT
public:
    explicit FinanceIndexPage(QWidget *parent = nullptr);

    FinanceController *controller() const { return m_controller; }
    MyTab *tabs() const { return m_tabs; }
    QStackedWidget *tabPages() const { return m_pages; }
    FinanceStatisticsView *statisticsView() const { return m_statistics; }
    BillContentView *billView() const { return m_bills; }

private:
    void refreshTab();

    FinanceController *m_controller;
    MyTab *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    FinanceStatisticsView *m_statistics = nullptr;
    BillContentView *m_bills = nullptr;
};
