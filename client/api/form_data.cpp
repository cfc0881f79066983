#include "api/form_data.h"

#include <QUrl>

#include <charconv>
#include <cmath>

namespace {

// The shortest text that reads back as the same double, always in plain
// decimal notation and always with a point, so the service sees a real.
QString realText(double number)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return QString::number(number, 'f', 1);
    }
    QString text = QString::fromLatin1(buffer, qsizetype(result.ptr - buffer));
    if (std::isfinite(number) && !text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

} // namespace

QString FormValue::text() const
{
    if (const auto *text = std::get_if<QString>(&m_value)) {
        return *text;
    }
    if (const auto *number = std::get_if<qint64>(&m_value)) {
        return QString::number(*number);
    }
    if (const auto *number = std::get_if<double>(&m_value)) {
        return realText(*number);
    }
    return QString();
}

namespace FormEncoding {

QByteArray encodeComponent(const QString &text)
{
    // toPercentEncoding keeps exactly the unreserved set (letters, digits,
    // "-", ".", "_", "~") and writes "%" itself as "%25", so every "%20" in
    // its output stands for a blank.
    QByteArray encoded = QUrl::toPercentEncoding(text);
    encoded.replace("%20", "+");
    return encoded;
}

QString decodeComponent(QByteArrayView encoded)
{
    QByteArray bytes = encoded.toByteArray();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QByteArray encode(const FormData &data)
{
    QByteArray out;
    bool first = true;
    for (const auto &[key, value] : data) {
        if (!first) {
            out += '&';
        }
        first = false;
        out += encodeComponent(key);
        if (!value.isNothing()) {
            out += '=';
            out += encodeComponent(value.text());
        }
    }
    return out;
}

} // namespace FormEncoding
