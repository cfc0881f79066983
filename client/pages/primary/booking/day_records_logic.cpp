#include "pages/primary/booking/day_records_logic.h"

#include "common/constants.h"
#include "model/record_reader.h"

#include <QVarLengthArray>

#include <cmath>

namespace {

// A whole number: a JSON integer, or a real without a fraction (2.0 is 2).
std::optional<qint64> wholeNumber(JsonView::Type type, qint64 integer, double real)
{
    if (type == JsonView::Type::Integer)
        return integer;
    if (type == JsonView::Type::Real && std::isfinite(real) && std::floor(real) == real && std::abs(real) < 9e15)
        return qint64(real);
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const JsonScalarField &field)
{
    return wholeNumber(field.type, field.integer, field.real);
}

// The field itself, for the kinds a scalar field does not carry.
JsonView valueOf(const JsonView &object, const JsonScalarField &field)
{
    return object.find(field.key).value_or(JsonView());
}

std::optional<double> secondsOf(const JsonView &value)
{
    if (!value.isNumber())
        return std::nullopt;
    return value.toDouble();
}

std::optional<double> secondsOf(const JsonView &object, const JsonScalarField &field)
{
    if (field.type == JsonView::Type::Integer)
        return double(field.integer);
    if (field.type == JsonView::Type::Real)
        return field.real;
    return secondsOf(valueOf(object, field));
}

// An id sent as a number or a text, in its text form.
std::optional<QString> idOf(const JsonView &value)
{
    if (value.isNumber() || value.isString())
        return JsonUtils::toText(value);
    return std::nullopt;
}

std::optional<QString> idOf(const JsonView &object, const JsonScalarField &field)
{
    if (field.type == JsonView::Type::Integer)
        return QString::number(field.integer);
    if (field.type == JsonView::Type::String)
        return JsonUtils::toQString(field.text);
    return idOf(valueOf(object, field));
}

// The texts an order keeps, by their place in kTexts.
enum TextIndex : qsizetype {
    kOrderIdText,
    kRealNameText,
    kMobileText,
    kCustomerTypeText,
    kCustomerIdText,
    kCardIdText,
    kCardTypeIdText,
    kCardTypeNameText,
    kUnitText,
    kLeftNumText,
    kRealPriceText,
    kRemarkText,
    kIconText,
    kCreateTimeText,
    kPayidText,
    kPayTypeText,
    kTextCount,
};
constexpr std::optional<QString> OrderRecord::Texts::*kTexts[kTextCount] = {
    &OrderRecord::Texts::orderId,
    &OrderRecord::Texts::realName,
    &OrderRecord::Texts::mobile,
    &OrderRecord::Texts::customerType,
    &OrderRecord::Texts::customerId,
    &OrderRecord::Texts::cardId,
    &OrderRecord::Texts::cardTypeId,
    &OrderRecord::Texts::cardTypeName,
    &OrderRecord::Texts::unit,
    &OrderRecord::Texts::leftNum,
    &OrderRecord::Texts::realPrice,
    &OrderRecord::Texts::remark,
    &OrderRecord::Texts::icon,
    &OrderRecord::Texts::createTime,
    &OrderRecord::Texts::payid,
    &OrderRecord::Texts::payType,
};
// Room for a whole number in decimal with its terminator (RecordTexts).
constexpr qsizetype kIntegerRoom = 22;

// What a key of an order stands for: a text (its index in kTexts) or a typed
// value, or nothing the client reads.
enum class Key : quint8 {
    None,
    GroundId,
    StartTime,
    EndTime,
    StatusId,
    FixedBooking,
    FixedBookingMark,
    Text,
};
struct KeyRole {
    Key key = Key::None;
    qsizetype text = -1;
};

// Told apart by their length first: a large venue's day has tens of
// thousands of fields, and most keys share no length with another.
KeyRole roleOf(std::string_view key)
{
    const auto text = [](qsizetype index) { return KeyRole {Key::Text, index}; };
    switch (key.size()) {
    case 4:
        if (key == "unit")
            return text(kUnitText);
        if (key == "icon")
            return text(kIconText);
        break;
    case 5:
        if (key == "payid")
            return text(kPayidText);
        break;
    case 6:
        if (key == "mobile")
            return text(kMobileText);
        if (key == "cardId")
            return text(kCardIdText);
        if (key == "remark")
            return text(kRemarkText);
        break;
    case 7:
        if (key == "endTime")
            return {Key::EndTime};
        if (key == "orderId")
            return text(kOrderIdText);
        if (key == "leftNum")
            return text(kLeftNumText);
        if (key == "payType")
            return text(kPayTypeText);
        break;
    case 8:
        if (key == "groundId")
            return {Key::GroundId};
        if (key == "statusId")
            return {Key::StatusId};
        if (key == "realName")
            return text(kRealNameText);
        break;
    case 9:
        if (key == "startTime")
            return {Key::StartTime};
        if (key == "realPrice")
            return text(kRealPriceText);
        break;
    case 10:
        if (key == "customerId")
            return text(kCustomerIdText);
        if (key == "cardTypeId")
            return text(kCardTypeIdText);
        if (key == "createTime")
            return text(kCreateTimeText);
        break;
    case 12:
        if (key == "fixedBooking")
            return {Key::FixedBooking};
        // The customer type is a number to the grid and a text to requests.
        if (key == "customerType")
            return text(kCustomerTypeText);
        if (key == "cardTypeName")
            return text(kCardTypeNameText);
        break;
    case 13:
        if (key == "fixed_booking")
            return {Key::FixedBookingMark};
        break;
    default:
        break;
    }
    return {};
}

// The text form of a field, nothing for JSON null. Texts and whole numbers go
// into the order's one allocation while it has room.
std::optional<QString> textOf(const JsonView &object, const JsonScalarField &field, RecordTexts &room)
{
    QString text;
    switch (field.type) {
    case JsonView::Type::Null:
        return std::nullopt;
    case JsonView::Type::String:
        text = room.fromUtf8(field.text);
        return text.isNull() ? JsonUtils::toQString(field.text) : text;
    case JsonView::Type::Integer:
        text = room.fromInteger(field.integer);
        return text.isNull() ? QString::number(field.integer) : text;
    default:
        return JsonUtils::toText(valueOf(object, field));
    }
}

// What the text of `field` needs of the order's allocation.
qsizetype roomOf(const JsonScalarField &field)
{
    if (field.type == JsonView::Type::String)
        return qsizetype(field.text.size()) + 1;
    if (field.type == JsonView::Type::Integer)
        return kIntegerRoom;
    return 0;
}

qsizetype roomFor(const JsonScalarField *const (&fields)[kTextCount])
{
    qsizetype room = 0;
    for (const JsonScalarField *field : fields) {
        if (field)
            room += roomOf(*field);
    }
    return room;
}

} // namespace

