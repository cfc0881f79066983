/*
 * Drives SelectionRules::checkAddSelGrounds from short texts such as "free A 10:00". itemOf and
 * clickOf turn these texts into the current selection and the click, and textsOf turns the
 * returned selection back into texts for comparison. A booked cell's order comes from laying the
 * fixed day onto a BookingGrid, so the rules get the same order the grid would find. Each row also
 * states the expected card state and warning. A second table checks that clicking an order fills
 * every item and the card from that order.
 */
#include "common/json.h"
#include "pages/primary/booking/booking_grid_logic.h"
#include "pages/primary/booking/selection_logic.h"

#include <QTest>

// The selection rules of the booking grid, row by row of their decision
// table: what a click on a free, locked or booked cell does to the selection
// and to the order card.

namespace {

const QString kDate = QStringLiteral("2026-03-18");
// Every item and click gets this price; the order test overrides it on the click to show where
// item prices come from.
const QString kPrice = QStringLiteral("￥25.00");

// Ground A (id "1") holds order 1 from 09:00 to 11:00 (paid) and order 3 from
// 12:00 to 13:00 (extension unpaid); ground B (id "2") order 2 from 14:00 to
// 15:00 (unpaid).
const QByteArray kDay = R"({"occupys":[],"orders":[
    {"orderId":1,"groundId":1,"startTime":32400,"endTime":39600,"statusId":2,"customerType":1,"realName":"王五","mobile":"13900000001"},
    {"orderId":2,"groundId":2,"startTime":50400,"endTime":54000,"statusId":1,"customerType":0,"realName":"赵六","mobile":"13900000002"},
    {"orderId":3,"groundId":1,"startTime":43200,"endTime":46800,"statusId":3,"customerType":1,"realName":"钱七","mobile":"13900000003"}]})";

DayBookings theDay()
{
    // Rebuilt on each call, so no row shares day or order state with another.
    return *DayBookings::fromJson(*JsonUtils::parse(kDay));
}

QString idOf(const QString &ground)
{
    // Any ground name other than A maps to id 2; the day only has grounds 1 and 2.
    return ground == QLatin1String("A") ? QStringLiteral("1") : QStringLiteral("2");
}

SlotKind kindOf(const QString &word)
{
    if (word == QLatin1String("locked"))
        return SlotKind::Locked;
    if (word == QLatin1String("booked"))
        return SlotKind::Booked;
    // Any other word, "free" included, gives a Free slot.
    return SlotKind::Free;
}

QString wordOf(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Locked:
        return QStringLiteral("locked");
    case SlotKind::Booked:
        return QStringLiteral("booked");
    case SlotKind::Free:
        break;
    }
    // Free breaks out of the switch to reach this return, so every SlotKind is handled without a
    // default label.
    return QStringLiteral("free");
}

// The order covering a ground's slot, as the grid finds it.
std::optional<OrderRecord> coveringOrder(const QString &ground, const QString &time)
{
    const DayBookings day = theDay();
    BookingGrid grid;
    QList<GroundRow> grounds;
    for (const QByteArray ground : {R"({"id":1,"groundName":"A"})", R"({"id":2,"groundName":"B"})"})
        grounds.append(*GroundRow::fromJson(*JsonUtils::parse(ground)));
    // Half-hour columns over the whole day, 0 to 86400 seconds, so any time a row names has a
    // column whatever duration the rules under test use.
    grid.setLayout(grounds, SlotRules::buildTimeSlots(0, 86400, 30));
    grid.setBookings(day.occupys, day.orders);
    const int order = grid.coveringOrder(grid.rowOf(idOf(ground)), grid.columnOf(time));
    // A negative index means no order covers the cell; otherwise it indexes grid.orders().
    if (order < 0)
        return std::nullopt;
    return grid.orders().at(order);
}

// "free A 10:00": a kind, a ground (A or B) and a time.
SelectionItem itemOf(const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '));
    SelectionItem item {kDate, words.at(2), idOf(words.at(1)), words.at(1), kPrice, kindOf(words.at(0)), std::nullopt};
    if (item.kind == SlotKind::Booked)
        item.info = coveringOrder(words.at(1), words.at(2));
    return item;
}

SelectionClick clickOf(const QString &text)
{
    const SelectionItem item = itemOf(text);
    // The click carries the same fields as the item, so a click text and a selection text describe
    // a cell the same way.
    return SelectionClick {kDate, item.time, item.ground, item.groundName, kPrice, item.kind, item.info};
}

QStringList textsOf(const QList<SelectionItem> &items)
{
    QStringList texts;
    for (const SelectionItem &item : items)
        texts.append(wordOf(item.kind) + u' ' + item.groundName + u' ' + item.time);
    return texts;
}

// Sentinel for "after": the rules must return no selection at all, which decisionTable checks
// separately instead of comparing texts.
const QStringList kUnchanged = {QStringLiteral("unchanged")};
// Order 1 runs 09:00 to 11:00; the end is not a slot, so four half-hour slots.
const QStringList kOrder1 = {"booked A 09:00", "booked A 09:30", "booked A 10:00", "booked A 10:30"};

} // namespace

class TestBookingSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decisionTable_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("warning");

        // Three contiguous half-hour slots on ground A, the selection many rows start from.
        const QStringList run = {"free A 10:00", "free A 10:30", "free A 11:00"};
        // Empty: no warning expected.
        const QString none;
        QTest::addRow("1 empty, free") << 30 << QStringList {} << "free A 10:00" << QStringList {"free A 10:00"}
                                       << "hidden" << none;
        QTest::addRow("2 empty, locked") << 30 << QStringList {} << "locked A 10:00" << QStringList {"locked A 10:00"}
                                         << "hidden" << none;
        QTest::addRow("3 empty, booked: the whole order")
            << 30 << QStringList {} << "booked A 09:30" << kOrder1 << "shown" << none;
        QTest::addRow("4 another ground, free")
            << 30 << run << "free B 10:00" << QStringList {"free B 10:00"} << "hidden" << none;
        QTest::addRow("5 another ground, locked") << 30 << QStringList {"locked A 10:00"} << "locked B 10:00"
                                                  << QStringList {"locked B 10:00"} << "hidden" << none;
        // A booked click drops the locked selection and takes every slot of order 2, 14:00 to
        // 15:00.
        QTest::addRow("6 another ground, booked")
            << 30 << QStringList {"locked A 16:00"} << "booked B 14:30"
            << QStringList {"booked B 14:00", "booked B 14:30"} << "shown" << none;
        // Removing an end keeps the rest contiguous, and the card is left as it is.
        QTest::addRow("7 the first of a run")
            << 30 << run << "free A 10:00" << QStringList {"free A 10:30", "free A 11:00"} << "unchanged" << none;
        QTest::addRow("8 the last of a run")
            << 30 << run << "free A 11:00" << QStringList {"free A 10:00", "free A 10:30"} << "unchanged" << none;
        QTest::addRow("7 the only one") << 30 << QStringList {"free A 10:00"} << "free A 10:00" << QStringList {}
                                        << "unchanged" << none;
        // Removing 10:30 would split 10:00 and 11:00, so nothing changes and the warning asks to
        // cancel from the ends.
        QTest::addRow("9 inside a run") << 30 << run << "free A 10:30" << kUnchanged << "unchanged"
                                        << SelectionRules::kCancelFromEnds;
        // With 10:00 and 10:30 selected, 09:30 is the slot just before the run and joins it.
        QTest::addRow("10 half hours: before the run")
            << 30 << run.mid(0, 2) << "free A 09:30" << QStringList {"free A 09:30", "free A 10:00", "free A 10:30"}
            << "unchanged" << none;
        QTest::addRow("11 half hours: after the run")
            << 30 << run.mid(0, 2) << "free A 11:00" << run << "unchanged" << none;
        // 11:30 would leave 11:00 empty between it and the run, so the click is refused.
        QTest::addRow("12 half hours: apart from the run")
            << 30 << run.mid(0, 2) << "free A 11:30" << kUnchanged << "unchanged" << SelectionRules::kChooseAdjacent;
        // With hour slots, adjacent means one hour away.
        QTest::addRow("10 hours: before one") << 60 << QStringList {"free A 10:00"} << "free A 09:00"
                                              << QStringList {"free A 09:00", "free A 10:00"} << "unchanged" << none;
        QTest::addRow("11 hours: after one") << 60 << QStringList {"free A 10:00"} << "free A 11:00"
                                             << QStringList {"free A 10:00", "free A 11:00"} << "unchanged" << none;
        QTest::addRow("12 hours: two hours on") << 60 << QStringList {"free A 10:00"} << "free A 12:00" << kUnchanged
                                                << "unchanged" << SelectionRules::kChooseAdjacent;
        // 10:30 is not the next or previous hour slot of 10:00, so it is refused like a distant
        // slot.
        QTest::addRow("12 hours: a half hour on") << 60 << QStringList {"free A 10:00"} << "free A 10:30" << kUnchanged
                                                  << "unchanged" << SelectionRules::kChooseAdjacent;
        // With 45-minute slots the click changes nothing, yet no warning is expected.
        QTest::addRow("13 another slot length")
            << 45 << QStringList {"free A 10:00"} << "free A 10:30" << kUnchanged << "unchanged" << none;
        QTest::addRow("13 another slot length, taken off")
            << 45 << QStringList {"free A 10:00"} << "free A 10:00" << QStringList {} << "unchanged" << none;
        QTest::addRow("14 free run, locked")
            << 30 << run << "locked A 16:00" << QStringList {"locked A 16:00"} << "hidden" << none;
        QTest::addRow("15 free run, booked")
            << 30 << run << "booked A 12:30" << QStringList {"booked A 12:00", "booked A 12:30"} << "shown" << none;
        QTest::addRow("16 locked, free") << 30 << QStringList {"locked A 16:00"} << "free A 17:00"
                                         << QStringList {"free A 17:00"} << "hidden" << none;
        QTest::addRow("16 booked, free") << 30 << kOrder1 << "free A 11:00" << QStringList {"free A 11:00"} << "hidden"
                                         << none;
        QTest::addRow("17 locked, locked anywhere")
            << 30 << QStringList {"locked A 16:00"} << "locked A 20:00"
            << QStringList {"locked A 16:00", "locked A 20:00"} << "hidden" << none;
        // A second click on the same locked cell adds it again; the expected list holds it twice.
        QTest::addRow("17 locked, the same again")
            << 30 << QStringList {"locked A 16:00"} << "locked A 16:00"
            << QStringList {"locked A 16:00", "locked A 16:00"} << "hidden" << none;
        QTest::addRow("18 booked, locked")
            << 30 << kOrder1 << "locked A 16:00" << QStringList {"locked A 16:00"} << "hidden" << none;
        QTest::addRow("19 booked, the same order again")
            << 30 << kOrder1 << "booked A 10:30" << kOrder1 << "shown" << none;
        // A booked click replaces a locked selection; order 3 covers 12:00 to 13:00.
        QTest::addRow("19 locked, booked") << 30 << QStringList {"locked A 16:00"} << "booked A 12:00"
                                           << QStringList {"booked A 12:00", "booked A 12:30"} << "shown" << none;
        // Hour slots from 08:00: order 1 covers the 09:00 and 10:00 slots only.
        QTest::addRow("hour slots of an order") << 60 << QStringList {} << "booked A 10:00"
                                                << QStringList {"booked A 09:00", "booked A 10:00"} << "shown" << none;
    }

    void decisionTable()
    {
        QFETCH(int, duration);
        QFETCH(QStringList, before);
        QFETCH(QString, click);
        QFETCH(QStringList, after);
        QFETCH(QString, card);
        QFETCH(QString, warning);
        QList<SelectionItem> selection;
        for (const QString &text : before)
            selection.append(itemOf(text));
        const DayBookings day = theDay();
        const SelectionOutcome outcome = SelectionRules::checkAddSelGrounds(
            selection, clickOf(click), duration, day.orders, SlotRules::buildTimeSlots(8 * 3600, 22 * 3600, duration));
        if (after == kUnchanged)
            QVERIFY(!outcome.selection);
        else
            QCOMPARE(textsOf(outcome.selection.value_or(QList<SelectionItem> {{}})), after);
        // No card means the card is left unchanged; otherwise its visible flag reads as shown or
        // hidden.
        QCOMPARE(outcome.card ? (outcome.card->visible ? QStringLiteral("shown") : QStringLiteral("hidden"))
                              : QStringLiteral("unchanged"),
            card);
        QCOMPARE(outcome.warning, warning);
    }

    // The order path: every slot of the order, each item with the clicked
    // slot's price and the order, and the order on the card.
    void anOrderFillsTheSelectionAndTheCard_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addRow("paid") << "booked A 10:00"
                              << "王五"
                              << "已支付";
        QTest::addRow("unpaid") << "booked B 14:00"
                                << "赵六"
                                << "未支付";
        // Order 3's status (extension unpaid) is expected to show the same unpaid text as order 2.
        QTest::addRow("extension unpaid") << "booked A 12:30"
                                          << "钱七"
                                          << "未支付";
    }

    void anOrderFillsTheSelectionAndTheCard()
    {
        QFETCH(QString, click);
        QFETCH(QString, name);
        QFETCH(QString, status);
        const DayBookings day = theDay();
        SelectionClick clicked = clickOf(click);
        // A price unlike kPrice shows that each item takes the clicked slot's price, not a fixed
        // one.
        clicked.price = QStringLiteral("￥40.00");
        const SelectionOutcome outcome = SelectionRules::checkAddSelGrounds(
            {}, clicked, 30, day.orders, SlotRules::buildTimeSlots(8 * 3600, 22 * 3600, 30));
        QVERIFY(outcome.card && outcome.card->visible);
        QCOMPARE(outcome.card->name, name);
        QCOMPARE(outcome.card->status, status);
        // The card's mobile is compared with the order carried by the click, the one the grid
        // found under the cell.
        QCOMPARE(outcome.card->mobile, clicked.order->mobile());
        QVERIFY(outcome.selection && !outcome.selection->isEmpty());
        for (const SelectionItem &item : *outcome.selection) {
            QCOMPARE(item.price, QStringLiteral("￥40.00"));
            QCOMPARE(item.isOrdered(), 1);
            // Summed as integers: a booked item must be neither available nor locked.
            QCOMPARE(item.isAvailable() + item.locked(), 0);
            QCOMPARE(item.info->orderId, clicked.order->orderId);
            QCOMPARE(item.date, kDate);
        }
    }
};

// Runs without a QApplication, since nothing here needs an event loop or widgets.
QTEST_APPLESS_MAIN(TestBookingSelection)
#include "test_booking_selection.moc"
