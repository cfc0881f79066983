#pragma once

#include "common/money.h"
#include "pages/primary/booking/day_records_logic.h"
#include "pages/primary/booking/slot_logic.h"

#include <QList>
#include <QString>

#include <optional>

// The three kinds of cell a selection holds, one kind at a time.
enum class SlotKind : quint8 { Free, Locked, Booked };

// One cell chosen on the grid.
struct SelectionItem {
    QString date; // the shown day when the item was added
    QString time; // the slot's start, "HH:mm"
    QString ground; // the ground's id
    QString groundName;
    QString price; // "￥" and the slot's price, or "￥" alone
    SlotKind kind = SlotKind::Free;
    // Booked items: the order record of the clicked cell.
    std::optional<OrderRecord> info;

    int isAvailable() const { return kind == SlotKind::Free ? 1 : 0; }
    int isOrdered() const { return kind == SlotKind::Booked ? 1 : 0; }
    int locked() const { return kind == SlotKind::Locked ? 1 : 0; }
};

// The order card of the control row.
struct OrderCard {
    bool visible = false;
    QString name;
    QString mobile;
    QString status; // "已支付" or "未支付"
};

// A click on a tappable cell, as the selection rules see it.
struct SelectionClick {
    QString date; // the shown day
    QString time; // the slot's "HH:mm"
    QString groundId;
    QString groundName;
    QString price; // the slot's price text
    // Free, locked or booked, as the cell's shown status says.
    SlotKind kind = SlotKind::Free;
    // The order covering the cell (the last one), for a booked cell.
    std::optional<OrderRecord> order;
};

// What a click does. Fields left empty change nothing.
struct SelectionOutcome {
    std::optional<QList<SelectionItem>> selection;
    std::optional<OrderCard> card;
    QString warning;
};

namespace SelectionRules {

inline const QString kCancelFromEnds = QStringLiteral("请从首尾开始取消");
inline const QString kChooseAdjacent = QStringLiteral("请选择相邻的时段");

// The rule that turns a click into the new selection and order card: free
// slots of one ground in an unbroken run (a click next to either end extends
// it, a click on either end takes that end off), locked slots of one ground in
// click order, or every slot of one booked order; a click of another kind or
// on another ground starts over. `orders` and `slots` are the shown day's, for
// the slots of a clicked order.
SelectionOutcome checkAddSelGrounds(const QList<SelectionItem> &selection, const SelectionClick &click,
    int slotDuration, const QList<OrderRecord> &orders, const QList<TimeSlot> &slots);

// The sum of the items' prices; an item without a price ("￥" alone) counts
// as 0.
Money total(const QList<SelectionItem> &items);
// The same with two decimals.
QString calculatePrice(const QList<SelectionItem> &items);

} // namespace SelectionRules