const QColor &statusColor(CellStatus status)
{
    switch (status) {
    case CellStatus::Free:
        return kAvailableColor;
    case CellStatus::Expired:
        return kOverTimeColor;
    case CellStatus::Paid:
        return kPaidColor;
    case CellStatus::Unpaid:
        return kUnpaidColor;
    case CellStatus::ExtendTimeUnpaid:
        return kExtendTimeUnpaidColor;
    case CellStatus::Locked:
        return kLockedColor;
    case CellStatus::LongTimePaid:
        return kLongTimePaidColor;
    case CellStatus::LongTimeUnpaid:
        return kLongTimeUnpaidColor;
    }
    return kAvailableColor;
}

const QList<LegendEntry> &statusLegendEntries()
{
    static const QList<LegendEntry> entries = [] {
        const std::pair<CellStatus, const char *> texts[] = {
            {CellStatus::Free, "可预订"},
            {CellStatus::Expired, "已过期"},
            {CellStatus::Paid, "线下已付"},
            {CellStatus::Unpaid, "线下未付"},
            {CellStatus::ExtendTimeUnpaid, "加时未付"},
            {CellStatus::Locked, "人工锁场"},
            {CellStatus::LongTimePaid, "固定已付"},
            {CellStatus::LongTimeUnpaid, "固定未付"},
        };
        QList<LegendEntry> list;
        for (const auto &[status, text] : texts)
            list.append(LegendEntry {statusColor(status).name().toUpper(), QString::fromUtf8(text), status});
        return list;
    }();
    return entries;
}

std::optional<GroundRow> GroundRow::fromJson(const Json &object)
{
    if (!object.isObject())
        return std::nullopt;
    return GroundRow {JsonUtils::field(object, "id"), JsonUtils::field(object, "groundName"), false};
}

std::optional<LockRecord> LockRecord::fromJson(const JsonView &object)
{
    const std::optional<JsonView> ground = object.find("groundId");
    const std::optional<JsonView> start = object.find("startTime");
    if (!ground || !start)
        return std::nullopt;
    const std::optional<QString> groundId = idOf(*ground);
    const std::optional<double> startTime = secondsOf(*start);
    if (!groundId || !startTime)
        return std::nullopt;
    return LockRecord {*groundId, *startTime};
}

