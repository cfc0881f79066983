#pragma once

#include <QPointer>
#include <QWidget>

class ResetPasswordController;
class QVBoxLayout;

// The three circles and two lines over the reset card; a part is blue once
// its step is reached. Object name "resetStepLine".
class ResetStepLine : public QWidget {
    Q_OBJECT
public:
    explicit ResetStepLine(ResetPasswordController *controller, QWidget *parent = nullptr);

    // 1-3 for the circles.
    QColor circleColor(int circle) const;
    // 1-2 for the lines.
    QColor lineColor(int line) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ResetPasswordController *m_controller;
};

// The screen of "/resetPwd". Object name "resetPasswordScreen".
class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordPage(QWidget *parent = nullptr);

    ResetPasswordController *controller() const { return m_controller; }
    // The step shown now ("resetStep1", "resetStep2" or "resetStep3").
    QWidget *stepContent() const { return m_step; }

private:
    void showStep();

    ResetPasswordController *m_controller;
    QVBoxLayout *m_stepHolder = nullptr;
    QPointer<QWidget> m_step;
    QList<QPointer<QWidget>> m_captions;
};
