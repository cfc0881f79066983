#include "pages/primary/booking/day_records_logic.h"

#include "common/constants.h"
#include "model/record_reader.h"

#include <QVarLengthArray>

#include <cmath>
#include <iterator>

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

// The texts an order keeps, by the key each is sent under.
struct TextKey {
    std::string_view key;
    std::optional<QString> OrderRecord::Texts::*text;
};
const TextKey kTextKeys[] = {
    {"orderId", &OrderRecord::Texts::orderId},
    {"realName", &OrderRecord::Texts::realName},
    {"mobile", &OrderRecord::Texts::mobile},
    {"customerType", &OrderRecord::Texts::customerType},
    {"customerId", &OrderRecord::Texts::customerId},
    {"cardId", &OrderRecord::Texts::cardId},
    {"cardTypeId", &OrderRecord::Texts::cardTypeId},
    {"cardTypeName", &OrderRecord::Texts::cardTypeName},
    {"unit", &OrderRecord::Texts::unit},
    {"leftNum", &OrderRecord::Texts::leftNum},
    {"realPrice", &OrderRecord::Texts::realPrice},
    {"remark", &OrderRecord::Texts::remark},
    {"icon", &OrderRecord::Texts::icon},
    {"createTime", &OrderRecord::Texts::createTime},
    {"payid", &OrderRecord::Texts::payid},
    {"payType", &OrderRecord::Texts::payType},
};
constexpr qsizetype kTextCount = qsizetype(std::size(kTextKeys));
// Room for a whole number in decimal with its terminator (RecordTexts).
constexpr qsizetype kIntegerRoom = 22;

qsizetype textIndex(std::string_view key)
{
    for (qsizetype i = 0; i < kTextCount; ++i) {
        if (kTextKeys[i].key == key)
            return i;
    }
    return -1;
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

// What the texts of `fields` need of one allocation.
qsizetype roomFor(const JsonScalarField *const (&fields)[kTextCount])
{
    qsizetype room = 0;
    for (const JsonScalarField *field : fields) {
        if (!field)
            continue;
        if (field->type == JsonView::Type::String)
            room += qsizetype(field->text.size()) + 1;
        else if (field->type == JsonView::Type::Integer)
            room += kIntegerRoom;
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

std::optional<OrderRecord> OrderRecord::fromJson(const Json &object)
{
    if (!object.isObject())
        return std::nullopt;
    // One pass over the fields, read out by the reader in one go: a day of a
    // large venue has thousands of orders of some twenty fields each, too
    // many for a lookup per key. Of two fields with one key the later counts,
    // as for a lookup.
    QVarLengthArray<JsonScalarField, 24> fields;
    object.readFields(fields);
    OrderRecord order;
    std::optional<QString> groundId;
    std::optional<double> start;
    std::optional<double> end;
    const JsonScalarField *texts[kTextCount] = {};
    for (const JsonScalarField &field : fields) {
        const std::string_view key = field.key;
        if (key == "groundId")
            groundId = idOf(object, field);
        else if (key == "startTime")
            start = secondsOf(object, field);
        else if (key == "endTime")
            end = secondsOf(object, field);
        else if (key == "statusId")
            order.statusId = JsonUtils::wholeNumber(field);
        else if (key == "fixedBooking")
            order.fixedBooking = wholeNumber(field);
        else if (key == "fixed_booking")
            order.fixedBookingMark = wholeNumber(field);
        else if (const qsizetype text = textIndex(key); text >= 0)
            texts[text] = &field;
        // The customer type is a text of the order as well as a number.
        if (key == "customerType")
            order.customerType = wholeNumber(field);
    }
    if (!groundId || !start || !end)
        return std::nullopt;
    order.groundId = std::move(*groundId);
    order.startTime = *start;
    order.endTime = *end;
    RecordTexts room(roomFor(texts));
    for (qsizetype i = 0; i < kTextCount; ++i) {
        if (texts[i])
            order.sent.*kTextKeys[i].text = textOf(object, *texts[i], room);
    }
    order.orderId = order.sent.orderId.value_or(QStringLiteral("null"));
    order.realName = order.sent.realName.value_or(QStringLiteral("null"));
    order.cellLabel = orderCellLabel(order.fixedBookingMark, order.statusId, order.customerType, order.realName);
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
        std::optional<OrderRecord> record = OrderRecord::fromJson(order);
        if (!record)
            return std::nullopt;
        day.orders.append(std::move(*record));
    }
    return day;
}
