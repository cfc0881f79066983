/*
 * Keeps the keyboard's place among the controls an item view paints in its cells, and moves that
 * place with the arrow keys. Before a reset, a layout change or a removal, remember records the
 * place's line, position, column, control and line key. After those changes, and after inserts,
 * moves and data changes, settle finds the place again or falls back to that memory, then tells
 * PaintedLines if the place moved. keep stores a place and refreshes the memory at once, so every
 * place set by a click, a key or settle is remembered.
 */
#include "widget/painted_focus.h"
#include "widget/kit_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>

namespace {

// Whether `cell` lies in rows `first` to `last` under `parent`, or under one of them.
bool within(QModelIndex cell, const QModelIndex &parent, int first, int last)
{
    // Climbs from the cell to the ancestor whose parent is `parent`, and that ancestor's row
    // decides. For example, a child of row 3 counts as within rows 2 to 4.
    for (; cell.isValid(); cell = cell.parent()) {
        if (cell.parent() == parent)
            return cell.row() >= first && cell.row() <= last;
    }
    return false;
}

} // namespace

PaintedFocus::PaintedFocus(QAbstractItemView *view, PaintedLines *lines) : QObject(view), m_view(view), m_lines(lines)
{
    QAbstractItemModel *model = view->model();
    Q_ASSERT(model);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &PaintedFocus::remember);
    connect(model, &QAbstractItemModel::modelReset, this, &PaintedFocus::settle);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &PaintedFocus::remember);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PaintedFocus::settle);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &PaintedFocus::aboutToRemove);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &PaintedFocus::settle);
    // Rows that come may give a place back to a list that had lost its last
    // row; rows that move take the place along, and its line is counted anew.
    connect(model, &QAbstractItemModel::rowsInserted, this, &PaintedFocus::settle);
    connect(model, &QAbstractItemModel::rowsMoved, this, &PaintedFocus::settle);
    // A cell may lose the control that had the keyboard, or a branch fold.
    connect(model, &QAbstractItemModel::dataChanged, this, &PaintedFocus::settle);
}

void PaintedFocus::keep(const PaintedPlace &place)
{
    m_place = place;
    remember();
}

void PaintedFocus::remember()
{
    // The old memory stays when there is no place, or when its line is hidden behind a fold.
    if (!m_place.isValid())
        return;
    const int line = m_lines->lineOf(m_place.cell);
    if (line < 0)
        return;
    m_memory.line = line;
    // indexOf gives -1 when the place is no longer among its line's places; that counts as
    // position 0.
    m_memory.position = qMax(0, int(m_lines->line(line).indexOf(m_place)));
    m_memory.column = m_place.cell.column();
    m_memory.control = m_place.control;
    m_memory.key = m_lines->lineKey(line);
}

void PaintedFocus::aboutToRemove(const QModelIndex &parent, int first, int last)
{
    remember();
    // The row that comes into the place's position takes it (the last one,
    // when none comes); its record is another, so none is looked for by identity.
    if (m_place.isValid() && within(m_place.cell, parent, first, last))
        m_memory.key.clear();
}

void PaintedFocus::settle()
{
    // Nothing is done until a place has been set at least once.
    if (!m_place.isValid() && m_memory.line < 0)
        return;
    PaintedPlace next;
    if (m_place.isValid()) {
        QModelIndex cell = m_place.cell;
        int line = m_lines->lineOf(cell);
        // A folded branch passes the place to the nearest line above it that shows.
        while (line < 0 && cell.parent().isValid()) {
            cell = cell.parent();
            line = m_lines->lineOf(cell);
        }
        if (line >= 0)
            next = pick(line, cell.column(), m_place.control, m_memory.position);
    }
    const int lines = m_lines->lineCount();
    if (!next.isValid() && lines > 0 && m_memory.line >= 0) {
        int line = -1;
        if (!m_memory.key.isEmpty()) {
            for (int l = 0; l < lines && line < 0; ++l) {
                if (m_lines->lineKey(l) == m_memory.key)
                    line = l;
            }
        }
        if (line < 0)
            line = qMin(m_memory.line, lines - 1);
        next = pick(line, m_memory.column, m_memory.control, m_memory.position);
    }
    // Only a real change is reported, and with moved false, so the view does not treat it as a key
    // move.
    const bool moved = !(next == m_place);
    keep(next);
    if (moved)
        m_lines->placeChanged(m_place, false);
}

PaintedPlace PaintedFocus::pick(int line, int column, int control, int position) const
{
    const QList<PaintedPlace> places = m_lines->line(line);
    if (places.isEmpty())
        return {};
    const PaintedPlace *nearest = nullptr;
    for (const PaintedPlace &place : places) {
        if (place.cell.column() != column)
            continue;
        if (place.control == control)
            return place;
        // Among controls equally far from `control`, the first one met wins.
        if (!nearest || qAbs(place.control - control) < qAbs(nearest->control - control))
            nearest = &place;
    }
    // Example: position 3 on a line of 2 places picks index 1.
    return nearest ? *nearest : places.at(qBound(0, position, int(places.size()) - 1));
}

void PaintedFocus::setPlace(const PaintedPlace &place)
{
    keep(place);
    m_lines->placeChanged(m_place, false);
}

void PaintedFocus::moveTo(const PaintedPlace &place)
{
    keep(place);
    m_lines->placeChanged(m_place, true);
    announce();
}

void PaintedFocus::focusIn()
{
    if (!m_place.isValid() && m_lines->lineCount() > 0) {
        // value(0) gives an invalid place if the first line has no places.
        keep(m_lines->line(0).value(0));
        m_lines->placeChanged(m_place, false);
    }
    announce();
}

void PaintedFocus::announce() const
{
    if (!QAccessible::isActive() || !m_view || !m_view->hasFocus() || !m_place.isValid())
        return;
    if (QAccessibleInterface *part = m_lines->accessiblePart(m_place)) {
        QAccessibleEvent event(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

bool PaintedFocus::keyPress(QKeyEvent *event)
{
    const int lines = m_lines->lineCount();
    const int key = event->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const bool work = KitFocus::isWorkKey(event);
    if (!(arrow || work) || lines == 0)
        return false;
    if (work) {
        // Auto-repeat is ignored so that holding Space works the place once. The key is consumed
        // even when there is no place.
        if (m_place.isValid() && !event->isAutoRepeat())
            m_lines->work(m_place);
        return true;
    }
    const int line = m_place.isValid() ? m_lines->lineOf(m_place.cell) : -1;
    const int position = line >= 0 ? int(m_lines->line(line).indexOf(m_place)) : -1;
    int nextLine = qMax(line, 0);
    int nextPosition = position;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        nextLine = line < 0 ? 0 : qBound(0, line + (key == Qt::Key_Up ? -1 : 1), lines - 1);
    else
        nextPosition = position + (key == Qt::Key_Left ? -1 : 1);
    const QList<PaintedPlace> places = m_lines->line(nextLine);
    // Arrows at an end clamp to the same place and are still consumed, so the focus never leaves
    // the view this way.
    if (!places.isEmpty())
        moveTo(places.at(qBound(0, nextPosition, int(places.size()) - 1)));
    return true;
}
