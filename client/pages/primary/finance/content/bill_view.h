#pragma once

#include <QWidget>

class FinanceController;
class MySegment;
class QLabel;
class RangeDateSelector;
class RecordTable;
class RowTableModel;

// The tab "收支明细": the period segment ("今日" "本周" "本月" "本年") with
// the custom range, the totals ("收入：…元" in blue, "支出：…元" in red), and
// the bills' table with its pager; rows only highlight under the pointer.
// Object name "billContentView"; the segment "billSegment", the range
// "billRange", the totals "billIncome" and "billExpend".
class BillContentView : public QWidget {
    Q_OBJECT
public:
    explicit BillContentView(FinanceController *controller, QWidget *parent = nullptr);
    void refresh();

    MySegment *segment() const { return m_segment; }
    RangeDateSelector *rangeSelector() const { return m_range; }
    RecordTable *table() const { return m_table; }
    QLabel *incomeLabel() const { return m_income; }
    QLabel *expendLabel() const { return m_expend; }

private:
    void refreshPeriod();
    void refreshBills();

    FinanceController *m_controller;
    MySegment *m_segment = nullptr;
    RangeDateSelector *m_range = nullptr;
    QLabel *m_income = nullptr;
    QLabel *m_expend = nullptr;
    RowTableModel *m_rows = nullptr;
    RecordTable *m_table = nullptr;
};
