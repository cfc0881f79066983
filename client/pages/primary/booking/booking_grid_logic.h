#pragma once

#include "pages/primary/booking/day_records_logic.h"
#include "pages/primary/booking/project_logic.h"
#include "pages/primary/booking/selection_logic.h"
#include "pages/primary/booking/slot_logic.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

// When the grid is looked at: a free slot of the shown day that starts before
// `expiredBefore` (seconds since midnight) has passed. Every free slot of an
// earlier day has, none of a later day; today's slot expires once the minute
// it starts in is over (at 10:00:59 the 10:00 slot is still free).
struct CellMoment {
    qint64 expiredBefore = std::numeric_limits<qint64>::min();

    static CellMoment at(const QString &shownDate, const QDateTime &now);
};

// The status a cell shows: a free slot in the past shows as expired.
inline CellStatus shownStatus(CellStatus status, qint64 slotSeconds, const CellMoment &moment)
{
    return status == CellStatus::Free && slotSeconds < moment.expiredBefore ? CellStatus::Expired : status;
}

// Every cell can be tapped but an expired one (a booked or locked cell of a
// past day still can).
inline bool isTappable(CellStatus shown)
{
    return shown != CellStatus::Expired;
}

// Everything a view shows of one cell.
struct CellInfo {
    // The status of the slot: locked, booked (by the covering orders) or free.
    CellStatus status = CellStatus::Free;
    // What the cell shows (`status`, or expired for a free slot in the past).
    CellStatus shown = CellStatus::Free;
    bool tappable = true;
    // The label of the covering orders ("(会员)张三"), "" when none gives one.
    QString label;
    // The slot's price, "￥" and two decimals, or "￥" alone.
    QString price;
    // The selection holds the cell (the check-mark badge).
    bool selected = false;
    // Index in the day's orders of the last order covering the cell, or -1.
    int order = -1;

    // A locked cell shows the lock image instead of a text.
    bool showsLockImage() const { return shown == CellStatus::Locked; }
    // The text of the cell: nothing when expired, the label when booked or
    // locked, the price when free.
    QString text() const;
    // The text the cell shows: its text, none under the lock image.
    QString shownText() const { return showsLockImage() ? QString() : text(); }
};

// What assistive technology calls a cell, as a sighted person reads it: the
// ground, the slot's start, the status in the legend's words (the cell
// shows it only as its colour) and the text the cell shows, the price of a
// free slot or the label of a booked one ("1号场 10:00 可预订 ￥60.00").
QString cellAccessibleName(const QString &groundName, const QString &time, const CellInfo &info);

// What the lock icon of a ground is called: the ground and what a press asks
// for, "锁场", or "解锁" while the ground reads as locked (allLocked,
// BookingGrid::isGroundLocked): "4号场 解锁".
QString groundLockAccessibleName(const GroundRow &ground);

// The service's whole-ground lock takes, of the slots it is sent, every one
// that is neither locked already nor held by an order, past slots as well;
// its unlock frees every locked slot of the ground's day. Whether `order`
// holds the slot that starts at `slotStart` (seconds since midnight) and
// lasts `slotLength` seconds, ending at midnight at the latest: an unpaid,
// paid or unpaid-extension order over any part of it, as the service counts
// a slot booked. An order over part of a slot holds it, although the grid
// shows the slot free.
bool holdsAgainstGroundLock(const OrderRecord &order, qint64 slotStart, qint64 slotLength);

struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell &) const = default;
};

// The rows and columns of the grid by what each is: a ground's id, a slot's
// start in seconds since midnight.
struct GridLayout {
    QList<QString> groundIds;
    QList<qint64> slotStarts;

    static GridLayout of(const QList<GroundRow> &grounds, const QList<TimeSlot> &slots);
    bool operator==(const GridLayout &) const = default;
};

// Where the keyboard's place at `row` (or `column`, or `cell`) of `before` is
// once the grid is laid out as `after`: the same ground, the same time. A
// ground gone gives the nearest ground of `before` that stays, the following
// one of two as near (the one that took its place); when none stays, the
// same place as near as `after` has it. A time gone gives the nearest time of
// `after`, the later of two as near. Nothing when `after` has no row (no
// column), or the place was not one of `before`.
std::optional<int> keptRow(const GridLayout &before, int row, const GridLayout &after);
std::optional<int> keptColumn(const GridLayout &before, int column, const GridLayout &after);
std::optional<GridCell> keptCell(const GridLayout &before, const GridCell &cell, const GridLayout &after);

