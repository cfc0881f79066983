#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;
class QWidget;

// Keyboard use of the controls the kit paints itself, as a standard Qt
// control has it: Tab reaches them in the window's order, Space and Enter
// work them, and a ring in the kit's blue shows which one has the focus. A
// click leaves the keyboard focus where it was (the text being typed keeps
// its caret), so the ring shows only for the keyboard's own focus.
namespace KitFocus {

// Whether `widget` has the focus and got it by the keyboard: Tab, Shift+Tab,
// a shortcut, or handed back by a layer that the keyboard closed. Focus that
// moves because of a click (a control that the click hid passes it on, a menu
// picked with the mouse gives it back) shows no ring. Controls that paint
// their own ring ask this instead of hasFocus().
bool showsRing(const QWidget *widget);

// `control` is reached with Tab and Space or Enter runs `activate`. The ring
// follows the control's rounded corners (`radius`). To assistive technology
// the control is a button whose press runs `activate` as well (see
// KitAccessible for other roles).
void makeReachable(QWidget *control, std::function<void()> activate, qreal radius = 4);
// A button already works with Space; Enter clicks it as well.
void makeReachable(QAbstractButton *button, qreal radius = 4);

// Moves `widget` (in a box layout of its parent) after everything its window
// holds now in Tab order, keeping its place on screen. The focus chain is a
// ring that starts at the window, and setTabOrder cannot move anything past
// its start; a widget put back into its parent goes to the end of the ring.
void placeLastInTabOrder(QWidget *widget);

// Tab and Shift+Tab inside `scope` only (a modal dialog, a flyout): moves the
// focus to the next or previous control of the scope, round at its ends.
// Answers false when the scope has no control to take it.
bool cycleWithin(QWidget *scope, bool next);

// The widget that has the focus in `context`'s window now (also while the
// window is not active), to give it back (restore) when the layer `closing`
// closes: given back without the selection that a Tab into a text field
// makes, so that the next keystroke does not wipe the text. With nothing to
// give it back to, the window itself keeps the focus if `closing` had it, so
// that no control takes it, not even when the window is activated afterwards.
// Call it before the layer (or a part of a screen) hides.
QWidget *focused(const QWidget *context);
void restore(QWidget *widget, QWidget *closing);

} // namespace KitFocus
