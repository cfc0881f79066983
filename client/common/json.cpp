#include "common/json.h"

#include <QByteArray>

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace dom = simdjson::dom;

// A parsed reply: the reader's tape and strings, which every handle points into.
struct JsonDocument {
    dom::document dom;
};

// The reader's elements and iterators are small, trivially copyable values;
// the handles carry them as bytes so that the reader's headers stay here.
struct JsonAccess {
    template<typename T> static T load(const JsonDetail::Slot &slot) noexcept
    {
        static_assert(sizeof(T) <= sizeof(JsonDetail::Slot) && std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(static_cast<void *>(&value), slot.bytes, sizeof(T));
        return value;
    }

    template<typename T> static JsonDetail::Slot store(const T &value) noexcept
    {
        static_assert(sizeof(T) <= sizeof(JsonDetail::Slot) && std::is_trivially_copyable_v<T>);
        JsonDetail::Slot slot {};
        std::memcpy(slot.bytes, static_cast<const void *>(&value), sizeof(T));
        return slot;
    }

    static dom::element element(const JsonView &view) noexcept { return load<dom::element>(view.m_element); }

    static JsonView view(const dom::element &element) noexcept { return JsonView(store(element)); }

    static Json json(std::shared_ptr<const JsonDocument> document)
    {
        const JsonView root = view(document->dom.root());
        return Json(std::move(document), root);
    }
};

namespace {

bool beyond64Bits(std::string_view digits, bool negative)
{
    const std::string_view limit
        = negative ? std::string_view("9223372036854775808") : std::string_view("18446744073709551615");
    return digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A reply the parser refuses for its numbers may hold an integer beyond 64
// bits, which the parser refuses where a real of the same size would be read.
// The copy returned here writes such integers as reals (".0" appended); it is
// empty when there is none, so that a text refused for another reason is not
// read twice.
std::string widenHugeIntegers(QByteArrayView bytes)
{
    std::string widened;
    widened.reserve(size_t(bytes.size()) + 64);
    bool changed = false;
    bool inString = false;
    bool escaped = false;
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at < end) {
        const char c = *at;
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            widened += c;
            ++at;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            inString = c == '"';
            widened += c;
            ++at;
            continue;
        }
        const char *const start = at;
        const bool negative = c == '-';
        if (negative) {
            ++at;
        }
        const char *const digits = at;
        while (at < end && isDigit(*at)) {
            ++at;
        }
        const std::string_view integer(digits, size_t(at - digits));
        const bool plain = at == end || (*at != '.' && *at != 'e' && *at != 'E');
        while (at < end && (isDigit(*at) || *at == '.' || *at == 'e' || *at == 'E' || *at == '+' || *at == '-')) {
            ++at;
        }
        widened.append(start, size_t(at - start));
        if (plain && !integer.empty() && beyond64Bits(integer, negative)) {
            widened += ".0";
            changed = true;
        }
    }
    return changed ? widened : std::string();
}

// One parser per thread, reused: it keeps its buffers between replies. Each
// reply gets a document of its own, which lives as long as a handle to it.
dom::parser &threadParser()
{
    thread_local dom::parser parser = [] {
        dom::parser p {size_t(JsonUtils::kMaxBytes)};
        // Longer texts grow the capacity; the depth stays.
        if (p.allocate(4096, size_t(JsonUtils::kMaxDepth)) != simdjson::SUCCESS) {
            qFatal("cannot allocate the JSON parser");
        }
        return p;
    }();
    return parser;
}

// The document of the last reply that is gone, kept for the next reply of
// this thread: a document's buffers are as large as the longest text it has
// held, and fresh ones cost the system a page fault for every page the parse
// then writes, as much again as the parse itself. Documents of texts past
// kSpareLimit bytes are freed instead.
constexpr std::size_t kSpareLimit = 4 * 1024 * 1024;
thread_local std::unique_ptr<JsonDocument> t_spare;

void recycle(JsonDocument *done)
{
    // Runs where the last handle goes; on another thread the document simply
    // serves that thread next.
    if (!t_spare && done->dom.capacity() <= kSpareLimit) {
        t_spare.reset(done);
    } else {
        delete done;
    }
}

// `padded`: the bytes are followed by SIMDJSON_PADDING more of their own
// allocation, which the parser may read past the end (it does not use them).
std::shared_ptr<JsonDocument> parseDocument(QByteArrayView bytes, bool padded = false)
{
    if (bytes.isEmpty() || bytes.size() > JsonUtils::kMaxBytes) {
        return nullptr;
    }
    std::unique_ptr<JsonDocument> document = t_spare ? std::move(t_spare) : std::make_unique<JsonDocument>();
    dom::parser &parser = threadParser();
    // Otherwise the parser copies the bytes into a padded buffer of its own.
    simdjson::error_code error
        = parser.parse_into_document(document->dom, bytes.data(), size_t(bytes.size()), !padded).error();
    if (error == simdjson::NUMBER_ERROR) {
        const std::string widened = widenHugeIntegers(bytes);
        if (!widened.empty() && widened.size() <= size_t(JsonUtils::kMaxBytes)) {
            error = parser.parse_into_document(document->dom, widened.data(), widened.size(), true).error();
        }
    }
    if (error != simdjson::SUCCESS) {
        recycle(document.release());
        return nullptr;
    }
    return std::shared_ptr<JsonDocument>(document.release(), recycle);
}

// The null, empty list and empty map that handles start as. They are parsed
// once and never freed, so that no handle outlives them at exit.
const Json &constant(const char *text)
{
    return *new Json(JsonAccess::json(parseDocument(QByteArrayView(text))));
}

const Json &nullConstant()
{
    static const Json &value = constant("null");
    return value;
}

} // namespace

