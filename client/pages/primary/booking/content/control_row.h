#pragma once

#include "theme/kit_theme.h"
#include <QList>
#include <QWidget>

#include <functional>

class BookingController;
class CommonButton;
class QHBoxLayout;
class QLabel;

// The date control: the month of the shown day ("2023年03月", object name
// "bookingMonthLabel"), the calendar icon at which the calendar opens
// ("calendarFlyout"), "今天" ("bookingToday") and the week chevrons
// ("bookingLastWeek", "bookingNextWeek"). 115 x 58.
class BookingDateControl : public QWidget {
    Q_OBJECT
public:
    explicit BookingDateControl(BookingController *controller, QWidget *parent = nullptr);

    QWidget *calendarFlyout() const { return m_calendar; }

private:
    void refresh();

    BookingController *m_controller;
    QLabel *m_month;
    QWidget *m_calendar;
};

// The week strip: a day button per weekday ("weekDay0" … "weekDay6"), the
// shown day filled blue.
class BookingWeekStrip : public QWidget {
    Q_OBJECT
public:
    explicit BookingWeekStrip(BookingController *controller, QWidget *parent = nullptr);

    CommonButton *dayButton(int index) const;

private:
    struct Day {
        CommonButton *button = nullptr;
        QLabel *weekday = nullptr;
        QLabel *dayOfMonth = nullptr;
    };

    void addDay();
    void refresh();

    BookingController *m_controller;
    QHBoxLayout *m_row;
    QList<Day> m_days;
};

// The eight operation buttons in two rows of four ("operateButton0" …
// "operateButton7" in the order of the controller's operateButtons()). A
// button responds, in the kit blue, only while the selection allows it; otherwise
// it is a pale blue and disabled. A press runs the tap the controller holds for it.
class BookingOperateBox : public QWidget {
    Q_OBJECT
public:
    explicit BookingOperateBox(BookingController *controller, QWidget *parent = nullptr);

    CommonButton *button(int index) const;

    static inline const QColor kOn = KitTheme::blue;
    static inline const QColor kOff = KitTheme::blueInert;

private:
    void addButton();
    void refresh();

    BookingController *m_controller;
    QList<CommonButton *> m_buttons;
};

// The order card of a selected booking ("orderCard"): "会员名：", "手机号：",
// "状态：" and the link "查看详情" ("orderCardDetail"), which runs `onDetail`.
// Shown while the controller's card is.
class BookingOrderCard : public QWidget {
    Q_OBJECT
public:
    BookingOrderCard(BookingController *controller, std::function<void()> onDetail, QWidget *parent = nullptr);

    QWidget *detailLink() const { return m_detail; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    BookingController *m_controller;
    QLabel *m_name;
    QLabel *m_mobile;
    QLabel *m_status;
    QWidget *m_detail;
};

// The row above the grid ("bookingControlRow"): the date control, the week
// strip, the operation buttons and, right-aligned, the order card.
class BookingControlRow : public QWidget {
    Q_OBJECT
public:
    BookingControlRow(BookingController *controller, std::function<void()> onDetail, QWidget *parent = nullptr);

    // What acts on the grid's selection, in Tab order: the operation buttons
    // and the order card's link.
    QList<QWidget *> selectionControls() const;

    static constexpr int kHeight = 100;

private:
    BookingOperateBox *m_operations;
    BookingOrderCard *m_card;
};
