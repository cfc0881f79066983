#include "form_decoder.h"

#include <QByteArray>

namespace booking {

QString FormFields::decodeComponent(QByteArrayView component)
{
    const auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(component.size());
    for (qsizetype i = 0; i < component.size(); ++i) {
        const char c = component[i];
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%' && i + 2 < component.size() && hexValue(component[i + 1]) >= 0
            && hexValue(component[i + 2]) >= 0) {
            bytes.append(char(hexValue(component[i + 1]) * 16 + hexValue(component[i + 2])));
            i += 2;
        } else {
            // A "%" without two hexadecimal digits after it is taken as typed.
            bytes.append(c);
        }
    }
    return QString::fromUtf8(bytes);
}

FormFields FormFields::decode(QByteArrayView encoded)
{
    FormFields fields;
    qsizetype start = 0;
    while (start <= encoded.size()) {
        qsizetype end = encoded.indexOf('&', start);
        if (end < 0)
            end = encoded.size();
        const QByteArrayView pair = encoded.sliced(start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype equals = pair.indexOf('=');
            const QString key = decodeComponent(equals < 0 ? pair : pair.first(equals));
            const QString value = equals < 0 ? QString() : decodeComponent(pair.sliced(equals + 1));
            if (!fields.m_fields.contains(key))
                fields.m_fields.insert(key, value);
        }
        start = end + 1;
    }
    return fields;
}

std::optional<QString> FormFields::value(const QString &key) const
{
    const auto it = m_fields.constFind(key);
    if (it == m_fields.cend())
        return std::nullopt;
    return *it;
}

} // namespace booking
