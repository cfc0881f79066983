#include "widget/kit_flyout.h"

#include "widget/kit_painting.h"
#include "widget/layer_host.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kGap = 4;
constexpr int kEdge = 8;
} // namespace

KitFlyout::KitFlyout(QWidget *window, QWidget *anchor, QWidget *card) : QWidget(window), m_anchor(anchor), m_card(card)
{
    setObjectName(QStringLiteral("kitFlyout"));
    setAttribute(Qt::WA_NoSystemBackground);
    card->setParent(this);
    card->show();
}

KitFlyout *KitFlyout::open(QWidget *anchor, QWidget *card)
{
    QWidget *window = anchor ? anchor->window() : LayerHost::defaultWindow();
    if (!window) {
        delete card;
        return nullptr;
    }
    auto *flyout = new KitFlyout(window, anchor, card);
    if (LayerHost *host = LayerHost::of(window))
        host->push(flyout, LayerHost::Band::Dialog);
    flyout->setGeometry(window->rect());
    flyout->show();
    flyout->raise();
    if (LayerHost *host = LayerHost::of(window))
        host->restack();
    flyout->placeCard();
    return flyout;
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
    for (auto it = flyouts.crbegin(); it != flyouts.crend(); ++it)
        if (!(*it)->isClosed())
            return *it;
    return nullptr;
}

void KitFlyout::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void KitFlyout::placeCard()
{
    const QSize size = m_card->size();
    QPoint at(kEdge, kEdge);
    if (m_anchor) {
        const QPoint anchorTopLeft = m_anchor->mapTo(window(), QPoint(0, 0));
        at = QPoint(anchorTopLeft.x(), anchorTopLeft.y() + m_anchor->height() + kGap);
        // Above the control when there is no room under it.
        if (at.y() + size.height() > height() - kEdge)
            at.setY(anchorTopLeft.y() - kGap - size.height());
    }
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
    // The card's shadow: #1A2740 at 30 %, spread 3, blur 5, 3 px down.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_card->property("cornerRadius").isValid() ? m_card->property("cornerRadius").toReal() : 15;
    QColor color(0x1A, 0x27, 0x40);
    color.setAlphaF(0.3);
    KitPaint::shadow(painter, m_card->geometry(), radius, color, 3, 5, QPointF(0, 3));
}

void KitFlyout::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}
