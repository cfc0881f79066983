/*
 * Builds the form bodies the booking operations send and the texts the checkout dialog shows. Slot
 * starts ("HH:mm") become "start-end" pairs of seconds since midnight through timeList, which both
 * lock bodies share through lockBody. For an extension, extensionTimes works out the following
 * starts and refuses any that reach midnight, and extensionBody sends the run from the first
 * slot's start to the last slot's end with the summed price. Order fields go through orderText, so
 * a missing one is sent as "".
 */
#include "pages/primary/booking/booking_operations_logic.h"

#include "common/time_utils.h"
#include "model/record_reader.h"

namespace OperationRules {

QString timeList(const QStringList &times, int slotDuration)
{
    QStringList pairs;
    pairs.reserve(times.size());
    for (const QString &time : times) {
        // The end is the start moved by `slotDuration` minutes, so "10:00" with 60 gives
        // "36000-39600".
        pairs.append(getSecondsFromTimeString(time) + QLatin1Char('-')
            + getSecondsFromTimeString(calculateTime(time, slotDuration)));
    }
    // For example, ["10:00","11:00"] with 60 gives "36000-39600,39600-43200".
    return pairs.join(QLatin1Char(','));
}

FormData lockBody(
    const QString &groundId, const QString &date, const QString &status, const QString &projectId, const QString &times)
{
    return {
        {QStringLiteral("groundId"), groundId},
        {QStringLiteral("date"), date},
        {QStringLiteral("statusId"), status},
        {QStringLiteral("projectId"), projectId},
        {QStringLiteral("times"), times},
    };
}

std::optional<FormData> selectionLockBody(const QList<SelectionItem> &selection, const QString &date,
    const QString &status, const QString &projectId, int slotDuration)
{
    if (selection.isEmpty())
        return std::nullopt;
    QStringList times;
    for (const SelectionItem &item : selection)
        times.append(item.time);
    // Every item's time is sent under the first item's ground, in selection order.
    return lockBody(selection.first().ground, date, status, projectId, timeList(times, slotDuration));
}

std::optional<FormData> groundLockBody(const QString &groundId, const QList<TimeSlot> &columns, const QString &date,
    const QString &status, const QString &projectId, int slotDuration)
{
    if (columns.isEmpty())
        return std::nullopt;
    QStringList times;
    for (const TimeSlot &column : columns)
        times.append(column.time);
    return lockBody(groundId, date, status, projectId, timeList(times, slotDuration));
}

std::optional<QStringList> extensionTimes(const QString &lastTime, int count, int slotDuration)
{
    const qint64 last = getTimeSecs(lastTime);
    QStringList times;
    for (int i = 1; i <= count; ++i) {
        // The check runs before each append, so one slot at or past midnight rejects the whole
        // list. For example, last "22:00" (79200) with count 2 and 60 minutes gives 82800 for i=1,
        // then 86400 for i=2, which returns nothing. A start of exactly 86400 counts as passing
        // midnight.
        if (last + qint64(i) * slotDuration * 60 >= 86400)
            return std::nullopt;
        times.append(calculateTime(lastTime, qint64(i) * slotDuration));
    }
    return times;
}

QString calculatePriceNew(const QList<SelectionItem> &slots)
{
    return SelectionRules::calculatePrice(slots);
}

FormData extensionBody(const OrderRecord &order, const QString &groundId, const QString &projectId, const QString &date,
    const QList<SelectionItem> &slots, int slotDuration)
{
    // An empty `slots` sends "" converted by getSecondsFromTimeString for both ends. Otherwise the
    // run goes from the first slot's start to the last slot's end. For example, 11:00 and 12:00 at
    // 60 minutes give startTime 39600 and endTime 46800.
    const QString first = slots.isEmpty() ? QString() : slots.first().time;
    const QString last = slots.isEmpty() ? QString() : slots.last().time;
    // The price is sent as standardPrice, the summed slot prices, while realPrice and remark go
    // empty. The customer, card and contact fields are copied from the extended order.
    return {
        {QStringLiteral("groundId"), groundId},
        {QStringLiteral("customerType"), orderText(order.sent.customerType())},
        {QStringLiteral("customerId"), orderText(order.sent.customerId())},
        {QStringLiteral("cardId"), orderText(order.sent.cardId())},
        {QStringLiteral("projectid"), projectId},
        {QStringLiteral("date"), date},
        {QStringLiteral("startTime"), getSecondsFromTimeString(first)},
        {QStringLiteral("endTime"), getSecondsFromTimeString(calculateTime(last, slotDuration))},
        {QStringLiteral("payId"), orderText(order.sent.payType())},
        {QStringLiteral("standardPrice"), calculatePriceNew(slots)},
        {QStringLiteral("realPrice"), ""},
        {QStringLiteral("statusId"), "3"},
        {QStringLiteral("name"), orderText(order.sent.realName())},
        {QStringLiteral("mobile"), orderText(order.sent.mobile())},
        {QStringLiteral("fixedBooking"), "0"},
        {QStringLiteral("cardTypeId"), orderText(order.sent.cardTypeId())},
        {QStringLiteral("remark"), ""},
        {QStringLiteral("count"), int(slots.size())},
        {QStringLiteral("duration"), slotDuration},
    };
}

FormData checkoutBody(const OrderRecord &order, const QString &consume, const QString &remark)
{
    // Here the pay id comes from the order's payid field; extensionBody instead sends payType as
    // payId.
    return {
        {QStringLiteral("orderId"), orderText(order.sent.orderId())},
        {QStringLiteral("payId"), orderText(order.sent.payid())},
        {QStringLiteral("consume"), consume},
        {QStringLiteral("newRemark"), remark},
    };
}

FormData cancelBody(const OrderRecord &order)
{
    return {
        {QStringLiteral("orderId"), orderText(order.sent.orderId())},
        {QStringLiteral("payId"), orderText(order.sent.payid())},
    };
}

bool isWalkIn(const OrderRecord &order)
{
    // The numeric customerType alone decides; 0 is a walk-in.
    return order.customerType == 0;
}

QString checkoutUnit(const OrderRecord &order)
{
    return isWalkIn(order) ? RecordRules::kYuan : orderText(order.sent.unit());
}

QString balanceText(const OrderRecord &order)
{
    const QString unit = orderText(order.sent.unit());
    const QString left = orderText(order.sent.leftNum());
    // In yuan, leftNum "12.5" shows as "12.50元", and text that is not a number reads 0, giving
    // "0.00元". Any other unit is appended to the balance exactly as sent.
    if (unit == RecordRules::kYuan)
        return QString::number(left.toDouble(), 'f', 2) + unit;
    return left + unit;
}

} // namespace OperationRules
