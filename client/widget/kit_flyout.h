#pragma once

#include <QPointer>
#include <QWidget>

// A flyout inside the window: a transparent layer over the whole window
// (a child of it, not a window of its own) holding one card placed under the
// control that opened it. A click on the layer outside the card closes it
// and reports nothing; the card closes it itself (closeFlyoutOf).
class KitFlyout : public QWidget {
    Q_OBJECT
public:
    // Shows `card` (taken over) under `anchor`. Returns the flyout.
    static KitFlyout *open(QWidget *anchor, QWidget *card);
    // Closes the flyout that holds `widget`, if any.
    static void closeFlyoutOf(QWidget *widget);
    // The open flyout over `context`'s window, or nullptr.
    static KitFlyout *current(QWidget *context);

    QWidget *card() const { return m_card; }
    bool isClosed() const { return m_closed; }

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    KitFlyout(QWidget *window, QWidget *anchor, QWidget *card);
    void placeCard();

    QPointer<QWidget> m_anchor;
    QWidget *m_card = nullptr;
    bool m_closed = false;
};
