/*
 * Lays out the day's booking grid as a flat row-major array of cells, one row per ground entry and
 * one column per time slot, and answers per-cell questions about status, label, price and
 * selection. setLayout rebuilds every layer; setPrices and setBookings recompute only their own
 * layer through layPrices and layBookings; setSelection adjusts per-cell selection counts and
 * reports the cells whose state flipped. One ground id may fill several rows, which are chained
 * through m_nextRowOfGround so that locks, orders and selections reach each of them. Free helpers
 * turn a shown date and clock into a CellMoment, build accessible names, and map a remembered cell
 * onto a new layout.
 */
#include "pages/primary/booking/booking_grid_logic.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kNoText;
constexpr qint64 kDaySeconds = 86400;

// The end of the slot from `start`, `length` seconds long, as the service
// counts it: at midnight at the latest.
qint64 slotEnd(qint64 start, qint64 length)
{
    // A slot starting at 23:30 (84600) and 3600 seconds long ends at 86400, not 88200.
    return std::min(start + length, kDaySeconds);
}

} // namespace

CellMoment CellMoment::at(const QString &shownDate, const QDateTime &now)
{
    // A past date gives the largest moment. Today gives the seconds since midnight with the
    // seconds part dropped, so 14:37:50 becomes 52620. A future or unreadable date gives the
    // default.
    const QDate today = now.date();
    const QDate shown = SlotRules::readDate(shownDate);
    if (shown.isValid() && shown < today)
        return CellMoment {std::numeric_limits<qint64>::max()};
    if (shownDate == SlotRules::dateText(today)) {
        const QTime time = now.time();
        return CellMoment {qint64(time.hour()) * 3600 + qint64(time.minute()) * 60};
    }
    return CellMoment {};
}

QString CellInfo::text() const
{
    // An expired cell shows nothing, a taken cell shows its label, and a free cell shows its
    // price.
    if (shown == CellStatus::Expired)
        return QString();
    if (status != CellStatus::Free)
        return label;
    return price;
}

QString cellAccessibleName(const QString &groundName, const QString &time, const CellInfo &info)
{
    QStringList words {groundName, time, statusText(info.shown), info.shownText()};
    // Empty parts are removed so the joined name has no doubled spaces.
    words.removeAll(QString());
    return words.join(QLatin1Char(' '));
}

QString groundLockAccessibleName(const GroundRow &ground)
{
    // The action text follows allLocked: one text when the whole ground is locked, the other
    // otherwise.
    return ground.groundName + QLatin1Char(' ') + (ground.allLocked ? QStringLiteral("解锁") : QStringLiteral("锁场"));
}

bool holdsAgainstGroundLock(const OrderRecord &order, qint64 slotStart, qint64 slotLength)
{
    // Only status ids 1 to 3 hold a slot, and a missing id counts as 0. The order must start
    // before the slot's capped end and end after its start: for the slot 08:00–08:30, an order
    // from 08:15 holds it and one from 08:30 does not.
    const qint64 status = order.statusId.value_or(0);
    return status >= 1 && status <= 3 && order.startTime < double(slotEnd(slotStart, slotLength))
        && order.endTime > double(slotStart);
}

GridLayout GridLayout::of(const QList<GroundRow> &grounds, const QList<TimeSlot> &slots)
{
    // The layout is a snapshot of row ids and column starts, kept so keptRow and keptColumn can
    // map old positions onto new ones.
    GridLayout layout;
    layout.groundIds.reserve(grounds.size());
    for (const GroundRow &ground : grounds)
        layout.groundIds.append(ground.id);
    layout.slotStarts.reserve(slots.size());
    for (const TimeSlot &slot : slots)
        layout.slotStarts.append(slot.seconds);
    return layout;
}

