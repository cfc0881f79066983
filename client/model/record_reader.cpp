#include "model/record_reader.h"

#include <cmath>
#include <limits>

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

QString RecordReader::text(std::string_view key) const
{
    const Json *value = find(key);
    if (!value) {
        return QStringLiteral("null");
    }
    // Texts and whole numbers are most of what the service sends; writing them
    // directly spares the general writer, which the other kinds still go through.
    switch (value->type()) {
    case Json::value_t::string:
        return JsonUtils::toQString(value->get_ref<const std::string &>());
    case Json::value_t::number_integer:
        return QString::number(value->get<qint64>());
    case Json::value_t::number_unsigned:
        return QString::number(value->get<quint64>());
    default:
        return JsonUtils::toText(*value);
    }
}

std::optional<QString> RecordReader::optionalText(std::string_view key)
{
    const Json *value = find(key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        m_ok = false;
        return std::nullopt;
    }
    return JsonUtils::toQString(value->get_ref<const std::string &>());
}

QString RecordReader::twoDigits(std::string_view key) const
{
    return RecordRules::twoDigits(text(key));
}

double RecordReader::number(std::string_view key)
{
    const Json *value = find(key);
    std::optional<double> result;
    if (value && value->is_number()) {
        result = value->get<double>();
    } else if (value && value->is_string()) {
        result = RecordRules::parseNumber(JsonUtils::toQString(value->get_ref<const std::string &>()));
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
    const Json *value = find(key);
    if (value && value->is_number_unsigned()) {
        const auto seconds = value->get<quint64>();
        if (seconds <= quint64(std::numeric_limits<qint64>::max())) {
            return qint64(seconds);
        }
    } else if (value && value->is_number_integer() && value->get<qint64>() >= 0) {
        return value->get<qint64>();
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
