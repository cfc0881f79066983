/*
 * Draws and drives a horizontal row of radio choices. RadioChoice is a button whose static sizeFor
 * and paint hold its geometry and look, so its own sizeHint and paintEvent call them with its text
 * and state. RadioGroup creates one choice per option in order and passes a clicked choice's
 * option value to onChange without changing its own value. It marks choices only in refresh, which
 * runs at construction and after each setValue.
 */
#include "widget/radio_group.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace {

const TextStyle kLabelStyle = TextStyles::caption;
const QColor kInertFill = KitTheme::inertFill;

} // namespace

RadioChoice::RadioChoice(const QString &label, QWidget *parent) : QAbstractButton(parent)
{
    setText(label);
    setFont(kLabelStyle.font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    KitFocus::makeReachable(this, 2);
    // Assistive technology reads the chosen state through this lambda, so it follows m_chosen
    // without being told.
    KitAccessible::describe(this, QAccessible::RadioButton, [this] { return m_chosen; });
}

void RadioChoice::setChosen(bool chosen)
{
    // Skips the repaint when nothing changes; refresh calls this for every choice on each
    // setValue.
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

void RadioChoice::setInert(bool inert)
{
    m_inert = inert;
    // Out of Tab's way and without the hand: nothing here answers.
    setFocusPolicy(inert ? Qt::NoFocus : Qt::TabFocus);
    setCursor(inert ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize RadioChoice::sizeFor(const QString &label)
{
    const QFontMetrics metrics(kLabelStyle.font());
    // Width is circle, gap, text advance and two spare pixels; height is the taller of circle and
    // font plus six. A 24-pixel label in a 17-pixel-high font asks for 46 x 23.
    return {kCircle + kGap + metrics.horizontalAdvance(label) + 2, qMax(kCircle, metrics.height()) + 6};
}

QSize RadioChoice::sizeHint() const
{
    return sizeFor(text());
}

void RadioChoice::paint(QPainter *painter, const QRect &rect, const QString &label, bool chosen, bool inert)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half-pixel offsets put the one-pixel pen on pixel centres, so the 13-pixel circle stays
    // within the 14-pixel square.
    const QRectF circle(
        rect.left() + 0.5, rect.top() + (rect.height() - kCircle) / 2.0 + 0.5, kCircle - 1, kCircle - 1);
    const QColor ring = chosen ? KitTheme::blue : KitTheme::checkBorder;
    painter->setPen(QPen(ring, 1));
    // Only an inert unchosen choice takes the inert fill; a chosen one keeps the surface under its
    // dot.
    painter->setBrush(inert && !chosen ? kInertFill : KitTheme::surface);
    painter->drawEllipse(circle);
    if (chosen) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(KitTheme::blue);
        painter->drawEllipse(circle.center(), 3.5, 3.5);
    }
    if (!label.isEmpty()) {
        painter->setPen(kLabelStyle.color);
        painter->setFont(kLabelStyle.font());
        painter->drawText(QRect(rect.left() + kCircle + kGap, rect.top(), rect.width() - kCircle - kGap, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    painter->restore();
}

void RadioChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(&painter, rect(), text(), m_chosen, m_inert);
}

RadioGroup::RadioGroup(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("radioGroup"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_params.spacing);
    for (const Option &option : std::as_const(m_params.options)) {
        auto *choice = new RadioChoice(option.label);
        choice->setObjectName(QStringLiteral("radio%1").arg(option.value));
        choice->setInert(!m_params.interactive);
        const int value = option.value;
        connect(choice, &QAbstractButton::clicked, this, [this, value] {
            // Checked again at click time; with no onChange set, the click does nothing.
            if (m_params.interactive && m_params.onChange)
                m_params.onChange(value);
        });
        row->addWidget(choice);
        m_choices.append(choice);
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
}

void RadioGroup::setValue(int value)
{
    m_params.value = value;
    refresh();
}

void RadioGroup::refresh()
{
    for (qsizetype i = 0; i < m_choices.size(); ++i)
        m_choices.at(i)->setChosen(m_params.options.at(i).value == m_params.value);
}
