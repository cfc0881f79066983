#pragma once

#include "common/json.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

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
    // sent as JSON null. A day has thousands of orders and only the one a
    // user opens is ever read: each order keeps its fields as they came, in
    // one allocation (texts as their UTF-8, numbers as numbers), and a text
    // is made when it is asked for.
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
        // Keeps the fields of the map `object` that `fields` point to, each
        // under its Field (nothing for a null pointer or a JSON null).
        void keep(const JsonView &object, const JsonScalarField *const (&fields)[FieldCount]);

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
        // How a field is kept, two bits a field in m_kinds.
        enum Kind : quint32 { Missing, Utf8, Integer, Real };
        Kind kindOf(int field) const { return Kind((m_kinds >> (2 * field)) & 3); }

        // The fields that are there, in the order of Field: a text as its
        // length and its UTF-8, a whole number as its value, lengths and
        // whole numbers seven bits a byte; a real as its eight bytes.
        QByteArray m_bytes;
        quint32 m_kinds = 0;
        static_assert(2 * FieldCount <= 32);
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
