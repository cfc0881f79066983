/*
 * Wraps an optional child widget in a margin-free layout and paints a rounded background, a hover
 * or press overlay and an optional border beneath it. The button only becomes pressable, with a
 * hand cursor and keyboard reach, when onPressed is given; a click then runs that action. The
 * corner shape comes from borderRadius when it is set and otherwise from one uniform radius, and
 * sizeHint takes fixed widths and heights over the child's size. textButton builds the kit's
 * primary and secondary text buttons from these parts.
 */
#include "widget/common_button.h"

#include "theme/text_styles.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

CommonButton::CommonButton(Params params, QWidget *parent) : QAbstractButton(parent), m_params(std::move(params))
{
    // An inert button is no control: neither Tab nor the pointer finds it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // Without a size of its own the button fills what its parent gives it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_params.foregroundColor);
    palette.setColor(QPalette::ButtonText, m_params.foregroundColor);
    setPalette(palette);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_params.child) {
        // A child that may expand fills the width; any other child is centred.
        const bool grows = m_params.child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        if (grows)
            layout->addWidget(m_params.child);
        else
            layout->addWidget(m_params.child, 0, Qt::AlignCenter);
    }
    if (m_params.width)
        setFixedWidth(*m_params.width);
    if (m_params.height)
        setFixedHeight(*m_params.height);

    if (m_params.onPressed) {
        setCursor(Qt::PointingHandCursor);
        // The focus outline uses the top-left corner of an explicit borderRadius, otherwise the
        // uniform radius.
        KitFocus::makeReachable(this, m_params.borderRadius ? m_params.borderRadius->topLeft : m_params.radius);
        connect(this, &QAbstractButton::clicked, this, [this] {
            // The action may rebuild the view that holds this button.
            auto action = m_params.onPressed;
            action();
        });
    } else {
        // Nothing to press, to assistive technology either.
        KitAccessible::describe(this, QAccessible::Grouping);
    }
}

BorderRadius CommonButton::corners() const
{
    return m_params.borderRadius ? *m_params.borderRadius : BorderRadius::all(m_params.radius);
}

void CommonButton::setBackgroundColor(std::optional<QColor> color)
{
    m_params.backgroundColor = color;
    update();
}

void CommonButton::setBorderSide(const BorderSide &side)
{
    m_params.borderSide = side;
    update();
}

QSize CommonButton::sizeHint() const
{
    // Without a child the layout is still set, so its hint is the child-free size; fixed width or
    // height always wins.
    QSize hint = layout() ? layout()->sizeHint() : QSize(0, 0);
    if (m_params.width)
        hint.setWidth(*m_params.width);
    if (m_params.height)
        hint.setHeight(*m_params.height);
    return hint;
}

QSize CommonButton::minimumSizeHint() const
{
    // Layouts may not shrink the button below its hint.
    return sizeHint();
}

void CommonButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool border = m_params.showBorder && m_params.borderSide.width > 0;
    // Half the border width is inset so the stroke stays inside the rect: a 2 px border insets 1
    // px on each side.
    const qreal inset = border ? m_params.borderSide.width / 2.0 : 0.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const QPainterPath shape = KitPaint::roundedRect(box, corners());

    // Layers in order: background, then overlay, then border on top.
    if (m_params.backgroundColor)
        painter.fillPath(shape, *m_params.backgroundColor);
    // A disabled button (a send button counting down) shows no hover.
    if (!isInert() && isEnabled() && (underMouse() || isDown()))
        painter.fillPath(shape, m_params.overlayColor);
    if (border) {
        painter.setPen(QPen(m_params.borderSide.color, m_params.borderSide.width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

void CommonButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // The cursor follows enablement only for a button that can be pressed.
    if (event->type() == QEvent::EnabledChange && !isInert()) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CommonButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // Entering and leaving repaint, so the overlay follows the pointer.
    update();
}

void CommonButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

CommonButton *textButton(const TextButtonOptions &options)
{
    CommonButton::Params params;
    params.width = options.width;
    params.height = options.height;
    params.onPressed = options.onPressed;
    // Primary: blue fill, on-fill text, no border. Otherwise: surface fill, text colour and a 1 px
    // cancel-coloured border.
    const QColor ink = options.primary ? KitTheme::textOnFill : KitTheme::text;
    params.child = kitText(options.text, TextStyles::bodyBold.sized(qreal(options.fontSize)).in(ink));
    params.foregroundColor = ink;
    params.backgroundColor = options.primary ? KitTheme::blue : KitTheme::surface;
    params.showBorder = !options.primary;
    params.borderSide = BorderSide {KitTheme::cancelBorder, 1};
    params.radius = KitTheme::cornerRadius;
    return new CommonButton(std::move(params));
}