JsonView::JsonView() noexcept : m_element(nullConstant().m_element) { }

namespace {
JsonView::Type kindOf(dom::element_type type)
{
    switch (type) {
    case dom::element_type::ARRAY:
        return JsonView::Type::Array;
    case dom::element_type::OBJECT:
        return JsonView::Type::Object;
    case dom::element_type::INT64:
        return JsonView::Type::Integer;
    case dom::element_type::UINT64:
        return JsonView::Type::Unsigned;
    case dom::element_type::DOUBLE:
        return JsonView::Type::Real;
    case dom::element_type::STRING:
        return JsonView::Type::String;
    case dom::element_type::BOOL:
        return JsonView::Type::Bool;
    case dom::element_type::NULL_VALUE:
        break;
    }
    return JsonView::Type::Null;
}
} // namespace

JsonView::Type JsonView::type() const noexcept
{
    return kindOf(JsonAccess::element(*this).type());
}

bool JsonView::toBool() const noexcept
{
    bool value = false;
    return JsonAccess::element(*this).get_bool().get(value) == simdjson::SUCCESS && value;
}

std::int64_t JsonView::toInt64() const noexcept
{
    const dom::element element = JsonAccess::element(*this);
    return element.is_int64() ? int64_t(element.get_int64().value_unsafe()) : 0;
}

std::uint64_t JsonView::toUInt64() const noexcept
{
    const dom::element element = JsonAccess::element(*this);
    return element.is_uint64() ? uint64_t(element.get_uint64().value_unsafe()) : 0;
}

double JsonView::toDouble() const noexcept
{
    double value = 0;
    // get_double also converts integers.
    return JsonAccess::element(*this).get_double().get(value) == simdjson::SUCCESS ? value : 0;
}

std::string_view JsonView::toStringView() const noexcept
{
    std::string_view value;
    return JsonAccess::element(*this).get_string().get(value) == simdjson::SUCCESS ? value : std::string_view();
}

std::size_t JsonView::size() const noexcept
{
    const dom::element element = JsonAccess::element(*this);
    switch (element.type()) {
    case dom::element_type::ARRAY:
        return element.get_array().value_unsafe().size();
    case dom::element_type::OBJECT:
        return element.get_object().value_unsafe().size();
    default:
        return 0;
    }
}