std::optional<int> keptRow(const GridLayout &before, int row, const GridLayout &after)
{
    const QList<QString> &was = before.groundIds;
    const QList<QString> &now = after.groundIds;
    if (row < 0 || row >= was.size() || now.isEmpty())
        return std::nullopt;
    // The search moves outward from the old row, trying below before above at each distance, and
    // maps the first surviving ground to its first new row. Old rows [A,B,C], row 1 and new rows
    // [C,A]: B is gone, then C is found, so the result is 0.
    for (qsizetype distance = 0; distance < was.size(); ++distance) {
        for (const qsizetype near : {row + distance, row - distance}) {
            if (near >= 0 && near < was.size()) {
                if (const qsizetype found = now.indexOf(was.at(near)); found >= 0)
                    return int(found);
            }
        }
    }
    // When no old ground survives, the old row index is clamped to the new last row.
    return int(std::min<qsizetype>(row, now.size() - 1));
}

std::optional<int> keptColumn(const GridLayout &before, int column, const GridLayout &after)
{
    const QList<qint64> &now = after.slotStarts;
    if (column < 0 || column >= before.slotStarts.size() || now.isEmpty())
        return std::nullopt;
    const qint64 start = before.slotStarts.at(column);
    int nearest = 0;
    for (int i = 1; i < now.size(); ++i) {
        // Because of <=, a tie goes to the later column: an old 08:15 between new 08:00 and 08:30
        // maps to 08:30.
        if (std::abs(now.at(i) - start) <= std::abs(now.at(nearest) - start))
            nearest = i;
    }
    return nearest;
}

std::optional<GridCell> keptCell(const GridLayout &before, const GridCell &cell, const GridLayout &after)
{
    const std::optional<int> row = keptRow(before, cell.row, after);
    const std::optional<int> column = keptColumn(before, cell.column, after);
    // Both the row and the column must map, or there is no kept cell.
    if (!row || !column)
        return std::nullopt;
    return GridCell {*row, *column};
}

template<class Visit> void BookingGrid::forRowsOf(const QString &groundId, Visit visit) const
{
    // The walk starts at rowOf and follows the chain until -1; a negative rowOf visits nothing.
    for (int row = rowOf(groundId); row >= 0; row = m_nextRowOfGround[size_t(row)])
        visit(row);
}

void BookingGrid::setLayout(const QList<GroundRow> &grounds, const QList<TimeSlot> &slots)
{
    m_rowIds.clear();
    m_firstRow.clear();
    m_nextRowOfGround.assign(size_t(grounds.size()), -1);
    QHash<QString, int> lastRow;
    for (const GroundRow &ground : grounds) {
        const int row = int(m_rowIds.size());
        m_rowIds.push_back(ground.id);
        // The first row of a ground is stored in m_firstRow, and each later duplicate is linked
        // from the previous one. Rows [A,B,A] give first A = 0, next[0] = 2 and next[2] = -1.
        const auto previous = lastRow.constFind(ground.id);
        if (previous == lastRow.cend())
            m_firstRow.insert(ground.id, row);
        else
            m_nextRowOfGround[size_t(*previous)] = row;
        lastRow.insert(ground.id, row);
    }
    m_slotSeconds.clear();
    m_columnByTime.clear();
    for (const TimeSlot &slot : slots) {
        // When two slots share a time text, the later column wins.
        m_columnByTime.insert(slot.time, int(m_slotSeconds.size()));
        m_slotSeconds.push_back(slot.seconds);
    }
    // Cells must be sized before the layers are laid. Selection counts restart at zero and are
    // rebuilt from m_selection for the new layout.
    m_cells.assign(m_rowIds.size() * m_slotSeconds.size(), Cell {});
    layPrices();
    layBookings();
    m_selectedCells = cellsOf(m_selection);
    for (const size_t cell : m_selectedCells)
        ++m_cells[cell].selected;
}

void BookingGrid::setPrices(const QList<TemplateEntry> &templates, int slotDuration)
{
    // Bookings are relaid only when the slot length actually changes.
    const bool longer = slotDuration != m_slotDuration;
    m_templates = templates;
    m_slotDuration = slotDuration;
    layPrices();
    // Which slots an order holds depends on how long they are.
    if (longer)
        layBookings();
}

