/*
 * Pure helpers behind the booking forms: they turn one entry of the card-list reply into a
 * CardOption with its display texts, build the weekday choices, check each form's input and return
 * the first warning, and flatten a booking into the fields its request posts. The controller fills
 * the Input structs from its state and the text fields, and asks for a body only when the matching
 * warning check returns nothing. Times stay as "HH:mm" text throughout and become seconds only
 * inside the bodies.
 */
#include "pages/primary/booking/booking_form_logic.h"

#include "common/constants.h"
#include "common/time_utils.h"
#include "model/record_reader.h"
#include "tools/check_validity.h"

std::optional<CardOption> CardOption::fromJson(const JsonView &object)
{
    // Anything but a JSON object gives no option, so the caller can skip that entry.
    if (!object.isObject())
        return std::nullopt;
    // The unit is read once because it is both stored on the option and appended to the balance
    // text.
    const QString unit = JsonUtils::field(object, "unit");
    // The braces follow CardOption's member order (label, cardId, cardTypeId, unit, balanceText,
    // validDate), so reordering the struct's fields would silently shift these values.
    return CardOption {JsonUtils::field(object, "cardTypeName"), JsonUtils::field(object, "cardId"),
        JsonUtils::field(object, "cardTypeId"), unit,
        BookingForms::cardBalanceText(unit, JsonUtils::field(object, "leftNum")),
        BookingForms::cardValidDate(JsonUtils::field(object, "endTime"))};
}

