/*
 * Draws a tick box with an optional label to its right. The short constructor forwards to the full
 * one with a default Look. sizeHint and paintEvent lay out the same way: the box at the left, then
 * the gap, then the label. The accessible state reads m_ticked, so it follows setTicked.
 */
#include "widget/check_choice.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

CheckChoice::CheckChoice(const QString &label, bool ticked, QWidget *parent)
    : CheckChoice(label, ticked, Look {}, parent)
{
}

CheckChoice::CheckChoice(const QString &label, bool ticked, const Look &look, QWidget *parent)
    : QAbstractButton(parent), m_look(look), m_ticked(ticked)
{
    setText(label);
    setFont(m_look.text.font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    KitFocus::makeReachable(this, 2);
    KitAccessible::describe(this, QAccessible::CheckBox, [this] { return m_ticked; });
}

void CheckChoice::setTicked(bool ticked)
{
    // An unchanged value costs no repaint.
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

QSize CheckChoice::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Example: a 14 px box, gap 6 and a label 40 px wide give 14 + 6 + 40 + 2 = 62 px; an empty
    // label leaves only the box.
    const int label = text().isEmpty() ? 0 : m_look.gap + metrics.horizontalAdvance(text()) + 2;
    return {m_look.box + label, qMax(m_look.box, metrics.height()) + 6};
}

void CheckChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = m_look.box;
    // The box is centred vertically and shrunk by a pixel with a half-pixel offset, so the 1 px
    // pen stays inside the widget.
    const QRectF box(0.5, (height() - side) / 2.0 + 0.5, side - 1, side - 1);
    painter.setPen(QPen(m_ticked ? KitTheme::blue : KitTheme::checkBorder, 1));
    painter.setBrush(m_ticked ? KitTheme::blue : KitTheme::surface);
    painter.drawRoundedRect(box, 2, 2);
    if (m_ticked) {
        // Drawn for the 14-pixel box and scaled with it.
        const qreal scale = side / qreal(kBox);
        QPainterPath tick;
        tick.moveTo(box.left() + 3 * scale, box.center().y());
        tick.lineTo(box.left() + 5.5 * scale, box.bottom() - 3.5 * scale);
        tick.lineTo(box.right() - 3 * scale, box.top() + 3.5 * scale);
        painter.setPen(QPen(KitTheme::textOnFill, 1.6 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    if (text().isEmpty())
        return;
    painter.setPen(m_look.text.color);
    painter.setFont(font());
    const int left = side + m_look.gap;
    painter.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