void BookingGrid::layPrices()
{
    // Index 0 is the bare yuan sign, which every cell without a price points to.
    m_priceTexts = {PriceRules::kYuanSign};
    // Each period's price text, made once: -1 for a period without a price.
    std::vector<std::vector<int>> periodText(size_t(m_templates.size()));
    QHash<QString, QList<int>> entriesOfGround;
    // Thirty-minute slots show half the standard price, so 80 becomes 40; every other length shows
    // the full price.
    const double factor = m_slotDuration == 30 ? 0.5 : 1.0;
    for (qsizetype e = 0; e < m_templates.size(); ++e) {
        const TemplateEntry &entry = m_templates.at(e);
        for (const PriceItem &item : entry.items) {
            int text = -1;
            if (item.standardPrice) {
                text = int(m_priceTexts.size());
                m_priceTexts.append(PriceRules::priceText(*item.standardPrice * factor));
            }
            periodText[size_t(e)].push_back(text);
        }
        for (const QString &ground : entry.grounds) {
            QList<int> &entries = entriesOfGround[ground];
            // A ground listed twice by one entry is priced by it once.
            if (entries.isEmpty() || entries.last() != int(e))
                entries.append(int(e));
        }
    }
    // Grounds priced by the same entries share their prices, so each set of
    // entries is worked out once.
    QHash<QList<int>, std::vector<int>> rowPrices;
    const size_t columns = m_slotSeconds.size();
    for (size_t row = 0; row < m_rowIds.size(); ++row) {
        const QList<int> entries = entriesOfGround.value(m_rowIds[row]);
        auto found = rowPrices.find(entries);
        if (found == rowPrices.end()) {
            std::vector<int> texts(columns, 0);
            for (size_t column = 0; column < columns; ++column) {
                // Entries are tried in template order and a later match overwrites an earlier one,
                // so the last entry with a price for that period wins.
                for (const int e : entries) {
                    const qsizetype period = m_templates.at(e).periodOf(m_slotSeconds[column]);
                    if (period >= 0 && periodText[size_t(e)][size_t(period)] >= 0)
                        texts[column] = periodText[size_t(e)][size_t(period)];
                }
            }
            // The result is cached per entry set, so grounds priced by the same entries reuse it.
            found = rowPrices.insert(entries, std::move(texts));
        }
        for (size_t column = 0; column < columns; ++column)
            m_cells[row * columns + column].priceText = (*found)[column];
    }
}

void BookingGrid::setBookings(const QList<LockRecord> &locks, const QList<OrderRecord> &orders)
{
    m_locks = locks;
    m_orders = orders;
    layBookings();
}

void BookingGrid::layBookings()
{
    // Only the booking fields are reset; prices and selection counts stay.
    for (Cell &cell : m_cells) {
        cell.cover = -1;
        cell.labelled = -1;
        cell.ordered = CellStatus::Free;
        cell.locked = false;
        cell.held = false;
    }
    // With no columns there is nothing to lay.
    if (m_slotSeconds.empty())
        return;
    // Finds the first column starting at or after the given second.
    const auto firstFrom = [this](double seconds) {
        return std::lower_bound(m_slotSeconds.cbegin(), m_slotSeconds.cend(), seconds,
            [](qint64 slot, double value) { return double(slot) < value; });
    };
    for (const LockRecord &lock : m_locks) {
        const auto slot = firstFrom(lock.startTime);
        // A lock applies only when a column starts exactly at its start time, and then only to
        // that column, in every row of its ground.
        if (slot == m_slotSeconds.cend() || double(*slot) != lock.startTime)
            continue;
        const int column = int(slot - m_slotSeconds.cbegin());
        forRowsOf(lock.groundId, [&](int row) { at(row, column).locked = true; });
    }
    const qint64 slotLength = qint64(m_slotDuration) * 60;
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        const OrderRecord &order = m_orders.at(i);
        const std::optional<CellStatus> colour = order.colourStatus();
        const bool labels = order.cellLabel.has_value();
        // Cover and label begin at the first column starting at or after the order's start, while
        // held begins at the first column overlapping it. With 30-minute columns 08:00 and 08:30
        // and an order from 08:15 to 09:00, only 08:30 is covered, but both may be held.
        const auto from = firstFrom(order.startTime);
        // The slots it may hold begin with the first that ends after it starts.
        const auto heldFrom = std::partition_point(m_slotSeconds.cbegin(), m_slotSeconds.cend(),
            [&](qint64 slot) { return double(slotEnd(slot, slotLength)) <= order.startTime; });
        forRowsOf(order.groundId, [&](int row) {
            for (auto slot = heldFrom; slot != m_slotSeconds.cend() && double(*slot) < order.endTime; ++slot) {
                if (holdsAgainstGroundLock(order, *slot, slotLength))
                    at(row, int(slot - m_slotSeconds.cbegin())).held = true;
            }
            // Later orders overwrite what earlier ones set.
            for (auto slot = from; slot != m_slotSeconds.cend() && double(*slot) < order.endTime; ++slot) {
                Cell &cell = at(row, int(slot - m_slotSeconds.cbegin()));
                cell.cover = int(i);
                if (colour)
                    cell.ordered = *colour;
                if (labels)
                    cell.labelled = int(i);
            }
        });
    }
}

