#pragma once

#include "common/json.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace BookingCell {
Q_NAMESPACE

// What a cell of the booking grid shows, in the order of the legend. A view
// gives each its colour (statusColor) or whatever else it draws.
enum class Status : quint8 {
    Free, // "可预订"
    Expired, // "已过期": a free slot in the past
    Paid, // "线下已付"
    Unpaid, // "线下未付"
    ExtendTimeUnpaid, // "加时未付", fixed or not
    Locked, // "人工锁场"
    LongTimePaid, // "固定已付": a fixed booking, paid
    LongTimeUnpaid, // "固定未付"
};
Q_ENUM_NS(Status)

} // namespace BookingCell

using CellStatus = BookingCell::Status;

// The colour of a status (the booking colour constants).
const QColor &statusColor(CellStatus status);

// One entry of the legend under the grid.
struct LegendEntry {
    QString color; // "#RRGGBB"
    QString status; // the legend's text
    CellStatus cellStatus;
};
// The eight entries, in the order the legend shows them.
const QList<LegendEntry> &statusLegendEntries();
// The legend's text of a status ("可预订" for a free slot).
const QString &statusText(CellStatus status);

// One ground of "/setting/get_venue_list" as a row of the grid; the client
// adds whether every slot of it is locked on the shown day.
struct GroundRow {
    QString id;
    QString groundName;
    bool allLocked = false;

    // Nothing for anything but a map.
    static std::optional<GroundRow> fromJson(const Json &object);
};

// One locked slot of the shown day ("occupys"): the slot of the ground that
// starts at `startTime`, seconds since midnight.
struct LockRecord {
    QString groundId;
    double startTime = 0;

    // Nothing unless the map has a "groundId" and a numeric "startTime".
    static std::optional<LockRecord> fromJson(const JsonView &object);
};

// One order of the shown day ("orders"). It covers, on its ground, every slot
// whose start s has startTime <= s < endTime. What the grid and the selection
// read is typed; what the order card, the detail dialog, the checkout and the
// requests made from the order read is kept as the texts it was sent as.
struct OrderRecord {
    // Each in its text form, or nothing for a field the service left out or
    // sent as JSON null. A day has thousands of orders: their texts are kept
    // in one QString per order, and each is made when it is asked for.
    class Texts {
    public:
        enum Field {
            OrderId,
            RealName,
            Mobile,
            CustomerType,
            CustomerId,
            CardId,
            CardTypeId,
            CardTypeName,
            Unit,
            LeftNum,
            RealPrice,
            Remark,
            Icon,
            CreateTime,
            Payid,
            PayType,
            FieldCount,
        };

        std::optional<QString> value(Field field) const;
        // Room for `units` UTF-16 units, made once before the texts are set
        // (more is made when a text needs it).
        void reserve(qsizetype units);
        // The field's text, at the end of what is kept.
        void set(Field field, QStringView text);
        // The field's text from the UTF-8 of a reply (valid, as every parsed
        // reply's is), decoded straight into what is kept.
        void setUtf8(Field field, std::string_view utf8);
        // A whole number's decimal digits.
        void setInteger(Field field, qint64 value);
        // After the last text: what is kept is cut to what was set.
        void finish();

        std::optional<QString> orderId() const { return value(OrderId); }
        std::optional<QString> realName() const { return value(RealName); }
        std::optional<QString> mobile() const { return value(Mobile); }
        std::optional<QString> customerType() const { return value(CustomerType); }
        std::optional<QString> customerId() const { return value(CustomerId); }
        std::optional<QString> cardId() const { return value(CardId); }
        std::optional<QString> cardTypeId() const { return value(CardTypeId); }
        std::optional<QString> cardTypeName() const { return value(CardTypeName); }
        std::optional<QString> unit() const { return value(Unit); }
        std::optional<QString> leftNum() const { return value(LeftNum); }
        std::optional<QString> realPrice() const { return value(RealPrice); }
        std::optional<QString> remark() const { return value(Remark); }
        std::optional<QString> icon() const { return value(Icon); }
        std::optional<QString> createTime() const { return value(CreateTime); }
        // what checkout and cancel send as "payId"
        std::optional<QString> payid() const { return value(Payid); }
        // what an extension sends as "payId"
        std::optional<QString> payType() const { return value(PayType); }

    private:
        char16_t *roomFor(Field field, qsizetype units);
        void written(Field field, qsizetype units);

        QString m_buffer;
        qsizetype m_used = 0;
        std::array<qint32, FieldCount> m_start {};
        // -1 for a field left out.
        std::array<qint32, FieldCount> m_length = filledWith(-1);

        static constexpr std::array<qint32, FieldCount> filledWith(qint32 value)
        {
            std::array<qint32, FieldCount> values {};
            values.fill(value);
            return values;
        }
    };

    QString orderId; // "null" when the service sent none
    QString groundId;
    double startTime = 0;
    double endTime = 0;
    // The service sends these as JSON numbers; anything else reads as none.
    std::optional<qint64> statusId; // 1 unpaid, 2 paid, 3 extension unpaid
    std::optional<qint64> customerType; // 0 walk-in, 1 member
    std::optional<qint64> fixedBooking; // "fixedBooking": 1 for a fixed booking (the colour reads it)
    std::optional<qint64> fixedBookingMark; // "fixed_booking": the same (the label reads it)
    QString realName; // "null" when the service sent none
    // The text the order puts into the cells it covers, when it puts one.
    std::optional<QString> cellLabel;
    Texts sent;

    bool covers(double slotSeconds) const { return startTime <= slotSeconds && slotSeconds < endTime; }
    // The status its colour shows, none for a status that has no colour.
    std::optional<CellStatus> colourStatus() const;
    // As the order card shows it: "null" when the service sent none.
    QString mobile() const { return sent.mobile().value_or(QStringLiteral("null")); }

    // Nothing unless the map has a "groundId" and numeric "startTime" and
    // "endTime": an order the grid cannot place.
    static std::optional<OrderRecord> fromJson(const Json &object);
};

// The cell label of an order with these values: "(固)" or "(加时)" and the
// name for a fixed booking of status 1, 2 or 3, else "(散客)" or "(会员)" and
// the name by the customer type; nothing otherwise.
std::optional<QString> orderCellLabel(std::optional<qint64> fixedBookingMark, std::optional<qint64> statusId,
    std::optional<qint64> customerType, const QString &realName);

// The shown day's locks and orders from the "info" of "/booking/get_booking_info".
struct DayBookings {
    QList<LockRecord> occupys;
    QList<OrderRecord> orders;

    // Whole or nothing: nothing when "occupys" or "orders" is not a list or a
    // record in them cannot be placed on the grid, so that the grid never
    // shows part of a day (a slot shown free that is booked).
    static std::optional<DayBookings> fromJson(const Json &info);
};