namespace BookingForms {

QList<WeekdayOption> weekdays()
{
    QList<WeekdayOption> days;
    // Ids are one-based, so index 0 gets id "1"; weekStringList must hold at least seven entries
    // for at() to stay in range.
    for (int i = 0; i < 7; ++i)
        days.append(WeekdayOption {weekStringList.at(i), QString::number(i + 1), false});
    return days;
}

std::optional<QString> bookingFormWarning(const BookingFormInput &input)
{
    // Customer checks come before payment checks. A member missing either name or mobile gets one
    // single warning, while a walk-in is checked for the name first, so a walk-in form missing
    // both reports only the name.
    if (input.customerTypeLabel == kMember) {
        // A member's name and number come from the picker alone.
        if (input.name.isEmpty() || input.mobile.isEmpty())
            return QStringLiteral("请选择会员");
    } else if (input.name.isEmpty()) {
        return QStringLiteral("请输入姓名");
    } else if (input.mobile.isEmpty()) {
        return QStringLiteral("请输入手机号");
    }
    // A member-card payment needs a chosen card but no price; any other payment label, an empty
    // one included, needs a typed price instead.
    if (input.paymentLabel == kMemberCard) {
        if (input.cardLabel.isEmpty())
            return QStringLiteral("请选择会员卡");
    } else if (input.price.isEmpty()) {
        return QStringLiteral("请输入预订费用");
    }
    return std::nullopt;
}

FormData singleBookingBody(const SingleBooking &booking)
{
    // The start is the first slot's time and the end is the last slot's time plus one slot length,
    // so slots 08:00 and 08:30 with a duration of 30 are sent as 08:00 to 09:00, converted to
    // seconds.
    const QString first = booking.slots.isEmpty() ? QString() : booking.slots.first().time;
    const QString last = booking.slots.isEmpty() ? QString() : booking.slots.last().time;
    // Fields a walk-in or an empty selection leaves out are still sent, with this empty value.
    const QString none;
    // groundId comes from the first slot alone. customerType is "1" for a member and "0"
    // otherwise, and statusId is "2" when paying and "1" when not. standardPrice is computed from
    // the slots, while realPrice is the typed price.
    return {
        {QStringLiteral("groundId"), booking.slots.isEmpty() ? none : booking.slots.first().ground},
        {QStringLiteral("customerType"), booking.member ? "1" : "0"},
        {QStringLiteral("customerId"), booking.member ? booking.customerId : none},
        {QStringLiteral("cardId"), booking.member ? booking.cardId : none},
        {QStringLiteral("projectid"), booking.projectId},
        {QStringLiteral("date"), booking.date},
        {QStringLiteral("startTime"), getSecondsFromTimeString(first)},
        {QStringLiteral("endTime"), getSecondsFromTimeString(calculateTime(last, booking.slotDuration))},
        {QStringLiteral("payId"), booking.payId},
        {QStringLiteral("standardPrice"), SelectionRules::calculatePrice(booking.slots)},
        {QStringLiteral("realPrice"), booking.realPrice},
        {QStringLiteral("statusId"), booking.pay ? "2" : "1"},
        {QStringLiteral("name"), booking.name},
        {QStringLiteral("mobile"), booking.mobile},
        {QStringLiteral("fixedBooking"), "0"},
        {QStringLiteral("cardTypeId"), booking.member ? booking.cardTypeId : none},
        {QStringLiteral("remark"), booking.remark},
        {QStringLiteral("count"), int(booking.slots.size())},
        {QStringLiteral("duration"), booking.slotDuration},
    };
}

std::optional<QString> fixedBookingWarning(const FixedBookingInput &input)
{
    if (input.name.isEmpty())
        return QStringLiteral("请输入姓名");
    if (input.mobile.isEmpty())
        return QStringLiteral("请输入客户手机号");
    if (!CheckValidity::isPhoneNumber(input.mobile))
        return QStringLiteral("无效的手机号");
    if (input.startDate.isEmpty())
        return QStringLiteral("请设置开始日期");
    if (input.endDate.isEmpty())
        return QStringLiteral("请设置结束日期");
    if (input.checkedWeekdays.isEmpty())
        return QStringLiteral("请选择星期");
    if (input.groundName.isEmpty())
        return QStringLiteral("请选择场地");
    if (input.startTime.isEmpty())
        return QStringLiteral("请选择开始时间");
    if (input.endTime.isEmpty())
        return QStringLiteral("请选择结束时间");
    // With 08:00 to 09:00, 30-minute slots and a minimum of 2, the 3600-second span equals 30 × 2
    // × 60 and passes; a minimum of 3 would need 5400 seconds and fails. The qint64 cast keeps the
    // product from overflowing int.
    const qint64 start = getTimeSecs(input.startTime);
    const qint64 end = getTimeSecs(input.endTime);
    if (start >= end)
        return QStringLiteral("结束时间必须大于开始时间");
    if (end - start < qint64(input.slotDuration) * input.minBookingCount * 60)
        return QStringLiteral("所选时段未达到最低起订场数");
    return std::nullopt;
}

QStringList fixedBookingEndTimes(const QList<TimeSlot> &slots, int slotDuration, const QString &startTime)
{
    QStringList ends;
    // A non-positive slot length offers no end times at all.
    if (slotDuration <= 0)
        return ends;
    // With no start chosen, -1 lies below the end of any slot that starts at or after midnight.
    const qint64 start = startTime.isEmpty() ? -1 : getTimeSecs(startTime);
    for (const TimeSlot &slot : slots) {
        // Not wrapped at midnight: an end must read later than its start.
        const qint64 end = slot.seconds + qint64(slotDuration) * 60;
        // For slots 08:00 and 08:30 of 30 minutes and a start of 08:30, the end 08:30 is skipped
        // and 09:00 is kept.
        if (end > start)
            ends.append(secToTimeString(end));
    }
    return ends;
}

double fixedBookingCount(const QString &startTime, const QString &endTime, int slotDuration)
{
    // This guard keeps the division below from dividing by zero.
    if (slotDuration <= 0)
        return 0.0;
    // Counted on the day's own clock: an end of "23:30" or "24:00" plus half
    // an hour runs past midnight rather than back to the morning.
    const double span = double(getTimeSecs(endTime) + 30 * 60) - double(getTimeSecs(startTime));
    // Evaluated in double from left to right: the span is divided by slotDuration and then
    // multiplied by 60, with no truncation.
    return span / slotDuration * 60;
}

FormData fixedBookingBody(const FixedBooking &booking)
{
    // Unlike the single booking, customerType here follows whether customerId is empty. Ticked
    // weekdays are joined with "_", for example "1_3_5", and count is sent as a double.
    return {
        {QStringLiteral("customerId"), booking.customerId},
        {QStringLiteral("name"), booking.name},
        {QStringLiteral("mobile"), booking.mobile},
        {QStringLiteral("startDate"), booking.startDate},
        {QStringLiteral("endDate"), booking.endDate},
        {QStringLiteral("customerType"), booking.customerId.isEmpty() ? "0" : "1"},
        {QStringLiteral("cardId"), booking.cardId},
        {QStringLiteral("weeks"), booking.checkedWeekdays.join(QLatin1Char('_'))},
        {QStringLiteral("groundId"), booking.groundId},
        {QStringLiteral("startTime"), getSecondsFromTimeString(booking.startTime)},
        {QStringLiteral("endTime"), getSecondsFromTimeString(booking.endTime)},
        {QStringLiteral("price"), booking.price},
        {QStringLiteral("remark"), booking.remark},
        {QStringLiteral("projectid"), booking.projectId},
        {QStringLiteral("statusId"), booking.pay ? "2" : "1"},
        {QStringLiteral("count"), fixedBookingCount(booking.startTime, booking.endTime, booking.slotDuration)},
        {QStringLiteral("duration"), booking.slotDuration},
    };
}

QString bookedSlotsText(const QList<SelectionItem> &slots, int slotDuration)
{
    // Returning early also keeps first() from being called on an empty list.
    if (slots.isEmpty())
        return QString();
    QStringList spans;
    for (const SelectionItem &slot : slots)
        spans.append(slot.time + QStringLiteral(" - ") + calculateTime(slot.time, slotDuration));
    // Only the first slot's ground name is used, even when the slots span several grounds.
    return slots.first().groundName + QStringLiteral("：") + spans.join(QStringLiteral("、"));
}

QString cardBalanceText(const QString &unit, const QString &leftNum)
{
    const std::optional<double> balance = RecordRules::parseNumber(leftNum);
    // Text that does not parse as a number is shown as it came, with the unit appended.
    if (!balance)
        return leftNum + unit;
    // Visits and hours show no decimals, unless there is a part of one left
    // (half an hour of an hour card), which rounding would hide.
    if (unit == RecordRules::kYuan)
        return RecordRules::fixed(*balance, 2) + unit;
    // With 'g' and 15 significant digits, trailing zeros are dropped: 10 shows as "10" and 2.5 as
    // "2.5".
    return QString::number(*balance, 'g', 15) + unit;
}

QString cardValidDate(const QString &endTime)
{
    // QString::left returns the whole string when it is shorter than ten characters.
    return endTime.left(10);
}

} // namespace BookingForms
