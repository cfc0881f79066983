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
    KitAccessible::describe(this, QAccessible::RadioButton, [this] { return m_chosen; });
}

void RadioChoice::setChosen(bool chosen)
{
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

QSize RadioChoice::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {kCircle + kGap + metrics.horizontalAdvance(text()) + 2, qMax(kCircle, metrics.height()) + 6};
}

void RadioChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0.5, (height() - kCircle) / 2.0 + 0.5, kCircle - 1, kCircle - 1);
    const QColor ring = m_chosen ? KitTheme::blue : KitTheme::checkBorder;
    painter.setPen(QPen(ring, 1));
    painter.setBrush(m_inert && !m_chosen ? kInertFill : KitTheme::surface);
    painter.drawEllipse(circle);
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitTheme::blue);
        painter.drawEllipse(circle.center(), 3.5, 3.5);
    }
    painter.setPen(kLabelStyle.color);
    painter.setFont(font());
    painter.drawText(
        QRect(kCircle + kGap, 0, width() - kCircle - kGap, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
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
