/*
 * Paints an on/off switch and names it for assistive technology; its position lives in m_on.
 * setOn() and setLabel() both refresh the accessible name, and setOn() also repaints. paintEvent
 * draws a rounded track with the knob at the end that the position picks.
 */
#include "widget/toggle_switch.h"

#include "theme/kit_theme.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QPainter>

namespace {

const QColor kOffTrack = KitTheme::switchTrackOff;
const QColor kKnob = KitTheme::surface;

} // namespace

ToggleSwitch::ToggleSwitch(bool on, QWidget *parent) : QAbstractButton(parent), m_on(on)
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    refreshName();
    KitFocus::makeReachable(this, kHeight / 2.0);
    // The lambda reads m_on each time it is asked, so the reported checked state follows setOn()
    // with no further call.
    KitAccessible::describe(this, QAccessible::CheckBox, [this] { return m_on; });
}

void ToggleSwitch::setOn(bool on)
{
    // An unchanged position returns here, so the name is not reset and nothing is repainted.
    if (m_on == on)
        return;
    m_on = on;
    refreshName();
    update();
}

void ToggleSwitch::setLabel(const QString &label)
{
    m_label = label;
    refreshName();
}

void ToggleSwitch::refreshName()
{
    // A label always wins; the name comes from the position only while there is no label, which is
    // why setOn() must call this too.
    if (!m_label.isEmpty())
        setAccessibleName(m_label);
    else
        setAccessibleName(m_on ? QStringLiteral("开") : QStringLiteral("关"));
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge inside the widget: the 40×20 switch gets a
    // track 39 wide and 19 high.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_on ? KitTheme::blue : kOffTrack;
    if (!isEnabled())
        fill.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const qreal inset = 2;
    // With a 19-high track the knob is 15 across: on, x = 39.5 − 2 − 15 = 22.5; off, x = 0.5 + 2 =
    // 2.5.
    const qreal knob = track.height() - 2 * inset;
    const qreal x = m_on ? track.right() - inset - knob : track.left() + inset;
    painter.setBrush(kKnob);
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}
