/*
 * Keeps one LayerHost per top-level window, found through a dynamic property on the window and
 * created on first use as the window's child. push reparents a layer to the window, sizes it to
 * cover it, appends it to its band's list, and restacks. restack raises dialogs, then toasts, then
 * overlays, so each later raise lands above the earlier ones. The event filter keeps every listed
 * layer sized to the window and queues a restack whenever a widget child is added.
 */
#include "widget/layer_host.h"

#include <QEvent>
#include <QWidget>

namespace {

// A QPointer, so a destroyed default window reads as null rather than dangling.
QPointer<QWidget> g_defaultWindow;

const char *const kHostProperty = "korvelLayerHost";

} // namespace

LayerHost::LayerHost(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

LayerHost *LayerHost::of(QWidget *context)
{
    // A null context means the default window; with neither, there is no host.
    QWidget *window = context ? context->window() : g_defaultWindow.data();
    if (!window)
        return nullptr;
    // A host stored by an earlier call is reused, so each window keeps one host.
    if (auto *host = window->property(kHostProperty).value<LayerHost *>())
        return host;
    auto *host = new LayerHost(window);
    window->setProperty(kHostProperty, QVariant::fromValue(host));
    return host;
}

void LayerHost::setDefaultWindow(QWidget *window)
{
    g_defaultWindow = window;
}

QWidget *LayerHost::defaultWindow()
{
    return g_defaultWindow.data();
}

void LayerHost::push(QWidget *layer, Band band)
{
    // Stale entries are dropped first, so the lists do not grow with dead or reparented layers.
    prune();
    layer->setParent(m_window);
    layer->setGeometry(m_window->rect());
    switch (band) {
    case Band::Dialog:
        m_dialogs.append(layer);
        break;
    case Band::Toast:
        m_toasts.append(layer);
        break;
    case Band::Overlay:
        m_overlays.append(layer);
        break;
    }
    restack();
    layer->show();
}

QList<QWidget *> LayerHost::layers(Band band) const
{
    const QList<QPointer<QWidget>> &list = band == Band::Dialog ? m_dialogs
        : band == Band::Toast                                   ? m_toasts
                                                                : m_overlays;
    QList<QWidget *> alive;
    for (const QPointer<QWidget> &layer : list) {
        // A deleted, reparented or hidden layer is left out here, though it stays in its list
        // until the next prune.
        if (layer && layer->parentWidget() == m_window && !layer->isHidden())
            alive.append(layer.data());
    }
    return alive;
}

QWidget *LayerHost::topmost(Band band) const
{
    const QList<QWidget *> alive = layers(band);
    return alive.isEmpty() ? nullptr : alive.last();
}

void LayerHost::restack()
{
    prune();
    // Raising in list order puts overlays on top and, within a band, the last pushed layer
    // highest.
    for (const auto *list : {&m_dialogs, &m_toasts, &m_overlays}) {
        for (const QPointer<QWidget> &layer : *list)
            layer->raise();
    }
}

void LayerHost::prune()
{
    for (auto *list : {&m_dialogs, &m_toasts, &m_overlays})
        list->removeIf([this](const QPointer<QWidget> &layer) { return !layer || layer->parentWidget() != m_window; });
}

bool LayerHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            prune();
            for (const auto *list : {&m_dialogs, &m_toasts, &m_overlays}) {
                for (const QPointer<QWidget> &layer : *list)
                    layer->setGeometry(m_window->rect());
            }
        } else if (event->type() == QEvent::ChildAdded) {
            // A screen put in after the layers must not end up above them.
            auto *child = static_cast<QChildEvent *>(event)->child();
            // Queued, so restack runs later from the event loop, not while the child is being
            // added.
            if (child->isWidgetType())
                QMetaObject::invokeMethod(this, &LayerHost::restack, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
