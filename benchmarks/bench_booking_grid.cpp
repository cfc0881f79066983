// One day of a large venue on the booking grid: 200 grounds by 48 half-hour
// slots, 2,000 orders and 500 locks. Measured: from the bytes of the day's
// reply to every cell's status, shown colour, label, price and badge, against
// simdjson's bare DOM parse of the same bytes; and a click on a cell, which
// works out only the cells it changes.
#include "api/base_entity.h"
#include "common/json.h"
#include "median_reporter.h"
#include "pages/primary/booking/booking_grid_logic.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace {

constexpr int kGrounds = 200;
constexpr int kOrdersPerGround = 10;
constexpr int kLocks = 500;
const QString kDate = QStringLiteral("2026-03-18");

// The day's reply: each ground has ten orders of an hour (two slots) and its
// locks late in the evening; every order carries all the keys the service sends.
const QByteArray &dayReply()
{
    static const QByteArray reply = [] {
        QByteArray text = R"({"code":200,"info":{"occupys":[)";
        for (int i = 0; i < kLocks; ++i) {
            const int ground = i % kGrounds;
            const int slot = 42 + i / kGrounds;
            if (i > 0)
                text += ',';
            text += QStringLiteral(R"({"groundId":%1,"startTime":%2})").arg(ground + 1).arg(slot * 1800).toUtf8();
        }
        text += R"(],"orders":[)";
        int id = 0;
        for (int ground = 0; ground < kGrounds; ++ground) {
            for (int i = 0; i < kOrdersPerGround; ++i) {
                const int slot = i * 4 + ground % 3;
                const int status = id % 3 + 1;
                const int fixed = id % 5 == 0 ? 1 : 0;
                if (id > 0)
                    text += ',';
                text += QStringLiteral(
                    R"({"orderId":%1,"groundId":%2,"startTime":%3,"endTime":%4,"fixedBooking":%5,"fixed_booking":%5,)"
                    R"("statusId":%6,"customerType":%7,"realName":"会员%1号","mobile":"138%8","customerId":%9,)"
                    R"("cardId":"KV%8","cardTypeId":1,"cardTypeName":"500元储值卡","unit":"元","leftNum":450.5,)"
                    R"("realPrice":100,"remark":"周末常来，偏好靠窗的场地","icon":"assets/images/avatar3.png",)"
                    R"("createTime":"2026-03-18T09:30:00+08:00","payid":2,"payType":2})")
                            .arg(id)
                            .arg(ground + 1)
                            .arg(slot * 1800)
                            .arg((slot + 2) * 1800)
                            .arg(fixed)
                            .arg(status)
                            .arg(id % 2)
                            .arg(id, 8, 10, QLatin1Char('0'))
                            .arg(id % 700 + 1)
                            .toUtf8();
                ++id;
            }
        }
        text += "]}}";
        return text;
    }();
    return reply;
}

// The rows, columns and prices, which come with the project and its grounds,
// not with the day: half of the grounds priced by one template, half by
// another, three periods each.
BookingGrid preparedGrid()
{
    QByteArray grounds = "[";
    QStringList first;
    QStringList second;
    for (int ground = 1; ground <= kGrounds; ++ground) {
        if (ground > 1)
            grounds += ',';
        grounds += QStringLiteral(R"({"id":%1,"groundName":"%1号场"})").arg(ground).toUtf8();
        (ground % 2 ? first : second).append(QString::number(ground));
    }
    grounds += ']';
    const QByteArray templates = QStringLiteral(
        R"([{"grounds":"%1","items":[{"startTime":0,"endTime":12,"standardPrice":50},)"
        R"({"startTime":12,"endTime":18,"standardPrice":80},{"startTime":18,"endTime":24,"standardPrice":100}]},)"
        R"({"grounds":"%2","items":[{"startTime":0,"endTime":12,"standardPrice":60},)"
        R"({"startTime":12,"endTime":18,"standardPrice":90},{"startTime":18,"endTime":24,"standardPrice":"120"}]}])")
                                     .arg(first.join(u','), second.join(u','))
                                     .toUtf8();
    QList<GroundRow> rows;
    for (const Json &ground : *JsonUtils::parse(grounds))
        rows.append(*GroundRow::fromJson(ground));
    QList<TemplateEntry> entries;
    for (const JsonView entry : static_cast<const JsonView &>(*JsonUtils::parse(templates)))
        entries.append(TemplateEntry::fromJson(entry));
    BookingGrid grid;
    grid.setLayout(rows, SlotRules::buildTimeSlots(0, 23.5 * 3600, 30));
    grid.setPrices(entries, 30);
    if (grid.rowCount() != kGrounds || grid.columnCount() != 48)
        qFatal("the grid is not 200 by 48");
    return grid;
}

// Everything a view shows of every cell, folded into one number so that
// none of it is left out.
qint64 readEveryCell(const BookingGrid &grid, const CellMoment &moment)
{
    qint64 sum = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            const CellInfo cell = grid.cell(row, column, moment);
            sum += statusColor(cell.status).rgba() + statusColor(cell.shown).rgba() + cell.label.size()
                + cell.price.size() + (cell.selected ? 1 : 0) + (cell.tappable ? 2 : 0);
        }
    }
    return sum;
}

