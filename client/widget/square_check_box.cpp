/*
 * Sets up and paints SquareCheckBox: a rounded square box at the left edge, either filled blue
 * with a white tick or outlined in grey, then the text kGap pixels after it, and a focus ring
 * round the whole widget when KitFocus asks for one. The ticked flag changes only through
 * setTicked, so a click emits the button's signals but leaves the box as it was until the owner
 * sets it.
 */
#include "widget/square_check_box.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const TextStyle kTextStyle = TextStyles::captionMedium;

} // namespace

SquareCheckBox::SquareCheckBox(const QString &text, bool ticked, QWidget *parent)
    : QAbstractButton(parent), m_ticked(ticked)
{
    setText(text);
    setFont(kTextStyle.font());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Assistive technology sees a check box whose press action clicks the button and whose state
    // reads m_ticked, so both follow what is painted.
    KitAccessible::expose(this, QAccessible::CheckBox, [this] { click(); });
    KitAccessible::describe(this, QAccessible::CheckBox, [this] { return m_ticked; });
}

void SquareCheckBox::setTicked(bool ticked)
{
    // Repaints only when the state really changes.
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

QSize SquareCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Width is box, gap, text and 2 px spare; height is the taller of box and text line plus 4, so
    // a 17-px line gives 21.
    return {kBox + kGap + metrics.horizontalAdvance(text()) + 2, qMax(kBox, metrics.height()) + 4};
}

void SquareCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box starts 1 px in, leaving room for the focus ring, and is centred vertically: a height
    // of 21 puts its top at 3.
    const QRectF box(1, (height() - kBox) / 2.0, kBox, kBox);
    if (m_ticked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitTheme::blue);
        painter.drawRoundedRect(box, 2, 2);
        QPainterPath tick;
        tick.moveTo(box.left() + 3.5, box.center().y());
        tick.lineTo(box.left() + 6.5, box.bottom() - 4);
        tick.lineTo(box.right() - 3, box.top() + 4);
        painter.setPen(QPen(KitTheme::textOnFill, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(KitTheme::textMuted, 1));
        painter.setBrush(KitTheme::surface);
        // The half-pixel inset puts the 1-px border on whole pixels.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    painter.setPen(kTextStyle.color);
    painter.setFont(font());
    // The text takes the width left after the box and gap: the box ends at 16, so the text starts
    // at x = 21.
    const QRect textRect(int(box.right()) + kGap, 0, width() - int(box.right()) - kGap, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (KitFocus::showsRing(this)) {
        painter.setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}
