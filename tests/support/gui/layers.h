#pragma once

#include "core/wait_bounds.h"

#include "widget/content_mask.h"
#include "widget/dialog_utils.h"
#include "widget/kit_flyout.h"
#include "widget/layer_host.h"
#include "widget/my_drawer.h"

#include <QList>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>

// The layers the kit opens over a window's screen, as the walks over every
// screen find, close and wait for them: dialogs and flyouts over the window
// (the last opened on top) and the side drawers of the page shown, which
// hold the keyboard while they are out; and, beside a page's content, the
// side panel over the page's mask, which does not.
namespace Layers {

// A drawer all the way out.
inline bool slidOut(const MyDrawer *drawer)
{
    return drawer->isVisible() && drawer->isOpen() && drawer->panelWidth() == drawer->openWidth();
}

// Whether a drawer of `window` is all the way out.
inline bool drawerSlidOut(QWidget *window)
{
    const QList<MyDrawer *> drawers = window->findChildren<MyDrawer *>();
    return std::any_of(drawers.begin(), drawers.end(), slidOut);
}

// A drawer is out from when the page shown opens it, while it slides.
inline bool drawerOut(const MyDrawer *drawer)
{
    return drawer->isOpen() && drawer->parentWidget()->isVisible();
}

// Whether `layer` of a window's dialog band is a dialog or a flyout still open.
inline bool openOverWindow(QWidget *layer)
{
    auto *dialog = qobject_cast<DialogLayer *>(layer);
    auto *flyout = qobject_cast<KitFlyout *>(layer);
    return (dialog && !dialog->isClosed()) || (flyout && !flyout->isClosed());
}

// The layer on top that holds the keyboard: the dialog or flyout over the
// window opened last, else a drawer that is out.
inline QWidget *topLayer(QWidget *window)
{
    if (LayerHost *host = LayerHost::of(window)) {
        const QList<QWidget *> layers = host->layers(LayerHost::Band::Dialog);
        const auto top = std::find_if(layers.crbegin(), layers.crend(), openOverWindow);
        if (top != layers.crend())
            return *top;
    }
    const QList<MyDrawer *> drawers = window->findChildren<MyDrawer *>();
    const auto out = std::find_if(drawers.begin(), drawers.end(), drawerOut);
    return out != drawers.end() ? *out : nullptr;
}

// The open mask of `window` beside a side panel, or none.
inline ContentMask *openMask(QWidget *window)
{
    const QList<ContentMask *> masks = window->findChildren<ContentMask *>();
    const auto open = std::find_if(
        masks.begin(), masks.end(), [](const ContentMask *mask) { return mask->isOpen() && mask->isVisible(); });
    return open != masks.end() ? *open : nullptr;
}

// Whether `layer`, as topLayer gave it, has closed or gone.
inline bool closed(const QPointer<QWidget> &layer)
{
    if (!layer || !layer->isVisible())
        return true;
    if (auto *dialog = qobject_cast<DialogLayer *>(layer.data()))
        return dialog->isClosed();
    if (auto *flyout = qobject_cast<KitFlyout *>(layer.data()))
        return flyout->isClosed();
    if (auto *drawer = qobject_cast<MyDrawer *>(layer.data()))
        return !drawer->isOpen();
    return false;
}

// Closes `layer`, as topLayer gave it, as a person would without the
// keyboard: a dialog or a flyout is dismissed, a drawer's close icon clicked.
inline void close(QWidget *layer)
{
    if (auto *dialog = qobject_cast<DialogLayer *>(layer))
        dialog->dismiss();
    else if (auto *flyout = qobject_cast<KitFlyout *>(layer))
        flyout->dismiss();
    else if (auto *drawer = qobject_cast<MyDrawer *>(layer))
        QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
}

// How many layers are open over `window`: its dialogs and flyouts, the
// drawers out and the open masks (a drawer's mask with the drawer).
inline int openCount(QWidget *window)
{
    int count = 0;
    if (LayerHost *host = LayerHost::of(window)) {
        for (QWidget *layer : host->layers(LayerHost::Band::Dialog))
            count += openOverWindow(layer) ? 1 : 0;
    }
    for (const MyDrawer *drawer : window->findChildren<MyDrawer *>())
        count += drawerOut(drawer) ? 1 : 0;
    for (const ContentMask *mask : window->findChildren<ContentMask *>())
        count += mask->isOpen() && mask->isVisible() ? 1 : 0;
    return count;
}

// Closes the layer on top, else the side panel beside an open mask with a
// click on the mask; false when nothing is open.
inline bool closeTop(QWidget *window)
{
    if (QWidget *top = topLayer(window)) {
        close(top);
        return true;
    }
    if (ContentMask *mask = openMask(window)) {
        QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(2, 2));
        return true;
    }
    return false;
}

// Waits until no drawer slides (they do for a while after they are told to
// open or close); false when one still does at the bound.
inline bool drawersAtRest(QWidget *window)
{
    return QTest::qWaitFor(
        [window] {
            const QList<MyDrawer *> drawers = window->findChildren<MyDrawer *>();
            return std::none_of(drawers.begin(), drawers.end(), [](const MyDrawer *d) { return d->isAnimating(); });
        },
        kWaitBoundMs);
}

} // namespace Layers