std::optional<JsonView> JsonView::find(std::string_view key) const noexcept
{
    const dom::element element = JsonAccess::element(*this);
    if (element.type() != dom::element_type::OBJECT) {
        return std::nullopt;
    }
    const dom::object object = element.get_object().value_unsafe();
    std::optional<JsonView> found;
    for (const dom::key_value_pair field : object) {
        if (field.key == key) {
            found = JsonAccess::view(field.value);
        }
    }
    return found;
}

namespace {
// The reader's own iterator behind each kind of cursor.
template<typename Value> struct CursorOf;
template<> struct CursorOf<JsonView> {
    using type = dom::array::iterator;
};
template<> struct CursorOf<JsonField> {
    using type = dom::object::iterator;
};
} // namespace

template<> JsonView JsonView::Cursor<JsonView>::operator*() const noexcept
{
    return JsonAccess::view(*JsonAccess::load<dom::array::iterator>(m_at));
}

template<> JsonField JsonView::Cursor<JsonField>::operator*() const noexcept
{
    const dom::key_value_pair field = *JsonAccess::load<dom::object::iterator>(m_at);
    return JsonField {field.key, JsonAccess::view(field.value)};
}

template<typename Value> JsonView::Cursor<Value> &JsonView::Cursor<Value>::operator++() noexcept
{
    auto at = JsonAccess::load<typename CursorOf<Value>::type>(m_at);
    ++at;
    m_at = JsonAccess::store(at);
    return *this;
}

template<typename Value> bool JsonView::Cursor<Value>::operator==(const Cursor &other) const noexcept
{
    using Inner = typename CursorOf<Value>::type;
    return JsonAccess::load<Inner>(m_at) == JsonAccess::load<Inner>(other.m_at);
}

template class JsonView::Cursor<JsonView>;
template class JsonView::Cursor<JsonField>;

namespace {
// The first or the past-the-end position of a list; anything but a list has
// no elements, so both are the same position there.
JsonDetail::Slot listPosition(const dom::element &element, bool atEnd)
{
    if (element.type() != dom::element_type::ARRAY) {
        return JsonAccess::store(dom::array().begin());
    }
    const dom::array list = element.get_array().value_unsafe();
    return JsonAccess::store(atEnd ? list.end() : list.begin());
}
} // namespace

JsonView::Iterator JsonView::begin() const noexcept
{
    Iterator it;
    it.m_at = listPosition(JsonAccess::element(*this), false);
    return it;
}

JsonView::Iterator JsonView::end() const noexcept
{
    Iterator it;
    it.m_at = listPosition(JsonAccess::element(*this), true);
    return it;
}

JsonView::Fields JsonView::fields() const noexcept
{
    const dom::element element = JsonAccess::element(*this);
    Fields fields;
    if (element.type() == dom::element_type::OBJECT) {
        const dom::object object = element.get_object().value_unsafe();
        fields.first.m_at = JsonAccess::store(object.begin());
        fields.last.m_at = JsonAccess::store(object.end());
    } else {
        fields.first.m_at = JsonAccess::store(dom::object().begin());
        fields.last = fields.first;
    }
    return fields;
}

void JsonView::readFields(QVarLengthArray<JsonScalarField, 24> &out) const
{
    const dom::element element = JsonAccess::element(*this);
    if (element.type() != dom::element_type::OBJECT) {
        return;
    }
    const dom::object object = element.get_object().value_unsafe();
    for (auto it = object.begin(), end = object.end(); it != end; ++it) {
        // Filled member by member in place: a field put together elsewhere and
        // copied would be read back wider than it was written, which stalls.
        JsonScalarField &entry = out.emplace_back();
        entry.key = it.key();
        const dom::element value = it.value();
        entry.type = kindOf(value.type());
        if (entry.type == Type::String) {
            entry.text = value.get_string().value_unsafe();
        } else if (entry.type == Type::Integer) {
            entry.integer = value.get_int64().value_unsafe();
        } else if (entry.type == Type::Real) {
            entry.real = value.get_double().value_unsafe();
        }
    }
}

Json::Json() : Json(nullConstant()) { }

