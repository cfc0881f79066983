#include "pages/primary/booking/day_records_logic.h"

#include "common/constants.h"
#include "model/record_reader.h"
#include "theme/booking_theme.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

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
            return text(OrderRecord::Texts::Unit);
        if (key == "icon")
            return text(OrderRecord::Texts::Icon);
        break;
    case 5:
        if (key == "payid")
            return text(OrderRecord::Texts::Payid);
        break;
    case 6:
        if (key == "mobile")
            return text(OrderRecord::Texts::Mobile);
        if (key == "cardId")
            return text(OrderRecord::Texts::CardId);
        if (key == "remark")
            return text(OrderRecord::Texts::Remark);
        break;
    case 7:
        if (key == "endTime")
            return {Key::EndTime};
        if (key == "orderId")
            return text(OrderRecord::Texts::OrderId);
        if (key == "leftNum")
            return text(OrderRecord::Texts::LeftNum);
        if (key == "payType")
            return text(OrderRecord::Texts::PayType);
        break;
    case 8:
        if (key == "groundId")
            return {Key::GroundId};
        if (key == "statusId")
            return {Key::StatusId};
        if (key == "realName")
            return text(OrderRecord::Texts::RealName);
        break;
    case 9:
        if (key == "startTime")
            return {Key::StartTime};
        if (key == "realPrice")
            return text(OrderRecord::Texts::RealPrice);
        break;
    case 10:
        if (key == "customerId")
            return text(OrderRecord::Texts::CustomerId);
        if (key == "cardTypeId")
            return text(OrderRecord::Texts::CardTypeId);
        if (key == "createTime")
            return text(OrderRecord::Texts::CreateTime);
        break;
    case 12:
        if (key == "fixedBooking")
            return {Key::FixedBooking};
        // The customer type is a number to the grid and a text to requests.
        if (key == "customerType")
            return text(OrderRecord::Texts::CustomerType);
        if (key == "cardTypeName")
            return text(OrderRecord::Texts::CardTypeName);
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

// The text form of a field, nothing for JSON null.
std::optional<QString> textOf(const JsonView &object, const JsonScalarField &field)
{
    switch (field.type) {
    case JsonView::Type::Null:
        return std::nullopt;
    case JsonView::Type::String:
        return RecordText::fromUtf8(field.text);
    case JsonView::Type::Integer:
        return RecordText::fromInteger(field.integer);
    default:
        return JsonUtils::toText(valueOf(object, field));
    }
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

const QString &statusText(CellStatus status)
{
    const QList<LegendEntry> &entries = statusLegendEntries();
    const auto entry = std::find_if(
        entries.cbegin(), entries.cend(), [status](const LegendEntry &e) { return e.cellStatus == status; });
    return entry == entries.cend() ? entries.first().status : entry->status;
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

namespace {
// `prefix` and `name` in a QString of their own, allocated to fit: every
// order of a day makes one.
QString labelled(QStringView prefix, const QString &name)
{
    QString label(prefix.size() + name.size(), Qt::Uninitialized);
    QChar *const out = label.data();
    std::copy(prefix.begin(), prefix.end(), out);
    std::copy(name.cbegin(), name.cend(), out + prefix.size());
    return label;
}
} // namespace

std::optional<QString> orderCellLabel(std::optional<qint64> fixedBookingMark, std::optional<qint64> statusId,
    std::optional<qint64> customerType, const QString &realName)
{
    if (fixedBookingMark == 1) {
        if (statusId == 1 || statusId == 2)
            return labelled(u"(固)", realName);
        if (statusId == 3)
            return labelled(u"(加时)", realName);
        return std::nullopt;
    }
    if (customerType == 0)
        return labelled(u"(散客)", realName);
    if (customerType == 1)
        return labelled(u"(会员)", realName);
    return std::nullopt;
}

namespace {

// Reads `object` into `order`, a fresh one; false for an order the grid
// cannot place. In place, so that a day's thousands of orders are not moved
// from record to record.
bool readOrder(const JsonView &object, OrderRecord &order)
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
    const JsonScalarField *texts[OrderRecord::Texts::FieldCount] = {};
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
            if (role.text == OrderRecord::Texts::CustomerType)
                order.customerType = wholeNumber(field);
            break;
        }
    }
    const bool plainId = ground && (ground->type == JsonView::Type::Integer || ground->type == JsonView::Type::String);
    std::optional<QString> groundId = ground && !plainId ? idOf(object, *ground) : std::nullopt;
    if ((!plainId && !groundId) || !start || !end)
        return false;
    order.groundId = plainId ? *textOf(object, *ground) : std::move(*groundId);
    order.startTime = *start;
    order.endTime = *end;
    order.sent.keep(object, texts);
    order.orderId = order.sent.orderId().value_or(QStringLiteral("null"));
    order.realName = order.sent.realName().value_or(QStringLiteral("null"));
    order.cellLabel = orderCellLabel(order.fixedBookingMark, order.statusId, order.customerType, order.realName);
    return true;
}

} // namespace

