#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// A picker of a month and a day, without a year, for birthdays: a month
// title with "<" and ">" going round the twelve months, the days of the month
// shown (29 February among them) and "取消" / "确定". It opens on the month
// and day given (today for a new pick). "确定" reports the day picked and
// closes the flyout that holds it; "取消" only closes it. Object name
// "monthDayPicker"; the days are "monthDay<d>".
class MonthDayPicker : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int month = 1;
        int day = 1;
        std::function<void(int month, int day)> onConfirm {};
    };
    static constexpr int kWidth = 300;

    explicit MonthDayPicker(Params params, QWidget *parent = nullptr);

    // Opens a picker on `today`'s month and day under `anchor`.
    static MonthDayPicker *open(QWidget *anchor, const QDate &today, std::function<void(int month, int day)> onConfirm);

    int month() const { return m_month; }
    int day() const { return m_day; }
    void showMonth(int month);
    void pickDay(int day);
    QLabel *monthTitle() const { return m_title; }
    QPushButton *dayButton(int day) const { return m_days.value(day - 1); }
    QPushButton *okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildDays();

    Params m_params;
    int m_month;
    int m_day;
    QLabel *m_title = nullptr;
    QWidget *m_grid = nullptr;
    QList<QPushButton *> m_days;
    QPushButton *m_ok = nullptr;
};
