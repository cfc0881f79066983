#include "pages/secondary/login/captcha_image.h"

#include "pages/secondary/login/captcha_logic.h"
#include "theme/theme_data.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

namespace {

const QList<QColor> &inkColors()
{
    static const QList<QColor> colors {
        QColor(0, 0, 0, 138), // black at 54 %
        QColor(0x9E, 0x9E, 0x9E), // grey
        QColor(0x60, 0x7D, 0x8B), // blue-grey
        QColor(0xFF, 0x52, 0x52), // red accent
        QColor(0x00, 0x96, 0x88), // teal
        QColor(0xFF, 0xC1, 0x07), // amber
        QColor(0x79, 0x55, 0x48), // brown
    };
    return colors;
}

} // namespace

CaptchaImage::CaptchaImage(ImageCaptchaController *captcha, QWidget *parent) : QWidget(parent), m_captcha(captcha)
{
    setObjectName(QStringLiteral("loginCaptcha"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    connect(captcha, &ImageCaptchaController::codeChanged, this, qOverload<>(&QWidget::update));
    KitFocus::makeReachable(
        this,
        [this] {
            if (m_captcha)
                m_captcha->refresh();
        },
        5);
}

void CaptchaImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_captcha) {
        m_captcha->refresh();
    }
    QWidget::mouseReleaseEvent(event);
}

void CaptchaImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xBE, 0xE0, 0xF3));
    painter.drawPath(KitPaint::roundedRect(QRectF(rect()), BorderRadius::all(5)));
    if (!m_captcha) {
        return;
    }
    const QString code = m_captcha->code();
    // The look depends on the code only, so a repaint does not reshuffle it.
    // This generator shapes the picture and nothing else.
    QRandomGenerator shape(quint32(qHash(code)) ^ 0x5eedu);
    const QList<QColor> &colors = inkColors();

    painter.setClipPath(KitPaint::roundedRect(QRectF(rect()), BorderRadius::all(5)));
    for (int i = 0; i < 40; ++i) {
        QColor dot = colors.at(shape.bounded(int(colors.size())));
        dot.setAlpha(150);
        painter.setBrush(dot);
        painter.drawEllipse(QPointF(shape.bounded(kWidth), shape.bounded(kHeight)), 1.2, 1.2);
    }
    for (int i = 0; i < 4; ++i) {
        QColor line = colors.at(shape.bounded(int(colors.size())));
        line.setAlpha(160);
        painter.setPen(QPen(line, 1.2));
        painter.setBrush(Qt::NoBrush);
        QPainterPath curve(QPointF(shape.bounded(10), shape.bounded(kHeight)));
        curve.cubicTo(QPointF(35 + shape.bounded(20), shape.bounded(kHeight)),
            QPointF(85 + shape.bounded(20), shape.bounded(kHeight)),
            QPointF(kWidth - shape.bounded(10), shape.bounded(kHeight)));
        painter.drawPath(curve);
    }

    QFont font = appFont(QStringLiteral("PF-B"), 28);
    painter.setFont(font);
    const qreal slot = qreal(kWidth - 16) / qMax<qsizetype>(1, code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        painter.save();
        const QPointF centre(8 + slot * (qreal(i) + 0.5), kHeight / 2.0 + shape.bounded(7) - 3);
        painter.translate(centre);
        painter.rotate(shape.bounded(36) - 18);
        painter.setPen(colors.at(shape.bounded(int(colors.size()))));
        painter.drawText(QRectF(-slot / 2, -kHeight / 2.0, slot, kHeight), Qt::AlignCenter, QString(code.at(i)));
        painter.restore();
    }
}