namespace {

// Lengths and whole numbers as an order keeps them: seven bits a byte, the
// lowest first, every byte but the last with its top bit set.
int varintSize(quint64 value)
{
    int size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

char *writeVarint(char *out, quint64 value)
{
    for (; value >= 0x80; value >>= 7)
        *out++ = char(value | 0x80);
    *out++ = char(value);
    return out;
}

const char *readVarint(const char *in, quint64 &value)
{
    value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*in++);
        value |= quint64(byte & 0x7F) << shift;
        if (byte < 0x80)
            return in;
    }
}

// A whole number of either sign small when it is near nought: 0, -1, 1, -2
// as 0, 1, 2, 3.
quint64 zigzag(qint64 value)
{
    return (quint64(value) << 1) ^ quint64(value >> 63);
}

qint64 unzigzag(quint64 value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

} // namespace

std::optional<QString> OrderRecord::Texts::value(Field field) const
{
    const Kind kind = kindOf(field);
    if (kind == Missing)
        return std::nullopt;
    // Past the fields before it.
    const char *at = m_bytes.constData();
    for (int i = 0; i < field; ++i) {
        quint64 size = 0;
        switch (kindOf(i)) {
        case Missing:
            break;
        case Utf8:
            at = readVarint(at, size);
            at += size;
            break;
        case Integer:
            at = readVarint(at, size);
            break;
        case Real:
            at += sizeof(double);
            break;
        }
    }
    quint64 number = 0;
    switch (kind) {
    case Utf8:
        at = readVarint(at, number);
        return RecordText::fromUtf8(std::string_view(at, size_t(number)));
    case Integer:
        readVarint(at, number);
        return RecordText::fromInteger(unzigzag(number));
    case Real: {
        double real;
        std::memcpy(&real, at, sizeof real);
        return JsonUtils::realText(real);
    }
    case Missing:
        break;
    }
    return std::nullopt;
}

void OrderRecord::Texts::keep(const JsonView &object, const JsonScalarField *const (&fields)[FieldCount])
{
    // What the fields need, for one allocation that fits them exactly. The
    // kinds a scalar field does not carry (an unsigned number past the signed
    // range, a boolean, a map or a list: none an order is sent with) are
    // written out first, as JsonUtils::toText writes them, and kept as texts.
    qsizetype room = 0;
    QVarLengthArray<QByteArray, 2> written;
    for (const JsonScalarField *field : fields) {
        if (!field)
            continue;
        switch (field->type) {
        case JsonView::Type::Null:
            break;
        case JsonView::Type::String:
            room += varintSize(field->text.size()) + qsizetype(field->text.size());
            break;
        case JsonView::Type::Integer:
            room += varintSize(zigzag(field->integer));
            break;
        case JsonView::Type::Real:
            room += qsizetype(sizeof(double));
            break;
        default:
            written.append(textOf(object, *field)->toUtf8());
            room += varintSize(quint64(written.last().size())) + written.last().size();
            break;
        }
    }
    m_bytes = QByteArray(room, Qt::Uninitialized);
    char *out = m_bytes.data();
    quint32 kinds = 0;
    qsizetype nextWritten = 0;
    for (int i = 0; i < FieldCount; ++i) {
        const JsonScalarField *const field = fields[i];
        if (!field || field->type == JsonView::Type::Null)
            continue;
        std::string_view text;
        switch (field->type) {
        case JsonView::Type::String:
            text = field->text;
            break;
        case JsonView::Type::Integer:
            out = writeVarint(out, zigzag(field->integer));
            kinds |= quint32(Integer) << (2 * i);
            continue;
        case JsonView::Type::Real:
            std::memcpy(out, &field->real, sizeof(double));
            out += sizeof(double);
            kinds |= quint32(Real) << (2 * i);
            continue;
        default:
            text = std::string_view(written[nextWritten].constData(), size_t(written[nextWritten].size()));
            ++nextWritten;
            break;
        }
        out = writeVarint(out, text.size());
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
        kinds |= quint32(Utf8) << (2 * i);
    }
    m_kinds = kinds;
}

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
    for (const JsonView order : static_cast<const JsonView &>(*orders)) {
        if (!readOrder(order, day.orders.emplace_back()))
            return std::nullopt;
    }
    return day;
}
