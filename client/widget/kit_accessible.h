#pragma once

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

// What the controls the kit paints itself are to a screen reader or a UI
// automation tool: a role, a name and a press action that does what a click
// does. Qt knows its own classes only; a kit control (a button drawn by us, a
// label that takes clicks, a row of tabs) would otherwise show as a nameless
// client area that nothing can press.
//
// A control is exposed once (KitFocus::makeReachable does it for every
// control that Tab reaches and Space or Enter works) and described further by
// its owner where it is more than a button: a check box, a radio choice, a
// tab. Its name is its accessible name, else the text it shows (a button's
// text, a label's, or the texts of the labels inside it), so a control only
// sets one where it shows no text (icons, images) or paints its text itself.
namespace KitAccessible {

// `control` is `role`; the press action runs `press` (what a click does).
void expose(QWidget *control, QAccessible::Role role, std::function<void()> press);

// The role of an exposed control, and for a choice (a check box, a switch, a
// radio choice, a tab, a segment) whether it is on or chosen now. A control
// not exposed yet is exposed without a press action. The kit tells assistive
// technology of each change of a choice's state, whoever made it, as the
// control paints it, so that a reader on the choice says its new state.
void describe(QWidget *control, QAccessible::Role role, std::function<bool()> checked = {});

// What a control holds now (the entry a select shows, the dates of a range),
// told as its value: a reader says the control's name, then this.
void tellValue(QWidget *control, std::function<QString()> value);
// Tells assistive technology that the value of an exposed control changed,
// so that a reader on it says so.
void notifyValueChanged(QWidget *control);

// One of the parts a control paints itself as many (the days of a month grid):
// to assistive technology a child of the control with its own name, role,
// place and press action.
struct Part {
    QString name;
    QRect rect; // in the control's coordinates
    QAccessible::Role role = QAccessible::Button;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    // Where the control's keyboard cursor is.
    bool current = false;
};

struct Parts {
    std::function<int()> count;
    std::function<Part(int index)> part;
    // What a click on part `index` does.
    std::function<void(int index)> press;
};

// `control` (a `role`) paints `parts`; they follow its children. The owner
// tells of a new current part with notifyCurrentPart, and that its parts
// read otherwise now with notifyPartsChanged: while the control has the
// focus, its current part is told of again when its name is not the one last
// told. A part is told of as the control's child by its place.
void exposeParts(QWidget *control, QAccessible::Role role, Parts parts);
void notifyCurrentPart(QWidget *control, int index);
void notifyPartsChanged(QWidget *control);
// The face of part `index` of `control`, or none.
QAccessibleInterface *partOf(QWidget *control, int index);

// From now on, once Qt has told assistive technology that a widget took the
// focus, the kit tells it of the part of that widget that has the keyboard
// (a table's current row or link, the booking grid's framed cell, a list's
// current entry: its face's focusChild()). A reader presents the last focus it
// is told of, and Qt tells of the widget after the widget has already told of
// its part, so without this a reader entering a table says the table. Once for
// the program; the kit's focus rule installs it.
void followFocusedParts();

// The text a control shows, as its accessible name falls back to it: the
// text of a button or label, else the texts of the visible labels inside it.
QString shownText(const QWidget *control);

// What every part that a widget paints itself is to assistive technology
// whatever else it is: no object of its own, in the widget's window, a child
// of the widget, with no children of its own. `Widget` is the painting
// widget's class; the part says the rest (its name, place, role, state).
template<class Widget> class PaintedPart : public QAccessibleInterface {
public:
    explicit PaintedPart(Widget *owner) : m_owner(owner) { }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_owner.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override { }

protected:
    // The painting widget; null once it is gone.
    Widget *owner() const { return m_owner.data(); }

private:
    QPointer<Widget> m_owner;
};

} // namespace KitAccessible
