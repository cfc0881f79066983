#pragma once

#include <QColor>

// The one palette of the interface, named by what each colour is for. Every
// colour a view paints or puts in a stylesheet comes from here (or from
// booking_theme.h for the booking grid's statuses); kit_theme.h adds the
// sizes that recur and brings in the text looks.
namespace KitTheme {

// The blue of primary buttons, links, chosen segments and checked boxes.
inline const QColor blue {0x09, 0x66, 0xF0};
// The blue of chosen tabs and of the calendars.
inline const QColor tabBlue {0x00, 0x6E, 0xF8};
// The calendars' text buttons under the pointer and pressed: the tab blue,
// faintly.
inline const QColor tabBlueHover {0x00, 0x6E, 0xF8, 20};
inline const QColor tabBluePressed {0x00, 0x6E, 0xF8, 40};
// A blue button that cannot be pressed yet (the booking operations).
inline const QColor blueInert {0xA4, 0xC9, 0xF2};
// The "查看详情" link of the booking order card.
inline const QColor detailLink {0x00, 0x6C, 0xF8};
// The "去设置" value of a select that leads to the settings.
inline const QColor setUpLink {0x02, 0x7F, 0xFD};

// The system accent in its seven shades, darkest first: the selection
// highlight and the links of the application palette.
inline const QColor accentDarkest {0x00, 0x4A, 0x83};
inline const QColor accentDarker {0x00, 0x54, 0x94};
inline const QColor accentDark {0x00, 0x66, 0xB4};
inline const QColor accent {0x00, 0x78, 0xD4};
inline const QColor accentLight {0x26, 0x8C, 0xDA};
inline const QColor accentLighter {0x4C, 0xA0, 0xE0};
inline const QColor accentLightest {0x60, 0xAB, 0xE4};

// Text.
inline const QColor text {0x33, 0x33, 0x33};
inline const QColor textSecondary {0x66, 0x66, 0x66};
// Hints, placeholders, icons at rest, a waiting send button.
inline const QColor textMuted {0x99, 0x99, 0x99};
inline const QColor formLabel {0x21, 0x25, 0x31};
inline const QColor menuText {0x32, 0x31, 0x30};
// Text and marks over a coloured fill: primary buttons, a chosen day or
// segment, ticks and the toasts' signs.
inline const QColor textOnFill {0xFF, 0xFF, 0xFF};
// The palette text of a bare kit button, before its content sets its own.
inline const QColor ink {0x00, 0x00, 0x00};
// The red star of a required field.
inline const QColor required {0xFF, 0x00, 0x00};
// Sums to pay and money going out.
inline const QColor price {0xFF, 0x00, 0x00};
// The "确认收款" button of the payment pop-ups.
inline const QColor payConfirm {0x00, 0xC4, 0x20};
// A text field's selected text.
inline const QColor textSelection {0x9B, 0xBA, 0xFF};

// The white of cards, panels, dialogs, drawers, fields, lists and of
// secondary buttons.
inline const QColor surface {0xFF, 0xFF, 0xFF};
// No fill at all: a button without a highlight, a cleared image.
inline const QColor none {0, 0, 0, 0};
// An opaque colour that paints a shape into an alpha mask; never seen.
inline const QColor mask {0x00, 0x00, 0x00};
// The fill of a disabled field and of an inert radio button.
inline const QColor inertFill {0xF7, 0xF8, 0xFA};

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
// A page number that cannot be chosen.
inline const QColor pagerInert {0xBB, 0xBB, 0xBB};
// The face of a select that cannot be changed (a fixed price segment).
inline const QColor fixedFace {0xF3, 0xF5, 0xF9};
// The ground of an avatar without a picture.
inline const QColor avatarFill {0xE6, 0xF0, 0xFE};

// The shell's frame and app bar, shadows of cards, the slim scrollbar.
inline const QColor frame {0x1A, 0x27, 0x40};
inline const QColor strip {0x27, 0x37, 0x57};
// A section page's area and the calendar card.
inline const QColor pageArea {0xFC, 0xFD, 0xFF};
// The shadow of cards and pop-ups: the frame colour at 30 %.
inline const QColor shadow {0x1A, 0x27, 0x40, 0x4D};
// The dim laid over the window behind a dialog.
inline const QColor barrier {0x00, 0x00, 0x00, 0x8A};
// The navigation pane: a tile's label at rest, the user's and the
// organisation's names.
inline const QColor navLabel {0xDB, 0xE2, 0xED};
inline const QColor navUserName {0xF3, 0xF7, 0xFF};
inline const QColor navOrgName {0xF9, 0xF9, 0xFA};
// The title buttons of the frameless window: the icons, the hover of
// minimise and maximise, the hover of close.
inline const QColor windowIcon {0x75, 0x75, 0x75};
inline const QColor windowButtonHover {0x00, 0x00, 0x00, 0x4D};
inline const QColor windowCloseHover {0xFF, 0x00, 0x00};

// The three kinds of toast, the toast card's shadow and the veil behind it.
inline const QColor success {0x2F, 0x94, 0x49};
inline const QColor warning {0xFC, 0x9F, 0x00};
inline const QColor error {0xE4, 0x38, 0x37};
inline const QColor toastShadow {0x9E, 0x9E, 0x9E, 0x7E};
inline const QColor toastVeil {0x9E, 0x9E, 0x9E, 26};
// The loading overlay's spinner.
inline const QColor spinner {0x21, 0x96, 0xF3};

// The keyboard's focus: the ring and the light line inside it.
inline const QColor focusRing {0x09, 0x66, 0xF0, 0xB0};
inline const QColor focusHalo {0xFF, 0xFF, 0xFF, 0xD0};

// Switches and calendars.
inline const QColor switchTrackOff {0xC9, 0xCE, 0xD8};
inline const QColor dayInert {0xC8, 0xCD, 0xD6};
inline const QColor rangeBand {0xE3, 0xEE, 0xFF};

// The booking screen's controls: the order card's border, the day strip's
// light fill.
inline const QColor orderCardBorder {0xE8, 0xEE, 0xF9};
inline const QColor dayStripFill {0xFA, 0xFB, 0xFF};
// A row of the booking form's member picker.
inline const QColor memberPickerRow {0xFC, 0xFD, 0xFF};

// A member's details: the ground of the holder's card, the "延期" button.
inline const QColor memberHolderFill {0xF9, 0xFB, 0xFF};
inline const QColor extendButton {0x2F, 0xB3, 0x4A};

// The home dashboard: set-up steps done and open, the reminder's dot, a news
// card.
inline const QColor stepOpen {0xA9, 0xCC, 0xFF};
inline const QColor reminderDot {0xFF, 0x4D, 0x4F};
inline const QColor newsCard {0xF7, 0xF9, 0xFD};

// The password reset: a step not reached yet, the screen's ground.
inline const QColor stepAhead {0xCA, 0xD3, 0xE4};
inline const QColor resetScreen {0xE2, 0xE2, 0xE2};

// The charts: the trend chart's bars and line, and the kinds of income in
// the statistics (booking, new cards, top-ups, other).
inline const QColor chartBar {0x6E, 0x7C, 0xF7};
inline const QColor chartLine {0x25, 0xC5, 0xE4};
inline const QColor incomeBooking {0x09, 0x66, 0xF0};
inline const QColor incomeNewCards {0x6E, 0x7C, 0xF7};
inline const QColor incomeTopUps {0x25, 0xC5, 0xE4};
inline const QColor incomeOther {0x5E, 0xCF, 0xB6};
// The statistics' venue rankings, first to third place: the busiest venues
// from red to amber, the quietest from blue to a light cyan.
inline const QColor rankBusiestFirst {0xF7, 0x00, 0x00};
inline const QColor rankBusiestSecond {0xF7, 0x74, 0x00};
inline const QColor rankBusiestThird {0xF7, 0xC0, 0x00};
inline const QColor rankQuietestFirst {0x09, 0x66, 0xF0};
inline const QColor rankQuietestSecond {0x09, 0xA7, 0xF0};
inline const QColor rankQuietestThird {0x7A, 0xE3, 0xF6};

// The image captcha: its card and the inks its characters are drawn in, the
// usual palette's light colours taken a few shades darker so that none
// vanishes on the light blue card.
inline const QColor captchaBackground {0xBE, 0xE0, 0xF3};
inline const QColor captchaBlack {0x00, 0x00, 0x00, 138};
inline const QColor captchaGrey {0x61, 0x61, 0x61};
inline const QColor captchaBlueGrey {0x54, 0x6E, 0x7A};
inline const QColor captchaRed {0xD5, 0x00, 0x00};
inline const QColor captchaTeal {0x00, 0x79, 0x6B};
inline const QColor captchaAmber {0xA0, 0x60, 0x00};
inline const QColor captchaBrown {0x79, 0x55, 0x48};

} // namespace KitTheme
