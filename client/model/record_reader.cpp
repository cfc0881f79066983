#include "model/record_reader.h"

#include <cmath>
#include <cstring>

namespace RecordRules {

QString twoDigits(const QString &text)
{
    return text.size() >= 2 ? text : text.rightJustified(2, u'0');
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // toDouble also reads "inf" and "nan"; neither is an amount.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {
QString blankSeparators(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c == u'T' || c == u'+') {
            c = u' ';
        }
    }
    return result;
}
} // namespace

QString stamp(const QString &text)
{
    QString result = blankSeparators(text);
    if (result.size() >= 9) {
        result.chop(9);
    }
    return result;
}

QString date10(const QString &text)
{
    return blankSeparators(text.left(10));
}

} // namespace RecordRules

namespace {
// The share of the allocation's reference count that the texts not yet
// handed out stand for; it is given back at once when the record is done.
constexpr int kUnclaimed = 1 << 30;
// Room for the longest 64-bit integer in decimal, padding and terminator.
constexpr qsizetype kIntegerRoom = 22;

// UTF-8 that the reader has checked already, as UTF-16; returns the end of
// what was written. A sequence cut short (which a checked text never has)
// ends the text with a replacement character.
char16_t *decodeUtf8(std::string_view utf8, char16_t *out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *const end = in + utf8.size();
    while (in < end) {
        // Runs of ASCII, the bulk of most texts, eight bytes at a time.
        quint64 chunk;
        if (end - in >= 8 && (std::memcpy(&chunk, in, 8), (chunk & 0x8080808080808080ULL) == 0)) {
            for (int i = 0; i < 8; ++i) {
                out[i] = char16_t(in[i]);
            }
            in += 8;
            out += 8;
            continue;
        }
        const unsigned lead = *in;
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++in;
            continue;
        }
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (end - in < length) {
            *out++ = u'\xFFFD';
            break;
        }
        if (length == 2) {
            *out++ = char16_t(((lead & 0x1F) << 6) | (in[1] & 0x3F));
        } else if (length == 3) {
            *out++ = char16_t(((lead & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F));
        } else {
            const char32_t point
                = (((lead & 0x07) << 18) | ((in[1] & 0x3F) << 12) | ((in[2] & 0x3F) << 6) | (in[3] & 0x3F)) - 0x10000;
            *out++ = char16_t(0xD800 + (point >> 10));
            *out++ = char16_t(0xDC00 + (point & 0x3FF));
        }
        in += length;
    }
    return out;
}

// Keys are short: compared here rather than by a call into the C library.
bool sameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

RecordTexts::RecordTexts(qsizetype capacity)
{
    if (capacity <= 0) {
        return;
    }
    auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
    if (!header) {
        return;
    }
    // Each text handed out owns one reference without counting it; the rest
    // belong to this object until it ends, so a record costs two updates of
    // the count instead of one per text.
    header->ref_.storeRelaxed(kUnclaimed);
    m_header = header;
    m_at = data;
    m_end = data + capacity;
}

RecordTexts::~RecordTexts()
{
    if (!m_header) {
        return;
    }
    const int ours = kUnclaimed - m_handedOut;
    if (m_header->ref_.fetchAndSubOrdered(ours) == ours) {
        QTypedArrayData<char16_t>::deallocate(m_header);
    }
}

QString RecordTexts::take(char16_t *begin)
{
    const qsizetype size = m_at - begin;
    // Every text ends in a terminator, as a QString's own storage does.
    *m_at++ = u'\0';
    ++m_handedOut;
    return QString(QString::DataPointer(m_header, begin, size));
}

QString RecordTexts::fromUtf8(std::string_view utf8)
{
    // A UTF-8 text never has more UTF-16 units than bytes.
    if (!m_header || m_end - m_at < qsizetype(utf8.size()) + 1) {
        return QString();
    }
    char16_t *const begin = m_at;
    m_at = decodeUtf8(utf8, m_at);
    return take(begin);
}

QString RecordTexts::fromInteger(qint64 value, int minDigits)
{
    if (!m_header || m_end - m_at < kIntegerRoom) {
        return QString();
    }
    char16_t digits[20];
    int count = 0;
    // Negated as unsigned, so that the smallest 64-bit value has its digits too.
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    char16_t *const begin = m_at;
    if (value < 0) {
        *m_at++ = u'-';
    }
    for (int pad = count; pad < minDigits; ++pad) {
        *m_at++ = u'0';
    }
    while (count > 0) {
        *m_at++ = digits[--count];
    }
    return take(begin);
}

RecordReader::RecordReader(const JsonView &object) : m_texts(prepare(object)) { }

qsizetype RecordReader::prepare(const JsonView &object)
{
    m_object = object;
    object.readFields(m_fields);
    // Room for every text and integer of the map with its terminator and
    // padding to two digits.
    qsizetype room = 0;
    for (const JsonScalarField &field : m_fields) {
        if (field.type == JsonView::Type::String) {
            room += qsizetype(field.text.size()) + 2;
        } else if (field.type == JsonView::Type::Integer) {
            room += kIntegerRoom;
        }
    }
    return room;
}

const JsonScalarField *RecordReader::field(std::string_view key) const
{
    // From the end: of two fields with the same key the later one counts.
    for (qsizetype i = m_fields.size() - 1; i >= 0; --i) {
        if (sameKey(m_fields[i].key, key)) {
            return &m_fields[i];
        }
    }
    return nullptr;
}

std::optional<JsonView> RecordReader::find(std::string_view key) const
{
    return m_object.find(key);
}

QString RecordReader::writtenText(const JsonScalarField &field) const
{
    const std::optional<JsonView> value = m_object.find(field.key);
    return value ? JsonUtils::toText(*value) : QStringLiteral("null");
}

QString RecordReader::textOf(const JsonScalarField &field, int minDigits) const
{
    // Texts and whole numbers are most of what the service sends: they go into
    // the record's shared allocation; other kinds are written as toText does.
    QString text;
    switch (field.type) {
    case JsonView::Type::String:
        text = m_texts.fromUtf8(field.text);
        break;
    case JsonView::Type::Integer:
        text = m_texts.fromInteger(field.integer, field.integer >= 0 ? minDigits : 1);
        break;
    case JsonView::Type::Null:
        return QStringLiteral("null");
    default:
        break;
    }
    if (text.isNull()) {
        text = writtenText(field);
    }
    if (minDigits == 2 && text.size() < 2) {
        return RecordRules::twoDigits(text);
    }
    return text;
}

QString RecordReader::text(std::string_view key) const
{
    const JsonScalarField *found = field(key);
    return found ? textOf(*found, 1) : QStringLiteral("null");
}

std::optional<QString> RecordReader::optionalText(std::string_view key)
{
    const JsonScalarField *found = field(key);
    if (!found || found->type == JsonView::Type::Null) {
        return std::nullopt;
    }
    if (found->type != JsonView::Type::String) {
        m_ok = false;
        return std::nullopt;
    }
    return textOf(*found, 1);
}

QString RecordReader::twoDigits(std::string_view key) const
{
    const JsonScalarField *found = field(key);
    return found ? textOf(*found, 2) : QStringLiteral("null");
}

QString RecordReader::status(std::string_view key) const
{
    const JsonScalarField *found = field(key);
    if (!found)
        return QStringLiteral("null");
    if (const std::optional<std::int64_t> whole = JsonUtils::wholeNumber(*found))
        return QString::number(*whole);
    return textOf(*found, 1);
}

double RecordReader::number(std::string_view key)
{
    const JsonScalarField *found = field(key);
    std::optional<double> result;
    if (!found) {
    } else if (found->type == JsonView::Type::Integer) {
        result = double(found->integer);
    } else if (found->type == JsonView::Type::Real) {
        result = found->real;
    } else if (found->type == JsonView::Type::Unsigned) {
        result = m_object.find(key)->toDouble();
    } else if (found->type == JsonView::Type::String) {
        result = RecordRules::parseNumber(JsonUtils::toQString(found->text));
    }
    if (!result || !std::isfinite(*result)) {
        m_ok = false;
        return 0;
    }
    return *result;
}

QString RecordReader::money(std::string_view key)
{
    return RecordRules::fixed(number(key), 2);
}

QString RecordReader::byUnit(std::string_view key, const QString &unit)
{
    return RecordRules::fixed(number(key), RecordRules::decimalsFor(unit));
}

qint64 RecordReader::seconds(std::string_view key)
{
    const JsonScalarField *found = field(key);
    // Above the signed 64-bit range (an unsigned value) is no time of day either.
    if (found && found->type == JsonView::Type::Integer && found->integer >= 0) {
        return found->integer;
    }
    m_ok = false;
    return 0;
}

QString RecordReader::stamp(std::string_view key) const
{
    return RecordRules::stamp(text(key));
}

QString RecordReader::date10(std::string_view key) const
{
    return RecordRules::date10(text(key));
}
