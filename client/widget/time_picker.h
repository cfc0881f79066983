#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class QListWidget;

// A 24-hour time picker: a column of hours 00 to 23 beside a column of the
// minutes the caller offers, and "取消" / "确定". It opens on the time it is
// given (00:00 unless told otherwise), whatever the field shows. "确定" writes
// the chosen time as "HH:mm" through `onPicked` and closes; "取消", Esc or a
// click outside close it and report nothing. Up and Down move within a
// column, Tab goes to the other column and the buttons.
//
// Object names: "timePicker", its columns "timePickerHours" and
// "timePickerMinutes", its buttons "timePickerCancel" and "timePickerConfirm".
class TimePickerCard : public QWidget {
    Q_OBJECT
public:
    struct Params {
        // The minutes offered, in order (e.g. {0, 30} for half hours).
        QList<int> minutes = {0, 30};
        int hour = 0;
        int minute = 0;
        int width = 200;
        std::function<void(const QString &time)> onPicked {};
        // What assistive technology calls the picker: its columns are this
        // followed by "小时" and "分钟". By default what its anchor is called.
        QString name {};
    };

    static constexpr int kVisibleRows = 6;
    static constexpr int kFooterHeight = 50;

    explicit TimePickerCard(Params params, QWidget *parent = nullptr);

    QListWidget *hours() const { return m_hours; }
    QListWidget *minutes() const { return m_minutes; }
    CommonButton *confirmButton() const { return m_confirm; }
    // "HH:mm" of the rows chosen now.
    QString chosenTime() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void confirm();

    Params m_params;
    QListWidget *m_hours = nullptr;
    QListWidget *m_minutes = nullptr;
    CommonButton *m_confirm = nullptr;
};

// Opens the picker under `anchor` as wide as the anchor; it lives until it
// closes.
TimePickerCard *showTimePicker(QWidget *anchor, TimePickerCard::Params params);
