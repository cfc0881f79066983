#pragma once

#include "widget/kit_focus.h"

#include <QPointer>
#include <QWidget>

// A flyout inside the window: a transparent layer over the whole window
// (a child of it, not a window of its own) holding one card placed under the
// control that opened it, or over it when there is no room below. A click on
// the layer outside the card, or Esc, closes it and reports nothing; the card
// closes it itself (closeFlyoutOf). The keyboard goes to the card (to its
// focus proxy when it has one), Tab goes round the card's controls, and on
// closing the focus goes back to where it was.
class KitFlyout : public QWidget {
    Q_OBJECT
public:
    // Shows `card` (taken over) under `anchor`, its left edge at the anchor's
    // left, or its right at the anchor's right (Qt::AlignRight). Returns the
    // flyout.
    static KitFlyout *open(QWidget *anchor, QWidget *card, Qt::Alignment alignment = Qt::AlignLeft);
    // Room for a card under (or, when that is less, over) `anchor` inside
    // its window, in pixels of height.
    static int roomFor(const QWidget *anchor);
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
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    KitFlyout(QWidget *window, QWidget *anchor, QWidget *card);
    void placeCard();

    QPointer<QWidget> m_anchor;
    KitFocus::Opener m_returnFocus;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QWidget *m_card = nullptr;
    bool m_closed = false;
};
