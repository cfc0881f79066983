#pragma once

#include "theme/theme_data.h"

#include <QColor>

// The colours and sizes that recur over the control kit and the screens,
// named by what they are for. Views take them from here rather than writing
// the values again; a colour that one control alone uses stays with it.
namespace KitTheme {

// The blue of primary buttons, links, chosen segments and checked boxes.
inline const QColor blue {0x09, 0x66, 0xF0};
// The blue of chosen tabs and of the calendars.
inline const QColor tabBlue {0x00, 0x6E, 0xF8};
// Text.
inline const QColor text {0x33, 0x33, 0x33};
inline const QColor textSecondary {0x66, 0x66, 0x66};
// Hints, placeholders, icons at rest, a waiting send button.
inline const QColor textMuted {0x99, 0x99, 0x99};
inline const QColor formLabel {0x21, 0x25, 0x31};
inline const QColor menuText {0x32, 0x31, 0x30};
// The red star of a required field.
inline const QColor required {0xFF, 0x00, 0x00};

// Borders of fields, selects, tables and the default button.
inline const QColor line {0xE2, 0xE9, 0xF7};
// Rules under headers, table-header fill, the hover of a list row.
inline const QColor lineSoft {0xF0, 0xF5, 0xFF};
inline const QColor divider {0xE1, 0xE6, 0xF0};
// The border of "取消" and other white secondary buttons.
inline const QColor cancelBorder {0xEA, 0xEA, 0xEA};
// The border of an unticked check box.
inline const QColor checkBorder {0xAF, 0xBE, 0xDC};
// The fill of the e-mailed code's send button.
inline const QColor sendButtonFill {0xF5, 0xF7, 0xFA};
// A chosen row of a list.
inline const QColor rowChosen {0xE6, 0xF0, 0xFE};
// The hover and press highlight of a button.
inline const QColor buttonOverlay {0x9B, 0xBA, 0xFF, 0x4C};
// "查询".
inline const QColor searchButton {0xFF, 0x8A, 0x00};

// The shell's frame and app bar, shadows of cards, the slim scrollbar.
inline const QColor frame {0x1A, 0x27, 0x40};
inline const QColor strip {0x27, 0x37, 0x57};
// A section page's area and the calendar card.
inline const QColor pageArea {0xFC, 0xFD, 0xFF};
// The shadow of cards and pop-ups: the frame colour at 30 %.
inline const QColor shadow {0x1A, 0x27, 0x40, 0x4D};

// The three kinds of toast.
inline const QColor success {0x2F, 0x94, 0x49};
inline const QColor warning {0xFC, 0x9F, 0x00};
inline const QColor error {0xE4, 0x38, 0x37};

// The keyboard's focus.
inline const QColor focusRing {0x09, 0x66, 0xF0, 0xB0};
inline constexpr qreal focusRingWidth = 2;

// Sizes.
inline constexpr int cornerRadius = 4; // buttons, fields, selects
inline constexpr int cardRadius = 10; // dialogs, the sign-in and reset cards
inline constexpr int authFieldHeight = 50; // the sign-in, registration and reset screens
inline constexpr int listRowHeight = 36; // a row of a drop-down list
inline constexpr int menuRowHeight = 44; // an entry of a pop-up menu
inline constexpr int popupMaxRows = 8; // rows a drop-down shows before it scrolls

} // namespace KitTheme
