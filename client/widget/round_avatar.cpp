/*
 * Draws a named avatar image clipped to a circle, and fills the circle with the theme's avatar
 * colour when the image can't be loaded. The widget keeps the resolved image name and paints
 * through the same static paint() that table delegates call.
 */
#include "widget/round_avatar.h"

#include "theme/kit_theme.h"

#include "common/avatars.h"
#include "widget/kit_painting.h"

#include <QPainter>
#include <QPainterPath>

RoundAvatar::RoundAvatar(const QString &icon, int diameter, QWidget *parent)
    : QWidget(parent), m_image(Avatars::shownImage(icon)), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    // The avatar is only a picture, so clicks and hovers go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundAvatar::setIcon(const QString &icon)
{
    const QString image = Avatars::shownImage(icon);
    // Comparing resolved images means two names that map to the same image cause no repaint.
    if (image == m_image)
        return;
    m_image = image;
    update();
}

void RoundAvatar::paint(QPainter *painter, const QRect &rect, const QString &icon)
{
    const int side = qMin(rect.width(), rect.height());
    // The largest square centred in the rect: a 40×30 rect gives a 30 px circle.
    const QRect circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const QPixmap image = kitImage(Avatars::shownImage(icon));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(circle));
    painter->setClipPath(clip);
    if (image.isNull())
        painter->fillRect(circle, KitTheme::avatarFill);
    else
        painter->drawPixmap(circle, image);
    painter->restore();
}

void RoundAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(&painter, rect(), m_image);
}