Json Json::array()
{
    static const Json &value = constant("[]");
    return value;
}

Json Json::object()
{
    static const Json &value = constant("{}");
    return value;
}

std::optional<Json> Json::find(std::string_view key) const
{
    const std::optional<JsonView> found = JsonView::find(key);
    if (!found) {
        return std::nullopt;
    }
    return hold(*found);
}

Json Json::front() const
{
    const JsonView::Iterator first = JsonView::begin();
    return first == JsonView::end() ? Json() : hold(*first);
}

namespace JsonUtils {

std::optional<Json> parse(QByteArrayView bytes)
{
    std::shared_ptr<JsonDocument> document = parseDocument(bytes);
    if (!document) {
        return std::nullopt;
    }
    return JsonAccess::json(std::move(document));
}

std::optional<Json> parse(const QByteArray &bytes)
{
    // Spare room at the end of the array is part of its allocation: read in
    // place when there is enough of it, saving a copy of a long reply.
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    std::shared_ptr<JsonDocument> document = parseDocument(QByteArrayView(bytes), padded);
    if (!document) {
        return std::nullopt;
    }
    return JsonAccess::json(std::move(document));
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString toJson(const JsonView &value)
{
    // The reader's writer keeps the keys in their order, writes reals in the
    // shortest form that reads back the same ("12.0", "1e+29") and leaves
    // non-ASCII text as it is.
    return QString::fromStdString(simdjson::minify(JsonAccess::element(value)));
}

QString realText(double value)
{
    // The reader's writer (toJson) writes a real with this very routine, so
    // that a real reads the same here as inside a written map or list.
    char digits[32];
    const char *const end = simdjson::internal::to_chars(digits, nullptr, value);
    return QString::fromLatin1(digits, qsizetype(end - digits));
}

QString toText(const JsonView &value)
{
    switch (value.type()) {
    case JsonView::Type::String:
        return toQString(value.toStringView());
    case JsonView::Type::Null:
        return QStringLiteral("null");
    case JsonView::Type::Integer:
        return QString::number(value.toInt64());
    case JsonView::Type::Unsigned:
        return QString::number(value.toUInt64());
    case JsonView::Type::Real:
        return realText(value.toDouble());
    case JsonView::Type::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return toJson(value);
    }
}

QString field(const JsonView &object, std::string_view key)
{
    const std::optional<JsonView> value = object.find(key);
    return value ? toText(*value) : QStringLiteral("null");
}

std::optional<QString> optionalField(const JsonView &object, std::string_view key)
{
    const std::optional<JsonView> value = object.find(key);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return toText(*value);
}

namespace {

std::optional<std::int64_t> wholeOf(double real)
{
    // Beyond 2^53 a real no longer tells whole numbers apart.
    if (!std::isfinite(real) || std::floor(real) != real || std::abs(real) > 9007199254740992.0)
        return std::nullopt;
    return std::int64_t(real);
}

std::optional<std::int64_t> wholeOfText(std::string_view text)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    bool ok = false;
    const qlonglong integer = bytes.toLongLong(&ok);
    if (ok)
        return integer;
    const double real = bytes.toDouble(&ok);
    return ok ? wholeOf(real) : std::nullopt;
}

} // namespace

std::optional<std::int64_t> wholeNumber(const JsonView &value)
{
    switch (value.type()) {
    case JsonView::Type::Integer:
        return value.toInt64();
    case JsonView::Type::Unsigned:
        return value.toUInt64() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())
            ? std::optional<std::int64_t>(std::int64_t(value.toUInt64()))
            : std::nullopt;
    case JsonView::Type::Real:
        return wholeOf(value.toDouble());
    case JsonView::Type::String:
        return wholeOfText(value.toStringView());
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> wholeNumber(const JsonScalarField &field)
{
    switch (field.type) {
    case JsonView::Type::Integer:
        return field.integer;
    case JsonView::Type::Real:
        return wholeOf(field.real);
    case JsonView::Type::String:
        return wholeOfText(field.text);
    default:
        return std::nullopt;
    }
}

} // namespace JsonUtils
