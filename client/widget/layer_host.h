#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The layers that lie over the screen inside one top-level window, bottom to
// top: dialogs (in the order they were opened), toasts, the loading overlay.
// Every layer is a child widget that covers the whole window; no layer is a
// window of its own (translucent top-levels get black corners without a
// compositor).
class LayerHost : public QObject {
    Q_OBJECT
public:
    enum class Band { Dialog, Toast, Overlay };

    // The host of `context`'s top-level window, created on first use. With a
    // null context: the default window's host (nullptr when there is none).
    static LayerHost *of(QWidget *context);

    // The window that a null context means (the main window). Not owned.
    static void setDefaultWindow(QWidget *window);
    static QWidget *defaultWindow();

    QWidget *window() const { return m_window; }

    // Adds `layer` (made a child of the window, sized to cover it) on top of
    // its band and restacks every band.
    void push(QWidget *layer, Band band);
    // Layers of a band that are open (alive and not hidden), bottom first.
    QList<QWidget *> layers(Band band) const;
    QWidget *topmost(Band band) const;

    // Puts every layer back in band order over the screen; called after
    // anything else was raised.
    void restack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LayerHost(QWidget *window);
    void prune();

    QWidget *m_window;
    QList<QPointer<QWidget>> m_dialogs;
    QList<QPointer<QWidget>> m_toasts;
    QList<QPointer<QWidget>> m_overlays;
};
