#pragma once

#include "theme/kit_theme.h"
#include "theme/theme_data.h"

// The interface's text looks, named by their place on the designs' type
// scale: a weight of the interface font ("PF-R" regular, "PF-M" medium,
// "PF-B" bold) at a pixel size, in the ordinary text colour. Views name a
// style here instead of writing a family and a size; another colour of the
// palette is given with TextStyle::in(), a size the caller works out (a
// control's own font size) with TextStyle::sized().
namespace TextStyles {

inline TextStyle regular(qreal pixelSize)
{
    return TextStyle {QStringLiteral("PF-R"), pixelSize, KitTheme::text};
}
inline TextStyle medium(qreal pixelSize)
{
    return TextStyle {QStringLiteral("PF-M"), pixelSize, KitTheme::text};
}
inline TextStyle bold(qreal pixelSize)
{
    return TextStyle {QStringLiteral("PF-B"), pixelSize, KitTheme::text};
}

// 12 px: table cells, hints, tags, small labels.
inline const TextStyle caption = regular(12);
inline const TextStyle captionMedium = medium(12);
inline const TextStyle captionBold = bold(12);
// 13 px: secondary lines of cards and lists.
inline const TextStyle note = regular(13);
inline const TextStyle noteMedium = medium(13);
inline const TextStyle noteBold = bold(13);
// 14 px: the body text of forms, menus and buttons.
inline const TextStyle body = regular(14);
inline const TextStyle bodyMedium = medium(14);
inline const TextStyle bodyBold = bold(14);
// 15 px.
inline const TextStyle leadMedium = medium(15);
// 16 px: panel and drawer titles.
inline const TextStyle subtitleMedium = medium(16);
inline const TextStyle subtitle = bold(16);
// 18 px: dialog titles.
inline const TextStyle title = bold(18);
// 20 and 22 px: headings of screens and cards.
inline const TextStyle heading = bold(20);
inline const TextStyle headingLarge = bold(22);
// 24 and 28 px: the figures of the dashboards, the sign-in title.
inline const TextStyle display = bold(24);
inline const TextStyle displayLarge = bold(28);
// 30 px, regular: a large glyph (the empty list's mark, a placeholder sign).
inline const TextStyle glyph = regular(30);

} // namespace TextStyles
