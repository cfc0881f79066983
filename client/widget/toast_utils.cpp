/*
 * Shows a toast: a full-size ToastLayer pushed into the context's LayerHost in the toast band,
 * holding a ToastCard with a ToastIcon, the message and a close icon. start slides the card down
 * from above the layer in 500 ms; a precise one-shot timer then keeps it for 1500 ms once it has
 * landed, and slideOut moves it back up, after which closeNow hides and deletes the layer. A press
 * anywhere on the layer closes it at once, and closeNow's m_closed flag makes the later steps do
 * nothing. count reports how many toast layers the context's host holds.
 */
#include "widget/toast_utils.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/close_icon.h"
#include "widget/kit_accessible.h"
#include "widget/layer_host.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace {

constexpr int kSlideMs = 500;
constexpr int kShownMs = 1500;
constexpr int kTopMargin = 20;
// Room around the card for its shadow (offset 1 + blur 2 + spread 1).
constexpr int kShadowRoom = 5;
constexpr int kCardHeight = 52;
constexpr int kRadius = 20;

// Error, and any kind the switch does not list, falls through to the error colour.
QColor kindColor(Feedback::ToastKind kind)
{
    switch (kind) {
    case Feedback::ToastKind::Success:
        return KitTheme::success;
    case Feedback::ToastKind::Warning:
        return KitTheme::warning;
    case Feedback::ToastKind::Error:
        break;
    }
    return KitTheme::error;
}

// The kind's icon, drawn in; `m_progress` runs 0..1 once when it appears.
class ToastIcon : public QWidget {
public:
    ToastIcon(Feedback::ToastKind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
    {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The animation runs once, from 0 to 1 over 450 ms, and deletes itself when it stops;
        // OutBack overshoots past 1 before it settles.
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(450);
        animation->setEasingCurve(QEasingCurve::OutBack);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_progress = value.toReal();
            update();
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = kindColor(m_kind);
        // The icon grows from 60 % to full size; the overshoot, bounded at 1.2, lets it swell to
        // 108 % (0.6 + 0.4 × 1.2) for a moment.
        const qreal scale = 0.6 + 0.4 * qBound(0.0, m_progress, 1.2);
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale, scale);
        QPen white(KitTheme::textOnFill, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (m_kind) {
        case Feedback::ToastKind::Success: {
            p.setPen(QPen(color, 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(0, 0), 10, 10);
            // The check mark draws itself along with the pop.
            QPainterPath check;
            check.moveTo(-5, 0.5);
            check.lineTo(-1.5, 4);
            check.lineTo(5.5, -3.5);
            // The check mark's share is bounded to 0..1 so that the overshoot does not run past
            // its end. It is drawn as 24 straight segments sampled along the path up to fraction
            // t, so at t = 0.5 only the first half shows.
            const qreal t = qBound(0.0, m_progress, 1.0);
            QPainterPath partial;
            const int steps = 24;
            partial.moveTo(check.pointAtPercent(0));
            for (int i = 1; i <= steps; ++i)
                partial.lineTo(check.pointAtPercent(t * i / steps));
            p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(partial);
            break;
        }
        case Feedback::ToastKind::Warning: {
            QPainterPath triangle;
            triangle.moveTo(0, -9);
            triangle.lineTo(10, 8);
            triangle.lineTo(-10, 8);
            triangle.closeSubpath();
            // The wide round-joined stroke in the fill colour rounds off the triangle's corners.
            p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(color);
            p.drawPath(triangle);
            p.setPen(white);
            p.drawLine(QPointF(0, -3.5), QPointF(0, 1.5));
            p.setPen(Qt::NoPen);
            p.setBrush(KitTheme::textOnFill);
            p.drawEllipse(QPointF(0, 5), 1.3, 1.3);
            break;
        }
        case Feedback::ToastKind::Error:
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QPointF(0, 0), 11, 11);
            p.setPen(white);
            p.drawLine(QPointF(-4, -4), QPointF(4, 4));
            p.drawLine(QPointF(4, -4), QPointF(-4, 4));
            break;
        }
    }

private:
    Feedback::ToastKind m_kind;
    qreal m_progress = 0;
};

class ToastCard : public QWidget {
public:
    ToastCard(Feedback::ToastKind kind, const QString &message, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("toastCard"));
        // The card ignores the mouse, so every press lands on the layer behind it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A label that shows is read only when a reader goes looking; a
        // notification is said as it shows, each toast as its own.
        KitAccessible::describe(this, QAccessible::Notification);
        setAccessibleName(message);
        auto *row = new QHBoxLayout(this);
        // Each margin includes kShadowRoom, leaving the shadow its space around the card.
        row->setContentsMargins(kShadowRoom + 18, kShadowRoom, kShadowRoom + 16, kShadowRoom);
        row->setSpacing(10);
        row->addWidget(new ToastIcon(kind, this));
        auto *label = new QLabel(message, this);
        label->setObjectName(QStringLiteral("toastMessage"));
        label->setFont(TextStyles::bodyMedium.font());
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(KitTheme::text)));
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label, 1);
        row->addSpacing(6);
        auto *close = new CloseIcon(this);
        close->setObjectName(QStringLiteral("toastClose"));
        // The layer takes every click; the icon is only where one lands.
        close->setAttribute(Qt::WA_TransparentForMouseEvents);
        close->setFocusPolicy(Qt::NoFocus);
        row->addWidget(close);
        const int minWidth = 240;
        const QSize hint = row->sizeHint();
        // Width is at least 240 px, more when the content needs it; height adds the shadow room
        // top and bottom, 52 + 2 × 5 = 62.
        resize(qMax(minWidth, hint.width()), kCardHeight + 2 * kShadowRoom);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
        // The toast shadow colour, 1 px down, spread 1, blurred over 2 px.
        const QColor shadow = KitTheme::toastShadow;
        // The shadow's base is the card moved 1 px down and grown 1 px on each side.
        const QRectF base = card.translated(0, 1).adjusted(-1, -1, 1, 1);
        p.setPen(Qt::NoPen);
        // Three rounded rects, widest first: grown 2 px at 15 % of the shadow's alpha, 1 px at 30
        // %, then the base at 60 %, each radius grown to match. Drawn over one another, they are
        // darkest next to the card.
        for (int i = 2; i >= 0; --i) {
            QColor c = shadow;
            c.setAlphaF(shadow.alphaF() * (i == 0 ? 0.6 : i == 1 ? 0.3 : 0.15));
            p.setBrush(c);
            const QRectF r = base.adjusted(-i, -i, i, i);
            p.drawRoundedRect(r, kRadius + i, kRadius + i);
        }
        p.setBrush(KitTheme::surface);
        p.drawRoundedRect(card, kRadius, kRadius);
    }
};

