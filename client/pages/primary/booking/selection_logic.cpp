/*
 * Turns a click on the booking grid into a new selection, order card and warning, and sums a
 * selection's prices. checkAddSelGrounds chooses the case from the last item's ground and kind and
 * from the click's kind. The helpers fresh, startOver and selectOrder build outcomes that replace
 * the whole selection. Only the fields set in the returned SelectionOutcome are meant to change
 * the caller's state, so an outcome left empty leaves everything as it was.
 */
#include "pages/primary/booking/selection_logic.h"

#include "common/time_utils.h"
#include "pages/primary/booking/project_logic.h"

#include <algorithm>

namespace SelectionRules {

namespace {

SelectionItem itemOf(const SelectionClick &click, SlotKind kind)
{
    // info stays empty here; only selectOrder's items carry the order record.
    return SelectionItem {click.date, click.time, click.groundId, click.groundName, click.price, kind, std::nullopt};
}

// The clicked cell alone, the order card hidden.
void startOver(SelectionOutcome &outcome, const SelectionClick &click, SlotKind kind)
{
    outcome.selection = QList<SelectionItem> {itemOf(click, kind)};
    // A default OrderCard has visible false, so starting over hides the card.
    outcome.card = OrderCard {};
}

// Every slot of the clicked order, each with the clicked slot's price, and
// the order on the card.
void selectOrder(SelectionOutcome &outcome, const SelectionClick &click, const QList<OrderRecord> &orders,
    const QList<TimeSlot> &slots)
{
    // A booked click with no order record leaves the outcome empty, and nothing changes.
    if (!click.order)
        return;
    const OrderRecord &covering = *click.order;
    QList<SelectionItem> items;
    // Every record with the clicked order's id adds the day's slots it covers, in slot order, each
    // with the clicked cell's date, ground and price.
    for (const OrderRecord &order : orders) {
        if (order.orderId != covering.orderId)
            continue;
        for (const TimeSlot &slot : slots) {
            if (order.covers(double(slot.seconds))) {
                items.append(SelectionItem {
                    click.date, slot.time, click.groundId, click.groundName, click.price, SlotKind::Booked, covering});
            }
        }
    }
    outcome.selection = items;
    // A statusId of 2 reads as paid; any other value reads as unpaid.
    outcome.card = OrderCard {true, covering.realName, covering.mobile(),
        covering.statusId == 2 ? QStringLiteral("已支付") : QStringLiteral("未支付")};
}

// A click of `kind` where the selection holds nothing to add it to.
void fresh(SelectionOutcome &outcome, const SelectionClick &click, const QList<OrderRecord> &orders,
    const QList<TimeSlot> &slots)
{
    if (click.kind == SlotKind::Booked)
        selectOrder(outcome, click, orders, slots);
    else
        startOver(outcome, click, click.kind);
}

} // namespace

SelectionOutcome checkAddSelGrounds(const QList<SelectionItem> &selection, const SelectionClick &click,
    int slotDuration, const QList<OrderRecord> &orders, const QList<TimeSlot> &slots)
{
    SelectionOutcome outcome;
    // An empty selection, or a click on another ground, always starts over.
    if (selection.isEmpty() || selection.last().ground != click.groundId) {
        fresh(outcome, click, orders, slots);
        return outcome;
    }
    const SelectionItem &first = selection.first();
    const SelectionItem &last = selection.last();

    // A locked or booked selection grows only by a locked click on a locked run; every other click
    // starts over.
    if (last.kind != SlotKind::Free) {
        if (click.kind == SlotKind::Locked && last.kind == SlotKind::Locked) {
            // Locked slots are collected in click order, the same one again too.
            QList<SelectionItem> items = selection;
            items.append(itemOf(click, SlotKind::Locked));
            outcome.selection = items;
            outcome.card = OrderCard {};
        } else {
            fresh(outcome, click, orders, slots);
        }
        return outcome;
    }

    // A run of free slots on the clicked ground.
    if (click.kind != SlotKind::Free) {
        fresh(outcome, click, orders, slots);
        return outcome;
    }
    // A click on either end drops every item with that time. A one-item run clicked on itself
    // becomes empty. The card is left as it was.
    if (click.time == first.time || click.time == last.time) {
        QList<SelectionItem> items = selection;
        items.removeIf([&](const SelectionItem &item) { return item.time == click.time; });
        outcome.selection = items;
        return outcome;
    }
    if (std::any_of(
            selection.cbegin(), selection.cend(), [&](const SelectionItem &i) { return i.time == click.time; })) {
        // A click inside the run warns and keeps the selection.
        outcome.warning = kCancelFromEnds;
        return outcome;
    }
    const qint64 length = SlotRules::slotLengthSeconds(slotDuration);
    // Durations other than 30 or 60 give length 0; the click then changes nothing and gives no
    // warning.
    if (length == 0)
        return outcome;
    const qint64 clicked = getTimeSecs(click.time);
    QList<SelectionItem> items = selection;
    // With 30-minute slots and a run of 10:00 to 11:00, a click at 09:30 is prepended and one at
    // 11:30 is appended. A click at 12:00 is 3600 seconds after the run's last slot, so it gets
    // the adjacency warning.
    if (getTimeSecs(first.time) - clicked == length)
        items.prepend(itemOf(click, SlotKind::Free));
    else if (clicked - getTimeSecs(last.time) == length)
        items.append(itemOf(click, SlotKind::Free));
    else {
        outcome.warning = kChooseAdjacent;
        return outcome;
    }
    outcome.selection = items;
    return outcome;
}

Money total(const QList<SelectionItem> &items)
{
    Money sum;
    for (const SelectionItem &item : items)
        sum += PriceRules::priceAmount(item.price).value_or(Money());
    return sum;
}

QString calculatePrice(const QList<SelectionItem> &items)
{
    return total(items).toString();
}

} // namespace SelectionRules
