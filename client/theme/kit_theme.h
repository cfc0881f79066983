#pragma once

#include "theme/kit_palette.h"
#include "theme/theme_data.h"

// The colours (kit_palette.h) and sizes that recur over the control kit and
// the screens, named by what they are for. Views take them from here rather
// than writing the values again.
namespace KitTheme {

// The keyboard focus ring's width.
inline constexpr qreal focusRingWidth = 2;

// Sizes.
inline constexpr int cornerRadius = 4; // buttons, fields, selects
inline constexpr int cardRadius = 10; // dialogs, the sign-in and reset cards
inline constexpr int authFieldHeight = 50; // the sign-in, registration and reset screens
inline constexpr int listRowHeight = 36; // a row of a drop-down list
inline constexpr int menuRowHeight = 44; // an entry of a pop-up menu
inline constexpr int popupMaxRows = 8; // rows a drop-down shows before it scrolls

} // namespace KitTheme
