#pragma once

#include <QAbstractButton>

// An on/off switch whose position is the controller's: a click (or Space or
// Enter) asks for the other position by emitting `clicked()`, but the switch
// moves only when the owner calls setOn() once the service has agreed. So a
// refused or unanswered change leaves it where it was.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 20;

    explicit ToggleSwitch(bool on = false, QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    // What the switch turns on and off (a form row's label): assistive
    // technology names it so and tells the position as its checked state.
    // Without one it is named by its position ("开", "关").
    void setLabel(const QString &label);
    QString label() const { return m_label; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The position is not the button's to change: a click only reports.
    void nextCheckState() override { }

private:
    void refreshName();

    bool m_on = false;
    QString m_label;
};
