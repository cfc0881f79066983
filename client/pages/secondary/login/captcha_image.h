#pragma once

#include <QPointer>
#include <QWidget>

class ImageCaptchaController;

// The sign-in captcha as a picture: the controller's code drawn on a light
// blue card with noise. A click draws a new code. Object name "loginCaptcha".
class CaptchaImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 50;

    explicit CaptchaImage(ImageCaptchaController *captcha, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<ImageCaptchaController> m_captcha;
};