std::vector<size_t> BookingGrid::cellsOf(const QList<SelectionItem> &items) const
{
    std::vector<size_t> cells;
    const size_t columns = m_slotSeconds.size();
    for (const SelectionItem &item : items) {
        const int column = columnOf(item.time);
        if (column < 0)
            continue;
        // An item whose time has no column is skipped; otherwise it marks its column in every row
        // of its ground.
        forRowsOf(item.ground, [&](int row) { cells.push_back(size_t(row) * columns + size_t(column)); });
    }
    return cells;
}

QList<GridCell> BookingGrid::setSelection(const QList<SelectionItem> &selection)
{
    m_selection = selection;
    const std::vector<size_t> before = m_selectedCells;
    std::vector<size_t> after = cellsOf(selection);
    std::vector<size_t> candidates = before;
    for (const size_t cell : before)
        --m_cells[cell].selected;
    for (const size_t cell : after)
        ++m_cells[cell].selected;
    candidates.insert(candidates.end(), after.cbegin(), after.cend());
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const auto wasSelected
        = [&before](size_t cell) { return std::find(before.cbegin(), before.cend(), cell) != before.cend(); };
    QList<GridCell> touched;
    const size_t columns = m_slotSeconds.size();
    for (const size_t cell : candidates) {
        // Only cells whose selected state actually flipped are returned, once each, since
        // candidates were sorted and deduplicated.
        if ((m_cells[cell].selected > 0) != wasSelected(cell))
            touched.append(GridCell {int(cell / columns), int(cell % columns)});
    }
    m_selectedCells = std::move(after);
    return touched;
}

CellStatus BookingGrid::status(int row, int column) const
{
    const Cell &cell = at(row, column);
    // A lock outranks any order status.
    return cell.locked ? CellStatus::Locked : cell.ordered;
}

const QString &BookingGrid::label(int row, int column) const
{
    const int order = at(row, column).labelled;
    // A cell no order labels shares one empty string; any other label is the order's cellLabel,
    // which layBookings assigns only when it is present.
    return order < 0 ? kNoText : *m_orders.at(order).cellLabel;
}

const QString &BookingGrid::price(int row, int column) const
{
    return m_priceTexts.at(at(row, column).priceText);
}

bool BookingGrid::isGroundLocked(int row) const
{
    const size_t columns = m_slotSeconds.size();
    const auto first = m_cells.cbegin() + std::ptrdiff_t(size_t(row) * columns);
    const auto last = first + std::ptrdiff_t(columns);
    // A ground counts as locked when every cell is locked or held and at least one is locked. A
    // row of only held cells is not, and a grid with no columns is never locked.
    return std::all_of(first, last, [](const Cell &cell) { return cell.locked || cell.held; })
        && std::any_of(first, last, [](const Cell &cell) { return cell.locked; });
}

CellInfo BookingGrid::cell(int row, int column, const CellMoment &moment) const
{
    const CellStatus cellStatus = status(row, column);
    // The shown status takes the moment into account, and tappability follows the shown status
    // rather than the stored one.
    const CellStatus shown = shownStatus(cellStatus, slotSeconds(column), moment);
    // Built in place: the texts are shared, not assigned.
    return CellInfo {cellStatus, shown, isTappable(shown), label(row, column), price(row, column),
        isSelected(row, column), coveringOrder(row, column)};
}
