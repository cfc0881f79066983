#include "widget/check_choice.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

const TextStyle kLabelStyle = TextStyles::caption;

} // namespace

CheckChoice::CheckChoice(const QString &label, bool ticked, QWidget *parent) : QAbstractButton(parent), m_ticked(ticked)
{
    setText(label);
    setFont(kLabelStyle.font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    KitFocus::makeReachable(this, 2);
    KitAccessible::describe(this, QAccessible::CheckBox, [this] { return m_ticked; });
}

void CheckChoice::setTicked(bool ticked)
{
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

QSize CheckChoice::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int label = text().isEmpty() ? 0 : kGap + metrics.horizontalAdvance(text()) + 2;
    return {kBox + label, qMax(kBox, metrics.height()) + 6};
}

void CheckChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, (height() - kBox) / 2.0 + 0.5, kBox - 1, kBox - 1);
    painter.setPen(QPen(m_ticked ? KitTheme::blue : KitTheme::checkBorder, 1));
    painter.setBrush(m_ticked ? KitTheme::blue : KitTheme::surface);
    painter.drawRoundedRect(box, 2, 2);
    if (m_ticked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.center().y());
        tick.lineTo(box.left() + 5.5, box.bottom() - 3.5);
        tick.lineTo(box.right() - 3, box.top() + 3.5);
        painter.setPen(QPen(KitTheme::textOnFill, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    if (text().isEmpty())
        return;
    painter.setPen(kLabelStyle.color);
    painter.setFont(font());
    painter.drawText(QRect(kBox + kGap, 0, width() - kBox - kGap, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