std::optional<CellStatus> OrderRecord::colourStatus() const
{
    const bool fixed = fixedBooking == 1;
    switch (statusId.value_or(0)) {
    case 1:
        return fixed ? CellStatus::LongTimeUnpaid : CellStatus::Unpaid;
    case 2:
        return fixed ? CellStatus::LongTimePaid : CellStatus::Paid;
    case 3:
        return CellStatus::ExtendTimeUnpaid;
    default:
        return std::nullopt;
    }
}

std::optional<QString> orderCellLabel(std::optional<qint64> fixedBookingMark, std::optional<qint64> statusId,
    std::optional<qint64> customerType, const QString &realName)
{
    if (fixedBookingMark == 1) {
        if (statusId == 1 || statusId == 2)
            return QStringLiteral("(固)") + realName;
        if (statusId == 3)
            return QStringLiteral("(加时)") + realName;
        return std::nullopt;
    }
    if (customerType == 0)
        return QStringLiteral("(散客)") + realName;
    if (customerType == 1)
        return QStringLiteral("(会员)") + realName;
    return std::nullopt;
}

namespace {

// Reads `object` into `order`, a fresh one; false for an order the grid
// cannot place. In place, so that a day's thousands of orders are not moved
// from record to record.
bool readOrder(const Json &object, OrderRecord &order)
{
    if (!object.isObject())
        return false;
    // One pass over the fields, read out by the reader in one go: a day of a
    // large venue has thousands of orders of some twenty fields each, too
    // many for a lookup per key. Of two fields with one key the later counts,
    // as for a lookup.
    QVarLengthArray<JsonScalarField, 24> fields;
    object.readFields(fields);
    const JsonScalarField *ground = nullptr;
    std::optional<double> start;
    std::optional<double> end;
    const JsonScalarField *texts[kTextCount] = {};
    for (const JsonScalarField &field : fields) {
        const KeyRole role = roleOf(field.key);
        switch (role.key) {
        case Key::None:
            break;
        case Key::GroundId:
            ground = &field;
            break;
        case Key::StartTime:
            start = secondsOf(object, field);
            break;
        case Key::EndTime:
            end = secondsOf(object, field);
            break;
        case Key::StatusId:
            order.statusId = JsonUtils::wholeNumber(field);
            break;
        case Key::FixedBooking:
            order.fixedBooking = wholeNumber(field);
            break;
        case Key::FixedBookingMark:
            order.fixedBookingMark = wholeNumber(field);
            break;
        case Key::Text:
            texts[role.text] = &field;
            if (role.text == kCustomerTypeText)
                order.customerType = wholeNumber(field);
            break;
        }
    }
    // A ground id sent as a number or a text, as it always is, shares the
    // texts' allocation.
    const bool plainId = ground && (ground->type == JsonView::Type::Integer || ground->type == JsonView::Type::String);
    std::optional<QString> groundId = ground && !plainId ? idOf(object, *ground) : std::nullopt;
    if ((!plainId && !groundId) || !start || !end)
        return false;
    RecordTexts room(roomFor(texts) + (plainId ? roomOf(*ground) : 0));
    order.groundId = plainId ? *textOf(object, *ground, room) : std::move(*groundId);
    order.startTime = *start;
    order.endTime = *end;
    for (qsizetype i = 0; i < kTextCount; ++i) {
        if (texts[i])
            order.sent.*kTexts[i] = textOf(object, *texts[i], room);
    }
    order.orderId = order.sent.orderId.value_or(QStringLiteral("null"));
    order.realName = order.sent.realName.value_or(QStringLiteral("null"));
    order.cellLabel = orderCellLabel(order.fixedBookingMark, order.statusId, order.customerType, order.realName);
    return true;
}

} // namespace

std::optional<OrderRecord> OrderRecord::fromJson(const Json &object)
{
    OrderRecord order;
    if (!readOrder(object, order))
        return std::nullopt;
    return order;
}

std::optional<DayBookings> DayBookings::fromJson(const Json &info)
{
    const std::optional<Json> occupys = info.find("occupys");
    const std::optional<Json> orders = info.find("orders");
    if (!occupys || !orders || !occupys->isArray() || !orders->isArray())
        return std::nullopt;
    DayBookings day;
    day.occupys.reserve(qsizetype(occupys->size()));
    for (const JsonView lock : static_cast<const JsonView &>(*occupys)) {
        std::optional<LockRecord> record = LockRecord::fromJson(lock);
        if (!record)
            return std::nullopt;
        day.occupys.append(std::move(*record));
    }
    day.orders.reserve(qsizetype(orders->size()));
    for (const Json &order : *orders) {
        if (!readOrder(order, day.orders.emplace_back()))
            return std::nullopt;
    }
    return day;
}
