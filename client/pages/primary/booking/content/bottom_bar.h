#pragma once

#include "theme/kit_theme.h"
#include <QWidget>

class BookingController;
class QLabel;

// Under the grid ("bookingBottomBar"): the colour legend, then "已选：" with
// the number of selected slots ("bookingSelectedCount") and "总计：" with
// their total price ("bookingTotalPrice").
class BookingBottomBar : public QWidget {
    Q_OBJECT
public:
    explicit BookingBottomBar(BookingController *controller, QWidget *parent = nullptr);

    static constexpr int kHeight = 50;
    static inline const QColor kPriceColor = KitTheme::price;

private:
    void refresh();

    BookingController *m_controller;
    QLabel *m_count;
    QLabel *m_price;
};
