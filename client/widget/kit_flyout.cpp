/*
 * Shows a card in a layer that covers its whole window, placed below an anchor widget, or above it
 * when there is no room below. open() makes the layer, stacks it through the window's LayerHost,
 * places the card and moves the keyboard focus into it. dismiss() gives the focus back to what
 * held it before open(), hides the layer, emits closed() and deletes it later. A press outside the
 * card or the Escape key dismisses the layer. Keys and clicks the card does not take stop at the
 * layer and never reach the screen beneath.
 */
#include "widget/kit_flyout.h"

#include "theme/kit_theme.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/layer_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Space between the anchor and the card.
constexpr int kGap = 4;
// Smallest margin kept between the card and the window's sides.
constexpr int kEdge = 8;
} // namespace

KitFlyout::KitFlyout(QWidget *window, QWidget *anchor, QWidget *card) : QWidget(window), m_anchor(anchor), m_card(card)
{
    setObjectName(QStringLiteral("kitFlyout"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    KitFocus::makeScope(this, KitFocus::Scope::Layer);
    KitAccessible::describe(this, QAccessible::Pane);
    card->setParent(this);
    card->show();
}

KitFlyout *KitFlyout::open(QWidget *anchor, QWidget *card, Qt::Alignment alignment)
{
    QWidget *window = anchor ? anchor->window() : LayerHost::defaultWindow();
    // With no window to show in, the card is still deleted, because the caller has handed it over.
    if (!window) {
        delete card;
        return nullptr;
    }
    auto *flyout = new KitFlyout(window, anchor, card);
    // The layer takes the keyboard when its card does not: a reader names it
    // after what opened it.
    if (anchor) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(anchor);
        flyout->setAccessibleName(face ? face->text(QAccessible::Name) : anchor->accessibleName());
    }
    flyout->m_alignment = alignment;
    // Read before anything here takes the focus, so dismiss() can give it back.
    flyout->m_returnFocus = KitFocus::Opener(KitFocus::focused(window));
    if (LayerHost *host = LayerHost::of(window))
        host->push(flyout, LayerHost::Band::Dialog);
    // The layer spans the whole window so that it also catches presses outside the card.
    flyout->setGeometry(window->rect());
    flyout->show();
    flyout->raise();
    if (LayerHost *host = LayerHost::of(window))
        host->restack();
    flyout->placeCard();
    // The card gets the focus if it takes focus itself or through a proxy. Otherwise the first
    // control reachable inside it gets the focus. Failing both, the layer takes it, so that Escape
    // still works.
    if (card->focusProxy() || card->focusPolicy() != Qt::NoFocus)
        card->setFocus(Qt::PopupFocusReason);
    else if (!KitFocus::enter(card))
        flyout->setFocus(Qt::PopupFocusReason);
    return flyout;
}

int KitFlyout::roomFor(const QWidget *anchor)
{
    const QWidget *window = anchor->window();
    const int top = anchor->mapTo(window, QPoint(0, 0)).y();
    // For example, a window 600 high with an anchor at y 100 that is 30 high gives
    // 600-(100+30+4)-8 = 458 below and 100-4-8 = 88 above, so this returns 458.
    const int below = window->height() - (top + anchor->height() + kGap) - kEdge;
    const int above = top - kGap - kEdge;
    return qMax(0, qMax(below, above));
}

void KitFlyout::closeFlyoutOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *flyout = qobject_cast<KitFlyout *>(w)) {
            flyout->dismiss();
            return;
        }
    }
}

KitFlyout *KitFlyout::current(QWidget *context)
{
    QWidget *window = context ? context->window() : LayerHost::defaultWindow();
    if (!window)
        return nullptr;
    const auto flyouts = window->findChildren<KitFlyout *>(Qt::FindDirectChildrenOnly);
    // Searched backward, so the last open flyout in the child list wins. Closed flyouts still
    // waiting for deletion are skipped.
    for (auto it = flyouts.crbegin(); it != flyouts.crend(); ++it)
        if (!(*it)->isClosed())
            return *it;
    return nullptr;
}

void KitFlyout::dismiss()
{
    // A second call, for example Escape after an outside press, does nothing.
    if (m_closed)
        return;
    m_closed = true;
    m_returnFocus.giveBack(this);
    hide();
    Q_EMIT closed();
    // Deferred, because dismiss() runs from this widget's own event handlers.
    deleteLater();
}

void KitFlyout::placeCard()
{
    const QSize size = m_card->size();
    QPoint at(kEdge, kEdge);
    if (m_anchor) {
        const QPoint anchorTopLeft = m_anchor->mapTo(window(), QPoint(0, 0));
        const int x
            = m_alignment & Qt::AlignRight ? anchorTopLeft.x() + m_anchor->width() - size.width() : anchorTopLeft.x();
        at = QPoint(x, anchorTopLeft.y() + m_anchor->height() + kGap);
        // Above the control when there is no room under it.
        if (at.y() + size.height() > height() - kEdge)
            at.setY(anchorTopLeft.y() - kGap - size.height());
    }
    // When the card is wider than the window, the upper bound falls below kEdge, and qMax pins the
    // card at kEdge. For example, a window 300 wide with a card 320 wide gives max(8, -28) = 8.
    at.setX(qBound(kEdge, at.x(), qMax(kEdge, width() - size.width() - kEdge)));
    at.setY(qBound(kEdge, at.y(), qMax(kEdge, height() - size.height() - kEdge)));
    m_card->move(at);
    update();
}

void KitFlyout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void KitFlyout::paintEvent(QPaintEvent *)
{
    // The card's shadow: the frame colour at 30 %, spread 3, blur 5, 3 px down.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A card without a cornerRadius property gets a radius of 15.
    const qreal radius = m_card->property("cornerRadius").isValid() ? m_card->property("cornerRadius").toReal() : 15;
    QColor color = KitTheme::frame;
    color.setAlphaF(0.3);
    KitPaint::shadow(painter, m_card->geometry(), radius, color, 3, 5, QPointF(0, 3));
}

void KitFlyout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    // Keys the card did not take stay here, away from the screen beneath.
    event->accept();
}

bool KitFlyout::focusNextPrevChild(bool next)
{
    // Tab first cycles inside the layer.
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void KitFlyout::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so that the press never reaches the screen beneath the layer.
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}