// The booking grid of the shown day: a row per ground, a column per slot, and
// for every cell its status, label, price and badge worked out when the data
// they come from arrives, so that a cell is read without scanning the day's
// orders. Each setter works out only what depends on it: new bookings leave
// the prices alone, a new selection touches only the cells it changes.
class BookingGrid {
public:
    // The rows and columns; the prices, bookings and selection given before
    // are laid out again on them.
    void setLayout(const QList<GroundRow> &grounds, const QList<TimeSlot> &slots);
    // `slotDuration` is the slots' length in minutes, which the prices and
    // the whole-ground lock's reading (isGroundLocked) go by.
    void setPrices(const QList<TemplateEntry> &templates, int slotDuration);
    void setBookings(const QList<LockRecord> &locks, const QList<OrderRecord> &orders);
    // The cells whose badge the new selection changes.
    QList<GridCell> setSelection(const QList<SelectionItem> &selection);

    int rowCount() const { return int(m_rowIds.size()); }
    int columnCount() const { return int(m_slotSeconds.size()); }
    // -1 when no row or column matches.
    int rowOf(const QString &groundId) const { return m_firstRow.value(groundId, -1); }
    int columnOf(const QString &time) const { return m_columnByTime.value(time, -1); }
    qint64 slotSeconds(int column) const { return m_slotSeconds[size_t(column)]; }

    CellStatus status(int row, int column) const;
    // Index in the orders given to setBookings, or -1.
    int coveringOrder(int row, int column) const { return at(row, column).cover; }
    const QString &label(int row, int column) const;
    const QString &price(int row, int column) const;
    bool isSelected(int row, int column) const { return at(row, column).selected > 0; }
    // Whether the ground column reads the row's ground as locked: its
    // whole-ground lock would take nothing more (every slot no order holds,
    // holdsAgainstGroundLock, is locked), and its unlock would free something
    // (a slot at least is locked). A ground whose every slot is booked, with
    // no lock, reads as not locked, as does a ground of a grid with no slot.
    bool isGroundLocked(int row) const;

    CellInfo cell(int row, int column, const CellMoment &moment) const;
    const QList<OrderRecord> &orders() const { return m_orders; }

private:
    struct Cell {
        int cover = -1; // last covering order
        int labelled = -1; // last covering order that gives a label
        int priceText = 0; // index in m_priceTexts; 0 is "￥" alone
        quint16 selected = 0; // selection items on the cell
        CellStatus ordered = CellStatus::Free; // the colour the orders give
        // Bits, so that a cell stays four words: a day has thousands.
        bool locked : 1 = false;
        bool held : 1 = false; // an order keeps the whole-ground lock off it
    };

    const Cell &at(int row, int column) const { return m_cells[size_t(row) * m_slotSeconds.size() + size_t(column)]; }
    Cell &at(int row, int column) { return m_cells[size_t(row) * m_slotSeconds.size() + size_t(column)]; }
    // Calls `visit` with every row of the ground.
    template<class Visit> void forRowsOf(const QString &groundId, Visit visit) const;
    void layPrices();
    void layBookings();
    // The cells of the items, one entry per item.
    std::vector<size_t> cellsOf(const QList<SelectionItem> &items) const;

    std::vector<QString> m_rowIds;
    QHash<QString, int> m_firstRow;
    std::vector<int> m_nextRowOfGround; // rows with the same id, chained
    std::vector<qint64> m_slotSeconds;
    QHash<QString, int> m_columnByTime;
    std::vector<Cell> m_cells;

    QList<TemplateEntry> m_templates;
    int m_slotDuration = 0;
    QList<QString> m_priceTexts;

    QList<LockRecord> m_locks;
    QList<OrderRecord> m_orders;

    QList<SelectionItem> m_selection;
    std::vector<size_t> m_selectedCells;
};