// The toast's own layer: the 10 % grey cover that takes every click.
class ToastLayer : public QWidget {
public:
    ToastLayer(Feedback::ToastKind kind, const QString &message)
    {
        setObjectName(QStringLiteral("toastLayer"));
        // The system paints no background; paintEvent paints the veil instead.
        setAttribute(Qt::WA_NoSystemBackground);
        m_card = new ToastCard(kind, message, this);
    }

    void start()
    {
        // The card starts its full height above the top edge, out of view.
        placeCard(hiddenY());
        auto *in = new QPropertyAnimation(m_card, "pos", this);
        in->setObjectName(QStringLiteral("toastSlideIn"));
        in->setDuration(kSlideMs);
        in->setEasingCurve(QEasingCurve::OutCubic);
        in->setStartValue(QPoint(cardX(), hiddenY()));
        in->setEndValue(QPoint(cardX(), shownY()));
        // The toast rests its full time once it is all in view.
        auto *rest = new QTimer(this);
        rest->setObjectName(QStringLiteral("toastRest"));
        rest->setSingleShot(true);
        rest->setInterval(kShownMs);
        // A coarse timer may fire up to 5 % early, which a person sees as a
        // toast that leaves before its time.
        rest->setTimerType(Qt::PreciseTimer);
        connect(rest, &QTimer::timeout, this, [this] { slideOut(); });
        // The rest timer starts only when the slide-in has finished, so the 1500 ms count from
        // when the card is fully in view.
        connect(in, &QPropertyAnimation::finished, rest, qOverload<>(&QTimer::start));
        in->start(QAbstractAnimation::DeleteWhenStopped);
    }

    void closeNow()
    {
        // A press and the end of the slide-out can both close the layer; only the first does
        // anything.
        if (m_closed)
            return;
        m_closed = true;
        // Hidden at once, so that it neither shows nor takes clicks before the deferred delete
        // runs.
        hide();
        deleteLater();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), KitTheme::toastVeil);
    }

    // Keeps the card centred across a resize, at its current height.
    void resizeEvent(QResizeEvent *) override { m_card->move(cardX(), m_card->y()); }

    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // The cover takes the whole press. A press that activates the window
        // would have it focus its first control (a text field, whose text a
        // keystroke then replaces); with nothing focused the window itself
        // keeps the focus instead.
        if (QWidget *top = window(); top && !top->focusWidget())
            top->setFocus(Qt::OtherFocusReason);
        closeNow();
    }
    // Releases and double clicks are accepted as well, so the layer takes the whole click.
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    int cardX() const { return (width() - m_card->width()) / 2; }
    int hiddenY() const { return -m_card->height(); }
    // The card's widget includes kShadowRoom, so at y = 15 its drawn edge lands kTopMargin, 20 px,
    // below the top.
    int shownY() const { return kTopMargin - kShadowRoom; }
    void placeCard(int y) { m_card->move(cardX(), y); }

    void slideOut()
    {
        if (m_closed)
            return;
        auto *out = new QPropertyAnimation(m_card, "pos", this);
        out->setDuration(kSlideMs);
        out->setEasingCurve(QEasingCurve::InCubic);
        // Starts from wherever the card is now.
        out->setStartValue(m_card->pos());
        out->setEndValue(QPoint(cardX(), hiddenY()));
        // The layer goes away once the card has slid out.
        connect(out, &QPropertyAnimation::finished, this, [this] { closeNow(); });
        out->start(QAbstractAnimation::DeleteWhenStopped);
    }

    ToastCard *m_card;
    bool m_closed = false;
};

} // namespace

void ToastUtils::showSuccess(QWidget *context, const QString &message)
{
    show(Feedback::ToastKind::Success, context, message);
}

void ToastUtils::showWarning(QWidget *context, const QString &message)
{
    show(Feedback::ToastKind::Warning, context, message);
}

void ToastUtils::showError(QWidget *context, const QString &message)
{
    show(Feedback::ToastKind::Error, context, message);
}

void ToastUtils::show(Feedback::ToastKind kind, QWidget *context, const QString &message)
{
    // With no host for the context, nothing is shown.
    LayerHost *host = LayerHost::of(context);
    if (!host)
        return;
    auto *layer = new ToastLayer(kind, message);
    host->push(layer, LayerHost::Band::Toast);
    // start runs after the push, as the card's positions are computed from the layer's width.
    layer->start();
}

int ToastUtils::count(QWidget *context)
{
    LayerHost *host = LayerHost::of(context);
    // Without a host the count is 0.
    return host ? host->layers(LayerHost::Band::Toast).size() : 0;
}