// Noon of the shown day: the morning's free slots have passed.
CellMoment noon()
{
    return CellMoment::at(kDate, QDateTime(QDate(2026, 3, 18), QTime(12, 0)));
}

// The reference: simdjson's own DOM parse of the same bytes, into a parser and
// a padded copy of the text that are both reused, as its fastest use is.
void BM_SimdjsonDomParse(benchmark::State &state)
{
    const QByteArray &reply = dayReply();
    const simdjson::padded_string padded(reply.constData(), size_t(reply.size()));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS)
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What the booking page does when the day's answer arrives and the grid is
// drawn: the reply read, its locks and orders laid out on the grid, and every
// cell read.
void BM_DayFromBytes(benchmark::State &state)
{
    const QByteArray &reply = dayReply();
    BookingGrid grid = preparedGrid();
    const CellMoment moment = noon();
    for (auto _ : state) {
        {
            const std::optional<Json> json = JsonUtils::parse(reply);
            const std::optional<BaseEntity> entity = BaseEntity::fromJson(*json);
            const std::optional<DayBookings> day = DayBookings::fromJson(*successObject(entity));
            if (!day || day->orders.size() != kGrounds * kOrdersPerGround || day->occupys.size() != kLocks)
                state.SkipWithError("records lost");
            grid.setBookings(day->occupys, day->orders);
        }
        benchmark::DoNotOptimize(readEveryCell(grid, moment));
        // The grid lives on until the next day; its release is not the
        // arrival's cost.
        state.PauseTiming();
        grid.setBookings({}, {});
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_DayFromBytes)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every cell read again, the day's data already laid out (a repaint).
void BM_ReadEveryCell(benchmark::State &state)
{
    BookingGrid grid = preparedGrid();
    const std::optional<DayBookings> day = DayBookings::fromJson(*JsonUtils::parse(dayReply())->find("info"));
    grid.setBookings(day->occupys, day->orders);
    const CellMoment moment = noon();
    for (auto _ : state)
        benchmark::DoNotOptimize(readEveryCell(grid, moment));
}
BENCHMARK(BM_ReadEveryCell)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A click on a booked cell and then on a free one, as the controller handles
// them: the selection rules (the booked one selects every slot of its order),
// the new selection laid on the grid, and the cells whose badge it changed
// read again.
void BM_CellClick(benchmark::State &state)
{
    BookingGrid grid = preparedGrid();
    const std::optional<DayBookings> day = DayBookings::fromJson(*JsonUtils::parse(dayReply())->find("info"));
    grid.setBookings(day->occupys, day->orders);
    const QList<TimeSlot> slots = SlotRules::buildTimeSlots(0, 23.5 * 3600, 30);
    const CellMoment moment = noon();
    QList<SelectionItem> selection;
    const auto click = [&](int row, int column) {
        const CellInfo cell = grid.cell(row, column, moment);
        SelectionClick clicked {kDate, slots.at(column).time, QString::number(row + 1),
            QStringLiteral("%1号场").arg(row + 1), cell.price,
            cell.shown == CellStatus::Free ? SlotKind::Free
                                           : (cell.shown == CellStatus::Locked ? SlotKind::Locked : SlotKind::Booked),
            cell.order < 0 ? std::nullopt : std::optional<OrderRecord>(grid.orders().at(cell.order))};
        const SelectionOutcome outcome
            = SelectionRules::checkAddSelGrounds(selection, clicked, 30, grid.orders(), slots);
        if (outcome.selection)
            selection = *outcome.selection;
        qint64 sum = 0;
        for (const GridCell &changed : grid.setSelection(selection))
            sum += grid.cell(changed.row, changed.column, moment).selected ? 1 : 0;
        return sum;
    };
    // Ground 101 is booked from 08:30 to 09:30 (slots 17 and 18); 13:30
    // (slot 27) is free.
    for (auto _ : state) {
        benchmark::DoNotOptimize(click(100, 18));
        benchmark::DoNotOptimize(click(100, 27));
    }
    if (selection.size() != 1)
        state.SkipWithError("the clicks did not select");
}
BENCHMARK(BM_CellClick)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (!initializeInterleaved(argc, argv))
        return 1;
    std::printf("Day: %d grounds x 48 slots, %d orders, %d locks, %lld bytes\n", kGrounds, kGrounds * kOrdersPerGround,
        kLocks, qlonglong(dayReply().size()));
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto day = reporter.medians.find("BM_DayFromBytes"); // ms
    const auto clicks = reporter.medians.find("BM_CellClick"); // us
    if (day != reporter.medians.end() && clicks != reporter.medians.end()) {
        std::printf("Day from bytes: %.2f ms (aim: under 4.17 ms, a quarter of a 60 Hz frame)\n", day->second);
        std::printf("Two clicks: %.1f us, %.2f%% of the day from bytes\n", clicks->second,
            clicks->second / (day->second * 1000) * 100);
    }
    if (const double ratio = reporter.ratio("BM_DayFromBytes", "BM_SimdjsonDomParse"); ratio > 0)
        std::printf("Day from bytes / simdjson DOM parse: %.2fx (aim: within 4x)\n", ratio);
    benchmark::Shutdown();
    return 0;
}
