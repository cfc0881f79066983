#pragma once

#include "theme/kit_theme.h"
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class ImageCaptchaController;
class QPainter;

// The sign-in captcha as a picture: the controller's code drawn on a light
// blue card with noise. A click draws a new code. Object name "loginCaptcha".
class CaptchaImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 50;
    static inline const QColor kBackground = KitTheme::captchaBackground;

    // One colour of the letters and the noise, by its name.
    struct Ink {
        QString name;
        QColor color;
    };
    // Every shade is dark enough to read on kBackground (a contrast of at
    // least 3:1, a translucent one taken over the background).
    static const QList<Ink> &inks();

    explicit CaptchaImage(ImageCaptchaController *captcha, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

    // The picture of `code`, kWidth x kHeight, as the widget paints it; its
    // look depends on the code alone.
    static QImage picture(const QString &code);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static void paint(QPainter &painter, const QString &code);

    QPointer<ImageCaptchaController> m_captcha;
};
