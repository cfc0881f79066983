#pragma once

#include "api/form_data.h"
#include "pages/primary/booking/day_records_logic.h"
#include "pages/primary/booking/selection_logic.h"
#include "pages/primary/booking/slot_logic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The requests and texts of the operations on a selection: locking and
// unlocking, extending, checking out and cancelling a booking.
namespace OperationRules {

inline const QString kSlotsUnfit = QStringLiteral("可预约时段不符合要求");
inline const QString kEnterFee = QStringLiteral("请输入预订费用");

// One "start-end" pair per slot start ("HH:mm"), joined by ",": whole seconds
// since midnight, the end `slotDuration` minutes later, wrapped at midnight
// (the 23:00 hour reads "82800-0").
QString timeList(const QStringList &times, int slotDuration);

// The body of both lock paths.
FormData lockBody(const QString &groundId, const QString &date, const QString &status, const QString &projectId,
    const QString &times);

// Locking or unlocking the selection: its first item's ground and every
// item's slot, in selection order; nothing for an empty selection.
std::optional<FormData> selectionLockBody(const QList<SelectionItem> &selection, const QString &date,
    const QString &status, const QString &projectId, int slotDuration);

// A whole ground: every column, whatever stands on it; nothing without columns.
std::optional<FormData> groundLockBody(const QString &groundId, const QList<TimeSlot> &columns, const QString &date,
    const QString &status, const QString &projectId, int slotDuration);

// A text of an order as a request or a form gets it: "" for one the service
// left out or sent as JSON null, never the text "null".
inline QString orderText(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// The starts of the `count` slots after the one starting at `lastTime`; nothing
// when one of them would pass midnight into the start of the same day.
std::optional<QStringList> extensionTimes(const QString &lastTime, int count, int slotDuration);

// The slots an extension adds on the last item's ground, as selection items
// priced by `priceOf` (a slot's price text).
template<class PriceOf>
QList<SelectionItem> extensionSlots(
    const SelectionItem &last, const QStringList &times, const QString &date, PriceOf priceOf)
{
    QList<SelectionItem> slots;
    for (const QString &time : times) {
        SelectionItem item;
        item.date = date;
        item.time = time;
        item.ground = last.ground;
        item.groundName = last.groundName;
        item.price = priceOf(last.ground, time);
        item.kind = SlotKind::Free;
        slots.append(item);
    }
    return slots;
}

// The sum of the slots' prices with two decimals; a slot without a price ("￥"
// alone) counts 0.
QString calculatePriceNew(const QList<SelectionItem> &slots);

// The single booking that extends `order` by `slots` (status "3").
FormData extensionBody(const OrderRecord &order, const QString &groundId, const QString &projectId, const QString &date,
    const QList<SelectionItem> &slots, int slotDuration);

FormData checkoutBody(const OrderRecord &order, const QString &consume, const QString &remark);
FormData cancelBody(const OrderRecord &order);

// What the checkout dialog shows of an order: the unit after the fee ("元"
// for a walk-in, the card's unit otherwise) and the card's balance with its
// unit (two decimals in yuan, the balance as sent otherwise).
bool isWalkIn(const OrderRecord &order);
QString checkoutUnit(const OrderRecord &order);
QString balanceText(const OrderRecord &order);

} // namespace OperationRules
