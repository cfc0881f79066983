#pragma once

#include <QAbstractButton>

// A small square check box followed by its text: filled with the kit's blue
// when ticked, a 1-px grey border when not. The box and the text are one
// control, reached with Tab and flipped with Space. It keeps no state of its
// own: the owner sets what it shows (setTicked) after a click.
class SquareCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kBox = 15;
    static constexpr int kGap = 5;

    explicit SquareCheckBox(const QString &text, bool ticked, QWidget *parent = nullptr);

    bool isTicked() const { return m_ticked; }
    void setTicked(bool ticked);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }

private:
    bool m_ticked = false;
};
