#pragma once

#include <QAbstractButton>

// The one close icon of dialogs, side drawers and toasts: the × glyph, 16 px,
// the muted text colour, with the hand cursor. Tab reaches it and Space or Enter presses it.
class CloseIcon : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 16;

    explicit CloseIcon(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
