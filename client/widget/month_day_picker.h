#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class QListWidget;

// A birthday picker: a column of months 01 to 12 beside a column of that
// month's days (29 February included, since a birthday has no year), and
// "取消" / "确定". It opens on the month and day it is given. "确定" writes
// "MM-dd" through `onPicked` and closes; "取消", Esc or a click outside close
// it and report nothing. Up and Down move within a column, Tab goes to the
// other column and the buttons, Enter confirms.
//
// Object names: "monthDayPicker", its columns "monthDayPickerMonths" and
// "monthDayPickerDays", its buttons "monthDayPickerCancel" and
// "monthDayPickerConfirm".
class MonthDayPickerCard : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int month = 1;
        int day = 1;
        int width = 200;
        std::function<void(const QString &monthDay)> onPicked {};
    };

    static constexpr int kVisibleRows = 6;
    static constexpr int kFooterHeight = 50;

    explicit MonthDayPickerCard(Params params, QWidget *parent = nullptr);

    QListWidget *months() const { return m_months; }
    QListWidget *days() const { return m_days; }
    CommonButton *confirmButton() const { return m_confirm; }
    // "MM-dd" of the rows chosen now.
    QString chosenMonthDay() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fillDays(int day);
    void confirm();

    Params m_params;
    QListWidget *m_months = nullptr;
    QListWidget *m_days = nullptr;
    CommonButton *m_confirm = nullptr;
};

// Opens the picker under `anchor`, at least as wide as the anchor.
MonthDayPickerCard *showMonthDayPicker(QWidget *anchor, MonthDayPickerCard::Params params);
