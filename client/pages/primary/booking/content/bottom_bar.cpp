/*
 * Builds the booking page's bottom strip: a coloured square and label for each status the
 * controller's legend lists, then the number of selected slots and their total price. The legend
 * is built once, in the constructor. refresh rewrites only the count and the price, and it runs at
 * construction, on each selection change and when account state is cleared.
 */
#include "pages/primary/booking/content/bottom_bar.h"

#include "extension/hex_color.h"
#include "pages/primary/booking/booking_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Makes a label in the given text style; it has no parent until a layout adds it.
QLabel *text(const QString &content, const TextStyle &style)
{
    auto *label = new QLabel(content);
    applyTextStyle(label, style);
    return label;
}

} // namespace

BookingBottomBar::BookingBottomBar(BookingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("bookingBottomBar"));
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(35, 0, 35, 0);
    row->setSpacing(0);
    for (const LegendEntry &entry : controller->statusLegend()) {
        auto *mark = new QWidget;
        mark->setObjectName(QStringLiteral("legendMark"));
        mark->setFixedSize(16, 16);
        // WA_StyledBackground lets the stylesheet's background paint on a plain QWidget.
        mark->setAttribute(Qt::WA_StyledBackground);
        mark->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(HexColor(entry.color))));
        row->addWidget(mark);
        row->addSpacing(10);
        QLabel *label = text(entry.status, TextStyles::bodyMedium);
        // Raised by a pixel against the square.
        label->setContentsMargins(0, 0, 0, 2);
        row->addWidget(label);
        row->addSpacing(20);
    }
    row->addStretch(1);
    const TextStyle muted = TextStyles::bodyBold.in(KitTheme::textSecondary);
    row->addWidget(text(QStringLiteral("已选："), muted));
    m_count = text(QString(), TextStyles::bodyBold);
    m_count->setObjectName(QStringLiteral("bookingSelectedCount"));
    row->addWidget(m_count);
    // The leading spaces in the string are the gap between the count and the total.
    row->addWidget(text(QStringLiteral("        总计："), muted));
    row->addWidget(text(QStringLiteral("￥"), TextStyles::bodyBold.in(kPriceColor)));
    m_price = text(QString(), TextStyles::display.in(kPriceColor));
    m_price->setObjectName(QStringLiteral("bookingTotalPrice"));
    row->addWidget(m_price);

    connect(controller, &BookingController::selectionChanged, this, &BookingBottomBar::refresh);
    connect(controller, &Controller::accountStateCleared, this, &BookingBottomBar::refresh);
    refresh();
}

void BookingBottomBar::refresh()
{
    // Shows the number of selected slots, so three slots show "3场".
    m_count->setText(QStringLiteral("%1场").arg(m_controller->selectedSlots().size()));
    // The price is shown as the controller's text, after the fixed "￥" label.
    m_price->setText(m_controller->calculatePrice());
}
