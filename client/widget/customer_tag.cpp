/*
 * Draws a customer-kind tag either as a widget or, through the static paint, inside any rect. Both
 * ways share one paint routine, so they look the same. The widget is fixed at kWidth by kHeight,
 * and its accessible name is the tag's text.
 */
#include "widget/customer_tag.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_painting.h"

#include <QPainter>

CustomerTag::CustomerTag(bool holder, QWidget *parent) : QWidget(parent), m_holder(holder)
{
    setFixedSize(kWidth, kHeight);
    setAccessibleName(text(holder));
}

QString CustomerTag::text(bool holder)
{
    return holder ? QStringLiteral("持卡") : QStringLiteral("散客");
}

QColor CustomerTag::color(bool holder)
{
    return holder ? KitTheme::searchButton : KitTheme::blue;
}

void CustomerTag::paint(QPainter *painter, const QRect &rect, bool holder)
{
    // The tag keeps its 40×20 size whatever the rect. For a rect of 100×30 at the origin, the
    // centre is (49, 14), so the tag starts at (29, 4).
    const QRect tag(rect.center().x() - kWidth / 2, rect.center().y() - kHeight / 2, kWidth, kHeight);
    QColor fill = color(holder);
    // An alpha of 0x1A is 26 of 255, a faint fill in the same colour as the border and the text.
    fill.setAlpha(0x1A);
    // save and restore hand a delegate's painter back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color(holder), 1));
    painter->setBrush(fill);
    // The half-pixel inset keeps the 1-pixel border inside the tag's rect.
    painter->drawRoundedRect(QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->setFont(TextStyles::caption.in(color(holder)).font());
    painter->drawText(tag, Qt::AlignCenter, text(holder));
    painter->restore();
}

void CustomerTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(&painter, rect(), m_holder);
}
