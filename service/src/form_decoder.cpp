#include "form_decoder.h"

#include <QByteArray>

namespace booking {

namespace {

// "+" is a blank, then percent-decoding: the bytes that were sent.
QByteArray decodeBytes(QByteArrayView component)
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
    return bytes;
}

} // namespace

QString FormFields::decodeComponent(QByteArrayView component)
{
    return QString::fromUtf8(decodeBytes(component));
}

bool FormFields::isUtf8(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The sequence's length, the bits its first byte carries, and the
        // least code point that needs that many bytes: anything below it is
        // an overlong form, which decoders that skip the check read as
        // another character (C0 AF as "/").
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1f;
            least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0f;
            least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false; // a continuation byte out of place, or F8 to FF
        }
        if (bytes.size() - i < length)
            return false;
        for (int k = 1; k < length; ++k) {
            const uchar next = uchar(bytes[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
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
            const QByteArray keyBytes = decodeBytes(equals < 0 ? pair : pair.first(equals));
            const QByteArray valueBytes = equals < 0 ? QByteArray() : decodeBytes(pair.sliced(equals + 1));
            const QString key = QString::fromUtf8(keyBytes);
            if (!fields.m_invalidField) {
                if (!isUtf8(keyBytes))
                    fields.m_invalidField = QString::fromLatin1(keyBytes.toPercentEncoding());
                else if (!isUtf8(valueBytes))
                    fields.m_invalidField = key;
            }
            if (!fields.m_fields.contains(key))
                fields.m_fields.insert(key, equals < 0 ? QString() : QString::fromUtf8(valueBytes));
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
