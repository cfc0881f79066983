// Arbitrary bytes as the booking grid's day, projects and grounds: reading
// them, laying them out on a grid, reading every cell and clicking cells may
// not crash or trip a sanitizer, whatever the service sends.
#include "common/json.h"
#include "pages/primary/booking/booking_grid_logic.h"
#include "pages/primary/booking/booking_operations_logic.h"
#include "pages/primary/booking/operate_logic.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace {

// Volatile, so every size added here counts as an observable effect and the reads that produce it
// cannot be dropped.
volatile qsizetype g_sink = 0;

// Keeps each element that decodes as a ground row and silently skips the rest, then appends three
// fixed rows whose ids repeat "1", so the layout always gets at least three rows and a duplicate
// id, even from input with no grounds.
QList<GroundRow> groundsOf(const Json &value)
{
    QList<GroundRow> grounds;
    for (const Json &element : value) {
        if (std::optional<GroundRow> ground = GroundRow::fromJson(element))
            grounds.append(*ground);
    }
    // Rows the orders and locks of any reply may name.
    for (const char *id : {"1", "2", "1"})
        grounds.append(GroundRow {QString::fromLatin1(id), QStringLiteral("场"), false});
    return grounds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Json> json
        = JsonUtils::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Bytes that do not parse as JSON end the run here, before any booking logic is reached.
    if (!json)
        return 0;
    const std::optional<DayBookings> day = DayBookings::fromJson(*json);
    // The same value is also read as a project; when the top level is not one, the loop below
    // takes the first element that decodes as one.
    std::optional<ProjectRecord> project = ProjectRecord::fromJson(*json);
    for (const Json &element : *json) {
        if (!project)
            project = ProjectRecord::fromJson(element);
    }
    // With no project anywhere, a default-built project supplies the start, end and duration that
    // shape the slots and prices.
    const ProjectRecord shape = project.value_or(ProjectRecord {});
    const QList<TimeSlot> slots = SlotRules::buildTimeSlots(shape.startTime, shape.endTime, shape.duration);
    BookingGrid grid;
    grid.setLayout(groundsOf(*json), slots);
    grid.setPrices(shape.templates, shape.duration);
    if (day) {
        grid.setBookings(day->occupys, day->orders);
        // What the detail dialog, the checkout and the requests read of an order.
        for (const OrderRecord &order : day->orders) {
            const OperateRules::OrderDetail detail = OperateRules::orderDetail(order);
            g_sink = g_sink + detail.realName.size() + detail.createTime.size() + detail.remark.size()
                + OperationRules::balanceText(order).size() + OperationRules::checkoutBody(order, {}, {}).size();
        }
    }
    // One fixed day and time for every cell, so a run's output does not depend on the clock.
    const CellMoment moment = CellMoment::at(QStringLiteral("2026-03-18"), QDateTime(QDate(2026, 3, 18), QTime(12, 0)));
    QList<SelectionItem> selection;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            const CellInfo cell = grid.cell(row, column, moment);
            g_sink = g_sink + cell.text().size() + cell.price.size() + int(cell.shown);
            // Only cells whose row plus column is a multiple of 7 are clicked, e.g. (0,0), (3,4)
            // or (1,6); the selection carries over, so later clicks meet earlier picks.
            if ((row + column) % 7 != 0)
                continue;
            // Free and Locked cells map to their own slot kinds and every other status counts as
            // Booked; the order is attached only when the cell's order index is not negative.
            const SelectionClick click {QStringLiteral("2026-03-18"), slots.at(column).time, QString::number(row),
                QStringLiteral("场"), cell.price,
                cell.shown == CellStatus::Free
                    ? SlotKind::Free
                    : (cell.shown == CellStatus::Locked ? SlotKind::Locked : SlotKind::Booked),
                cell.order < 0 ? std::nullopt : std::optional<OrderRecord>(grid.orders().at(cell.order))};
            const SelectionOutcome outcome
                = SelectionRules::checkAddSelGrounds(selection, click, shape.duration, grid.orders(), slots);
            // A refused click keeps the previous selection, but the grid is given the selection
            // after every click either way.
            if (outcome.selection)
                selection = *outcome.selection;
            g_sink = g_sink + grid.setSelection(selection).size();
        }
    }
    // The final selection's price and every row's lock state are read last, after all clicks.
    g_sink = g_sink + SelectionRules::calculatePrice(selection).size();
    for (int row = 0; row < grid.rowCount(); ++row)
        g_sink = g_sink + (grid.isGroundLocked(row) ? 1 : 0);
    return 0;
}
