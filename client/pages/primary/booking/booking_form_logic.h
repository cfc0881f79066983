#pragma once

#include "api/form_data.h"
#include "common/json.h"
#include "pages/primary/booking/selection_logic.h"
#include "pages/primary/booking/slot_logic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A choice of a drop-down in the booking forms: what it shows and what it
// stands for (a ground's id; a time's own text).
struct BookingOption {
    QString label;
    QString id;
};

// A choice of the payment drop-down: "会员卡" or one of the organisation's
// payment methods.
struct PaymentOption {
    QString label;
    QString id; // the method's id; "" for "会员卡"
    bool memberCard = false;
    // The "会员卡" put back by choosing "会员" again leaves the fee's unit as it was.
    bool keepsUnit = false;
};

// One weekday of the fixed-booking forms.
struct WeekdayOption {
    QString week; // "周一" … "周日"
    QString id; // "1" … "7"
    bool checked = false;
};

// One of the chosen member's cards, as "/booking/get_customer_cardlist" sent
// it, with what the form shows of it once it is chosen.
struct CardOption {
    QString label; // its "cardTypeName"
    QString cardId;
    QString cardTypeId;
    QString unit;
    QString balanceText; // BookingForms::cardBalanceText of its "leftNum"
    QString validDate; // BookingForms::cardValidDate of its "endTime"

    // Nothing for anything but a map; a value left out reads as "null".
    static std::optional<CardOption> fromJson(const JsonView &object);
};

// The rules of the booking forms, free of any state: what each form checks
// before it sends, the bodies it sends, and the texts it shows of the chosen
// slots and the chosen card.
namespace BookingForms {

inline const QString kMember = QStringLiteral("会员");
inline const QString kWalkIn = QStringLiteral("非会员");
inline const QString kMemberCard = QStringLiteral("会员卡");

// The seven weekdays of the fixed-booking forms, Monday first, none ticked.
QList<WeekdayOption> weekdays();

// What the booking form has been given when it is sent.
struct BookingFormInput {
    QString customerTypeLabel;
    QString name;
    QString mobile;
    QString paymentLabel;
    QString cardLabel;
    QString price;
};

// The first check the form fails, in the order staff read them; nothing when
// it may be sent. "Empty" is no character at all: blanks are content.
std::optional<QString> bookingFormWarning(const BookingFormInput &input);

// A booking of the chosen slots ("/booking/single_booking").
struct SingleBooking {
    QList<SelectionItem> slots;
    int slotDuration = 0;
    QString projectId;
    QString date;
    // A walk-in sends no member, card or card type, whatever the form still
    // keeps for the member chosen before.
    bool member = true;
    QString customerId;
    QString cardId;
    QString cardTypeId;
    QString payId;
    QString name;
    QString mobile;
    QString realPrice;
    QString remark;
    bool pay = true;
};
FormData singleBookingBody(const SingleBooking &booking);

// What the fixed-booking forms have been given when they are sent.
struct FixedBookingInput {
    QString name;
    QString mobile;
    QString startDate;
    QString endDate;
    QStringList checkedWeekdays; // the ids of the ticked weekdays, Monday first
    QString groundName;
    QString startTime;
    QString endTime;
    int slotDuration = 0;
    int minBookingCount = 0;
};
std::optional<QString> fixedBookingWarning(const FixedBookingInput &input);

// The end times the fixed-booking forms offer, "HH:mm" in column order: the
// end of every column (its start plus `slotDuration` minutes, so the last
// column's end is offered too, as "24:00" when it ends at midnight), only
// those after `startTime` once one is chosen.
QStringList fixedBookingEndTimes(const QList<TimeSlot> &slots, int slotDuration, const QString &startTime);

// The "count" of a fixed booking: (end + 30 minutes − start) seconds ÷ the
// slot length × 60, a real number (so it travels with its decimal point).
double fixedBookingCount(const QString &startTime, const QString &endTime, int slotDuration);

// A fixed booking ("/booking/batch_booking").
struct FixedBooking {
    QString customerId; // "" for a walk-in
    QString name;
    QString mobile;
    QString startDate;
    QString endDate;
    QStringList checkedWeekdays;
    QString cardId;
    QString groundId;
    QString startTime;
    QString endTime;
    QString price;
    QString remark;
    QString projectId;
    int slotDuration = 0;
    bool pay = false;
};
FormData fixedBookingBody(const FixedBooking &booking);

// "1号场：08:00 - 08:30、08:30 - 09:00": the first slot's ground and every
// slot's start and end; "" without slots.
QString bookedSlotsText(const QList<SelectionItem> &slots, int slotDuration);

// A card's balance as the form shows it: two decimals in yuan, none in
// visits or hours, then the unit ("120.50元", "10次").
QString cardBalanceText(const QString &unit, const QString &leftNum);
// The date of an expiry stamp: its first ten characters.
QString cardValidDate(const QString &endTime);

} // namespace BookingForms
