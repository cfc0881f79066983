#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Keyboard use of the controls the kit paints itself, as a standard Qt
// control has it: Tab reaches them in the window's order, Space and Enter
// work them, and a ring in the kit's blue shows which one has the focus. A
// click leaves the keyboard focus where it was (the text being typed keeps
// its caret), so the ring shows only for the keyboard's own focus.
//
// And the one rule by which the focus moves, kept by the kit's scopes (the
// window, the layers over it, a section page, a panel) rather than by each
// view:
// - Tab and Shift+Tab go through the window's controls in the order the
//   screen shows them (see placeAfter), the controls placed last (the window
//   buttons) after all the others; inside an open layer they go round the
//   layer's controls.
// - A layer takes the focus on opening (its first control) and gives it
//   back to where it was on closing.
// - When the control with the focus is hidden, disabled or deleted, the
//   focus goes to its nearest neighbour in its scope: the next control in
//   Tab order, else the one before. A scope without one passes the question
//   on to the scope around it; a section page or a layer holds the focus
//   itself rather than let it go to the app bar, the navigation pane or the
//   window.
namespace KitFocus {

// Whether `widget` has the focus and got it by the keyboard: Tab, Shift+Tab,
// a shortcut, or handed back by a layer that the keyboard closed. Focus that
// moves because of a click (a control that the click hid passes it on, a menu
// picked with the mouse gives it back) shows no ring. Controls that paint
// their own ring ask this instead of hasFocus().
bool showsRing(const QWidget *widget);

// Whether `event` is a key that works a control as a click does: Space,
// Return or Enter with no modifier but the keypad's. A key held down
// repeats; a control works once for it, on the first press, and takes the
// repeats without working again (QKeyEvent::isAutoRepeat()), so that holding
// Space does not switch a control on and off.
bool isWorkKey(const QKeyEvent *event);

// Starts watching which input moves the focus, and which key that works
// controls is held (see isWorkKey): once a press of it moved the focus, its
// repeats reach no control until it is let go. The kit's scopes and reachable
// controls start it; nothing else needs to.
void watchInput();

// `control` is reached with Tab and Space or Enter runs `activate`. The ring
// follows the control's rounded corners (`radius`). To assistive technology
// the control is a button whose press runs `activate` as well (see
// KitAccessible for other roles).
void makeReachable(QWidget *control, std::function<void()> activate, qreal radius = 4);
// A button already works with Space; Enter clicks it as well.
void makeReachable(QAbstractButton *button, qreal radius = 4);

enum class Scope {
    // A part of a page (a panel, a pager): a control in it that goes passes
    // the focus to its neighbour in it; Tab passes on.
    Panel,
    // A section page: the same, and with no control left it holds the focus.
    Page,
    // A layer over the screen (a dialog, a flyout, a side drawer): Tab goes
    // round its controls; with no control left it holds the focus.
    Layer,
    // The window: Tab in the window's order, the controls placed last after
    // the others, inside the topmost dialog or flyout while one is open.
    Window,
};

// `widget` keeps the focus as a `scope`. It answers focusNextPrevChild with
// moveWithin; Qt asks that up the parent chain for Tab and Shift+Tab and
// for a focused control it hides or disables:
//
//   bool focusNextPrevChild(bool next) override
//   {
//       return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
//   }
void makeScope(QWidget *widget, Scope scope);
// Moves the focus as the rule says for `scope`; false when the parent is to
// move it. A control that goes looks for its neighbour in the scopes around
// it from the nearest out, also in those that do not answer Qt themselves.
bool moveWithin(QWidget *scope, bool next);

// `panel` is a side panel of a page that shows and hides beside the rest (a
// list's details): a Panel scope that takes the focus on showing (its first
// control) and gives it back to where it was on hiding, as a layer does; Esc
// that no control of it takes runs `close` (which hides it).
void makeSidePanel(QWidget *panel, std::function<void()> close = {});

// `layer` is on its way out (a drawer sliding shut) or back: while it still
// shows on its way out, Tab stops at none of its controls and no rule gives
// it the focus.
void setLeaving(QWidget *layer, bool leaving);

// Tab order inside a scope is the widget tree as it shows (tab_order.h): a
// widget before what it holds, the children of a widget as its layouts lay
// them out, then those no layout holds, as they were made. A widget made,
// shown or moved once its window shows takes its place where it shows. Where
// the order meant is not the tree's, it is declared once:
//
// `widget` and what it holds come right after `anchor` and what it holds,
// wherever the tree has them (the buttons that act on the booking grid's
// chosen cells stand above the grid, and come after it). Several widgets
// placed after one anchor come in the order they were placed.
void placeAfter(QWidget *widget, QWidget *anchor);

// `widget` and what it holds come after every other control of their window
// or layer in Tab order, wherever the tree has them (the window
// buttons at the top of each screen, a dialog's close icon).
void placeLast(QWidget *widget);

// The controls Tab stops at in `scope`, in the order Tab goes.
QList<QWidget *> tabStops(QWidget *scope);
// The first control Tab will stop at in `part` once it shows (a page of a
// stack about to be switched to), or null.
QWidget *firstStopOnceShown(QWidget *part);

// Gives the focus to the first control of `scope` (of the part it names with
// setEntry), in Tab order; false when it has none. Also before the window
// is shown: the control then has the focus once the window is activated.
bool enter(QWidget *scope);
// What enter(scope) goes into instead of `scope` itself: the shell enters
// the section page it shows, not its app bar.
void setEntry(QWidget *scope, QWidget *entry);

// The widget that has the focus in `context`'s window now (also while the
// window is not active).
QWidget *focused(const QWidget *context);

// When the layer (or part of a screen) `closing` goes with nothing to give
// the focus back to, the window itself keeps the focus if `closing` had it,
// so that no control takes it, not even when the window is activated
// afterwards (Qt would pass it on as by Tab). Call it before `closing` hides.
void holdInWindow(QWidget *closing);

// Where the focus was when a layer opened, to give it back when the layer
// closes: to that control, or when it is gone or hidden by then (a list
// reloaded under a drawer), to the first control of the nearest part of its
// page that is still there.
class Opener {
public:
    Opener() = default;
    explicit Opener(QWidget *widget);

    QWidget *widget() const { return m_trail.isEmpty() ? nullptr : m_trail.first().data(); }
    void giveBack(QWidget *closing) const;

private:
    // The control, then its parents up to its page or layer.
    QList<QPointer<QWidget>> m_trail;
};

} // namespace KitFocus
