#include "model/record_reader.h"

#include <array>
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

// Whole numbers below this are shown from texts made once and shared by every
// record (a copy of a QString counts a reference instead of allocating):
// statuses, kinds, months, days and small counts are most of what records show.
constexpr int kSharedNumbers = 100;

const QString &sharedNumber(int value, int minDigits)
{
    static const std::array<QString, 2 *kSharedNumbers> texts = [] {
        std::array<QString, 2 * kSharedNumbers> made;
        for (int i = 0; i < kSharedNumbers; ++i) {
            made[2 * i] = QString::number(i);
            made[2 * i + 1] = made[2 * i].rightJustified(2, u'0');
        }
        return made;
    }();
    return texts[2 * value + (minDigits == 2 ? 1 : 0)];
}

} // namespace

// A text of the reply in a QString of its own, sized for the most it can take
// (UTF-8 never has more UTF-16 units than bytes) and cut to what was written,
// which keeps the one allocation.
QString RecordText::fromUtf8(std::string_view utf8)
{
    QString text(qsizetype(utf8.size()), Qt::Uninitialized);
    auto *const begin = reinterpret_cast<char16_t *>(text.data());
    text.resize(decodeUtf8(utf8, begin) - begin);
    return text;
}

// `value` in decimal, left-padded with "0" to `minDigits` digits (1 or 2),
// written straight into its QString (QString::number goes through the
// locale's formatting, which costs more than the record it serves).
QString RecordText::fromInteger(qint64 value, int minDigits)
{
    if (value >= 0 && value < kSharedNumbers) {
        return sharedNumber(int(value), minDigits);
    }
    char16_t digits[20];
    int count = 0;
    // Negated as unsigned, so that the smallest 64-bit value has its digits too.
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const int padding = minDigits > count ? minDigits - count : 0;
    QString text((value < 0 ? 1 : 0) + padding + count, Qt::Uninitialized);
    QChar *out = text.data();
    if (value < 0) {
        *out++ = u'-';
    }
    for (int i = 0; i < padding; ++i) {
        *out++ = u'0';
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    return text;
}

RecordReader::RecordReader(const JsonView &object) : m_object(object)
{
    object.readFields(m_fields);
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
    // Texts and whole numbers are most of what the service sends: they are
    // written straight into their QStrings; other kinds as toText does.
    QString text;
    switch (field.type) {
    case JsonView::Type::String:
        text = RecordText::fromUtf8(field.text);
        break;
    case JsonView::Type::Integer:
        text = RecordText::fromInteger(field.integer, field.integer >= 0 ? minDigits : 1);
        break;
    case JsonView::Type::Null:
        return QStringLiteral("null");
    default:
        text = writtenText(field);
        break;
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
        return RecordText::fromInteger(*whole, 1);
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
