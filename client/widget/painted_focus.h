#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

class QAbstractItemView;
class QAccessibleInterface;
class QKeyEvent;

// A place of the keyboard among the controls an item view paints in its
// cells: the cell, and which of the cell's controls (the view's own
// numbering; -1 for a line that is a place of its own, a row that opens its
// record). Held by a persistent index, it follows its cell through the
// model's inserts, removals and moves.
struct PaintedPlace {
    QPersistentModelIndex cell;
    int control = -1;

    bool isValid() const { return cell.isValid(); }
    bool operator==(const PaintedPlace &other) const { return cell == other.cell && control == other.control; }
};

// What a view that paints controls in its cells tells PaintedFocus: its
// places in lines (Up and Down go from line to line, Left and Right along a
// line), what identifies a line beyond a reset, and what working a place
// and announcing it mean.
class PaintedLines {
public:
    virtual ~PaintedLines() = default;

    virtual int lineCount() const = 0;
    // The places of line `line`, left to right.
    virtual QList<PaintedPlace> line(int line) const = 0;
    // The line that holds the places of `cell`, or -1 while none does (its
    // branch is folded).
    virtual int lineOf(const QModelIndex &cell) const = 0;
    // The identity of line `line`'s record, by which the place is found again
    // after a reset; empty for lines known by their position only.
    virtual QString lineKey(int line) const = 0;
    // Space or Enter on `place`.
    virtual void work(const PaintedPlace &place) = 0;
    // `place` to assistive technology, for the announce of the focus.
    virtual QAccessibleInterface *accessiblePart(const PaintedPlace &place) const = 0;
    // The keyboard's place became `place`: the view repaints; `moved` when
    // a key moved it there (the view may choose its row and show it),
    // otherwise a click, the focus or a change of the model put it there.
    virtual void placeChanged(const PaintedPlace &place, bool moved) = 0;
};

// The one key model of the controls painted in cells (the kit's tables, the
// permission tree): Up and Down move to the place of the next line at the
// same position in it (as near as the line allows), Left and Right along the
// line, stopping at the ends; Space and Enter work the place, which keeps the
// keyboard; each move is announced to assistive technology as the focus.
//
// The place is kept by identity through every change of the model: a row
// that stays keeps it wherever it goes; when the place's cell loses the
// control, the nearest control of its line takes it; when its row goes, the
// row that takes its position does (the last row, when it was the last);
// after a reset, the line of the same identity (lineKey), else the line at
// the same position; when its branch folds, its parent's line.
class PaintedFocus : public QObject {
    Q_OBJECT
public:
    PaintedFocus(QAbstractItemView *view, PaintedLines *lines);

    // Where the keyboard is: invalid until a key, a click or the focus sets it.
    PaintedPlace place() const { return m_place; }
    // Sets the place without announcing it (a click).
    void setPlace(const PaintedPlace &place);
    // Sets the place and announces it.
    void moveTo(const PaintedPlace &place);
    // The view took the focus: the first place of the first line unless the
    // keyboard has one; announced.
    void focusIn();
    void announce() const;
    // Handles the arrows, Space and Enter; false for other keys.
    bool keyPress(QKeyEvent *event);

private:
    // Before a change: where the place stands, to find it again after.
    void remember();
    // After a change: the place again, or its nearest.
    void settle();
    void aboutToRemove(const QModelIndex &parent, int first, int last);
    // In line `line`: the place of `column` and `control`, else the nearest
    // control of that column, else the place at `position`.
    PaintedPlace pick(int line, int column, int control, int position) const;
    void keep(const PaintedPlace &place);

    QPointer<QAbstractItemView> m_view;
    PaintedLines *m_lines;
    PaintedPlace m_place;
    // Where the place stood at the last change: its line, its position in
    // the line, its column and control, and its line's identity.
    struct Memory {
        int line = -1;
        int position = 0;
        int column = -1;
        int control = -1;
        QString key;
    } m_memory;
};
