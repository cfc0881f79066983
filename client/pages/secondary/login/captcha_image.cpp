#include "pages/secondary/login/captcha_image.h"

#include "pages/secondary/login/captcha_logic.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>

namespace {

// The code a character at a time, so that a reader spells it rather than
// reading it as a word: "验证码 a B 3 4".
QString spelt(const QString &code)
{
    QStringList parts {QStringLiteral("验证码")};
    for (const QChar c : code)
        parts.append(QString(c));
    return parts.join(QLatin1Char(' '));
}

} // namespace

const QList<CaptchaImage::Ink> &CaptchaImage::inks()
{
    // The usual palette, its light colours taken a few shades darker: grey,
    // amber and the red and teal accents all but vanish on the light blue
    // card otherwise.
    static const QList<Ink> colors {
        {QStringLiteral("black at 54 %"), KitTheme::captchaBlack},
        {QStringLiteral("grey"), KitTheme::captchaGrey},
        {QStringLiteral("blue-grey"), KitTheme::captchaBlueGrey},
        {QStringLiteral("red accent"), KitTheme::captchaRed},
        {QStringLiteral("teal"), KitTheme::captchaTeal},
        {QStringLiteral("amber"), KitTheme::captchaAmber},
        {QStringLiteral("brown"), KitTheme::captchaBrown},
    };
    return colors;
}

CaptchaImage::CaptchaImage(ImageCaptchaController *captcha, QWidget *parent) : QWidget(parent), m_captcha(captcha)
{
    setObjectName(QStringLiteral("loginCaptcha"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    connect(captcha, &ImageCaptchaController::codeChanged, this, [this](const QString &code) {
        update();
        setAccessibleDescription(spelt(code));
    });
    KitFocus::makeReachable(
        this,
        [this] {
            if (m_captcha)
                m_captcha->refresh();
        },
        5);
    // A picture of the code: named after what a press does, and described by
    // the code, which the client draws for the person in front of it.
    setAccessibleName(QStringLiteral("刷新验证码"));
    setAccessibleDescription(spelt(captcha->code()));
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
    paint(painter, m_captcha ? m_captcha->code() : QString());
}

QImage CaptchaImage::picture(const QString &code)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(KitTheme::none);
    QPainter painter(&image);
    paint(painter, code);
    return image;
}

void CaptchaImage::paint(QPainter &painter, const QString &code)
{
    const QRectF card(0, 0, kWidth, kHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBackground);
    painter.drawPath(KitPaint::roundedRect(card, BorderRadius::all(5)));
    if (code.isEmpty()) {
        return;
    }
    // The look depends on the code only, so a repaint does not reshuffle it.
    // This generator shapes the picture and nothing else.
    QRandomGenerator shape(quint32(qHash(code)) ^ 0x5eedu);
    const QList<Ink> &colors = inks();
    const auto anyInk = [&] { return colors.at(shape.bounded(int(colors.size()))).color; };

    painter.setClipPath(KitPaint::roundedRect(card, BorderRadius::all(5)));
    for (int i = 0; i < 40; ++i) {
        QColor dot = anyInk();
        dot.setAlpha(150);
        painter.setBrush(dot);
        painter.drawEllipse(QPointF(shape.bounded(kWidth), shape.bounded(kHeight)), 1.2, 1.2);
    }
    for (int i = 0; i < 4; ++i) {
        QColor line = anyInk();
        line.setAlpha(160);
        painter.setPen(QPen(line, 1.2));
        painter.setBrush(Qt::NoBrush);
        QPainterPath curve(QPointF(shape.bounded(10), shape.bounded(kHeight)));
        curve.cubicTo(QPointF(35 + shape.bounded(20), shape.bounded(kHeight)),
            QPointF(85 + shape.bounded(20), shape.bounded(kHeight)),
            QPointF(kWidth - shape.bounded(10), shape.bounded(kHeight)));
        painter.drawPath(curve);
    }

    QFont font = TextStyles::displayLarge.font();
    painter.setFont(font);
    const qreal slot = qreal(kWidth - 16) / qMax<qsizetype>(1, code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        painter.save();
        const QPointF centre(8 + slot * (qreal(i) + 0.5), kHeight / 2.0 + shape.bounded(7) - 3);
        painter.translate(centre);
        painter.rotate(shape.bounded(36) - 18);
        painter.setPen(anyInk());
        painter.drawText(QRectF(-slot / 2, -kHeight / 2.0, slot, kHeight), Qt::AlignCenter, QString(code.at(i)));
        painter.restore();
    }
}
