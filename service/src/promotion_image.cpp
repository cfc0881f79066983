/*
 * Holds the promotional banner as one fixed SVG document built into the service, so serving it
 * needs neither a file on disk nor the database. The report routes return these bytes at
 * kPromotionImagePath with the image/svg+xml content type and no token. The drawing uses pixel
 * coordinates inside a 680 by 244 view box, and every colour, shape and text is fixed in the
 * markup.
 */
#include "promotion_image.h"

namespace booking {

// Returns the same markup on every call. A change to the banner means editing the literal below,
// since nothing is read at run time.
QByteArray promotionImageSvg()
{
    // The raw string delimiter SVG lets the markup hold quotes and parentheses without escapes,
    // but the markup must never contain the closing sequence. The text elements name font families
    // that a viewer may not have; in that case it draws them in a fallback font at the same
    // positions.
    return QByteArrayLiteral(R"SVG(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="680" height="244" viewBox="0 0 680 244">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#0966F0"/>
      <stop offset="1" stop-color="#6E7CF7"/>
    </linearGradient>
    <linearGradient id="court" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#25C5E4"/>
      <stop offset="1" stop-color="#5ECFB6"/>
    </linearGradient>
  </defs>
  <rect width="680" height="244" fill="url(#sky)"/>
  <circle cx="600" cy="30" r="120" fill="#FFFFFF" fill-opacity="0.08"/>
  <circle cx="80" cy="230" r="90" fill="#FFFFFF" fill-opacity="0.06"/>
  <polygon points="330,244 420,120 680,120 680,244" fill="url(#court)"/>
  <polygon points="360,244 440,134 660,134 660,244" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.85"/>
  <line x1="550" y1="134" x2="520" y2="244" stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.85"/>
  <line x1="400" y1="189" x2="660" y2="189" stroke="#FFFFFF" stroke-width="2" stroke-opacity="0.6"/>
  <g transform="translate(520 70) rotate(35)">
    <ellipse cx="0" cy="0" rx="34" ry="44" fill="none" stroke="#FFFFFF" stroke-width="7"/>
    <line x1="-22" y1="-30" x2="22" y2="30" stroke="#FFFFFF" stroke-width="1.5" stroke-opacity="0.7"/>
    <line x1="22" y1="-30" x2="-22" y2="30" stroke="#FFFFFF" stroke-width="1.5" stroke-opacity="0.7"/>
    <line x1="0" y1="-42" x2="0" y2="42" stroke="#FFFFFF" stroke-width="1.5" stroke-opacity="0.7"/>
    <line x1="-32" y1="0" x2="32" y2="0" stroke="#FFFFFF" stroke-width="1.5" stroke-opacity="0.7"/>
    <rect x="-5" y="44" width="10" height="62" rx="4" fill="#FFFFFF"/>
    <rect x="-7" y="84" width="14" height="26" rx="5" fill="#FFB020"/>
  </g>
  <g transform="translate(620 150) rotate(-25)">
    <path d="M -16 -34 L 16 -34 L 9 0 L -9 0 Z" fill="#FFFFFF"/>
    <line x1="-8" y1="-34" x2="-4" y2="0" stroke="#A9CCFF" stroke-width="2"/>
    <line x1="8" y1="-34" x2="4" y2="0" stroke="#A9CCFF" stroke-width="2"/>
    <circle cx="0" cy="6" r="10" fill="#FFB020"/>
  </g>
  <text x="40" y="100" font-family="PF-B" font-size="44" font-weight="bold" fill="#FFFFFF">会员畅打季</text>
  <text x="42" y="146" font-family="PF-M" font-size="24" fill="#FFFFFF" fill-opacity="0.9">办卡即享订场八折</text>
  <rect x="42" y="172" width="150" height="40" rx="20" fill="#FFFFFF"/>
  <text x="117" y="199" font-family="PF-B" font-size="20" fill="#0966F0" text-anchor="middle">立即了解</text>
</svg>
)SVG");
}

} // namespace booking
