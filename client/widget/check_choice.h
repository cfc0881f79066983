#pragma once

#include <QAbstractButton>
#include <QString>

// A tick box and its label (the weekdays, grounds and "全选" of a form).
// Like the kit's switch, the tick is the owner's: a click, or Space or Enter,
// only emits `clicked()`, and the box shows whatever the owner passes back
// with setTicked, so it keeps no state of its own.
class CheckChoice : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kBox = 14;
    static constexpr int kGap = 6;

    explicit CheckChoice(const QString &label, bool ticked = false, QWidget *parent = nullptr);

    bool isTicked() const { return m_ticked; }
    void setTicked(bool ticked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }

private:
    bool m_ticked = false;
};
