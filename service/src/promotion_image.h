#pragma once

#include <QByteArray>
#include <QString>

namespace booking {

// The path at which the service serves its promotional image, without a
// token: the demo's promotional item points there.
inline const QString kPromotionImagePath = QStringLiteral("/home/promotion.svg");

// The promotional image itself, drawn for this project: an SVG banner of a
// court with a racket and a shuttlecock, 680 x 244 (twice the dashboard's box).
QByteArray promotionImageSvg();

} // namespace booking
