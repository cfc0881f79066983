#pragma once

// The client reads every answer with one JSON reader that keeps integers and
// reals apart (a JSON 3 and 3.0 are different values for the records and the
// envelope), keeps the keys of an object in the order they arrived and refuses
// a text that is not UTF-8. A parsed reply is immutable: its values are read
// through handles that are cheap to copy and that keep the parsed reply alive.
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

struct JsonDocument;
struct JsonField;
struct JsonScalarField;

namespace JsonDetail {
// Room for one position in a parsed reply (the reader's own element or
// iterator, kept opaque so that only json.cpp sees the reader's headers).
struct alignas(8) Slot {
    unsigned char bytes[16];
};
} // namespace JsonDetail

// One value of a parsed reply, without ownership: valid while a Json of the
// same reply lives. Records and other code that reads a reply straight away
// take this; whatever is kept beyond the reply's handler is a Json.
class JsonView {
public:
    enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Real, String, Array, Object };

    // JSON null.
    JsonView() noexcept;

    Type type() const noexcept;
    bool isNull() const noexcept { return type() == Type::Null; }
    bool isBool() const noexcept { return type() == Type::Bool; }
    // A number written without a point or an exponent that fits 64 bits:
    // Integer when it fits a signed 64-bit value, Unsigned above that.
    bool isInteger() const noexcept { return type() == Type::Integer || type() == Type::Unsigned; }
    bool isReal() const noexcept { return type() == Type::Real; }
    bool isNumber() const noexcept { return isInteger() || isReal(); }
    bool isString() const noexcept { return type() == Type::String; }
    bool isArray() const noexcept { return type() == Type::Array; }
    bool isObject() const noexcept { return type() == Type::Object; }

    // The value when it is of that kind; false, 0 or "" otherwise. toDouble
    // reads any number.
    bool toBool() const noexcept;
    std::int64_t toInt64() const noexcept;
    std::uint64_t toUInt64() const noexcept;
    double toDouble() const noexcept;
    // UTF-8, valid while the reply lives.
    std::string_view toStringView() const noexcept;

    // Elements of a list or fields of a map; 0 for anything else.
    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    // The value under `key` of a map; nothing for a missing key or when this
    // is not a map. Of two fields with the same key the later one counts.
    std::optional<JsonView> find(std::string_view key) const noexcept;

    // A position among the elements of a list (Value JsonView) or the fields
    // of a map (Value JsonField).
    template<typename Value> class Cursor {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Value;

        Value operator*() const noexcept;
        Cursor &operator++() noexcept;
        bool operator==(const Cursor &other) const noexcept;

    private:
        friend class JsonView;
        JsonDetail::Slot m_at {};
    };
    using Iterator = Cursor<JsonView>;
    using FieldIterator = Cursor<JsonField>;

    // The elements of a list in order (none for anything else).
    Iterator begin() const noexcept;
    Iterator end() const noexcept;

    // The fields of a map in the order they arrived (none for anything else).
    struct Fields {
        FieldIterator first;
        FieldIterator last;
        FieldIterator begin() const noexcept { return first; }
        FieldIterator end() const noexcept { return last; }
    };
    Fields fields() const noexcept;

    // For code that reads many small maps in a row (the records): appends the
    // fields of a map to `out`, each with its kind and its text or integer
    // read out, in one pass (nothing for anything but a map).
    void readFields(QVarLengthArray<JsonScalarField, 24> &out) const;

private:
    friend class Json;
    friend struct JsonAccess;
    explicit JsonView(const JsonDetail::Slot &element) noexcept : m_element(element) { }
    JsonDetail::Slot m_element;
};

// One field of a map.
struct JsonField {
    std::string_view key;
    JsonView value;
};

// The cursors are defined with the reader, in json.cpp.
template<> JsonView JsonView::Cursor<JsonView>::operator*() const noexcept;
template<> JsonField JsonView::Cursor<JsonField>::operator*() const noexcept;
extern template class JsonView::Cursor<JsonView>;
extern template class JsonView::Cursor<JsonField>;

// One field of a map as JsonView::readFields gives it: its key, its kind and,
// for the kinds records read most, its value.
struct JsonScalarField {
    std::string_view key;
    JsonView::Type type = JsonView::Type::Null;
    std::string_view text; // when `type` is String
    std::int64_t integer = 0; // when `type` is Integer
    double real = 0; // when `type` is Real
};

// A value of a parsed reply that keeps the reply alive: copies share it and
// cost a reference count. What a controller keeps of a reply is held this way.
class Json : public JsonView {
public:
    // JSON null.
    Json();
    // An empty list and an empty map.
    static Json array();
    static Json object();

    // As JsonView::find, each result sharing this reply.
    std::optional<Json> find(std::string_view key) const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Json;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Json;

        Json operator*() const { return Json(*m_owner, *m_at); }
        Iterator &operator++() noexcept
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator &other) const noexcept { return m_at == other.m_at; }

    private:
        friend class Json;
        Iterator(const Json *owner, JsonView::Iterator at) : m_owner(owner), m_at(at) { }
        const Json *m_owner;
        JsonView::Iterator m_at;
    };
    Iterator begin() const { return Iterator(this, JsonView::begin()); }
    Iterator end() const { return Iterator(this, JsonView::end()); }
    // The first element of a list; JSON null when there is none.
    Json front() const;

    // `part`, a value inside this reply, held as a Json of its own.
    Json hold(const JsonView &part) const { return Json(*this, part); }

private:
    friend struct JsonAccess;
    Json(const Json &owner, const JsonView &part) : JsonView(part), m_document(owner.m_document) { }
    Json(std::shared_ptr<const JsonDocument> document, const JsonView &root)
        : JsonView(root), m_document(std::move(document))
    {
    }
    std::shared_ptr<const JsonDocument> m_document;
};

namespace JsonUtils {

// Far above any answer the service gives: a longer body is not read.
inline constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;
// Deeper nesting than any answer of the service; the writer and whatever else
// walks a value recurse once per level, so a deeper text is not read.
inline constexpr int kMaxDepth = 512;

// Parses `bytes`; nothing when they are not one complete JSON value in UTF-8,
// are nested more than kMaxDepth levels deep or are longer than kMaxBytes.
// An integer too large for 64 bits is read as a real, as a real of that size
// is; a number beyond the range of a real is refused.
std::optional<Json> parse(QByteArrayView bytes);
std::optional<Json> parse(const QByteArray &bytes);

QString toQString(std::string_view text);

// The display-ready text of a scalar: a string as it is, an integer in decimal,
// a real in the shortest form that reads back the same (12.0 stays "12.0"),
// true/false, and "null" for JSON null. Objects and lists are written as
// compact JSON.
QString toText(const JsonView &value);

// A real as toText writes it: the shortest form that reads back the same.
QString realText(double value);

// `value` as compact JSON, the keys of maps in the order they arrived.
QString toJson(const JsonView &value);

// The text of `object[key]`; "null" when `object` is not an object, the key is
// missing or its value is JSON null.
QString field(const JsonView &object, std::string_view key);

// Like field(), but nothing for a missing key or JSON null (optional fields).
std::optional<QString> optionalField(const JsonView &object, std::string_view key);

// A whole number however the service sends it: a JSON number (1, 1.0) or a
// text holding one ("1"); nothing for anything else. Statuses come both ways.
std::optional<std::int64_t> wholeNumber(const JsonView &value);
std::optional<std::int64_t> wholeNumber(const JsonScalarField &field);

} // namespace JsonUtils
