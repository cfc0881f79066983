#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace booking {

// The fields of a query string or of an application/x-www-form-urlencoded body.
// A key written without "=" is present with no value; when a key repeats, the
// first occurrence counts.
class FormFields {
public:
    static FormFields decode(QByteArrayView encoded);
    // "+" is a blank, then percent-decoding, then UTF-8.
    static QString decodeComponent(QByteArrayView component);
    // Whether `bytes` is well-formed UTF-8: every sequence complete and in its
    // shortest form, no surrogate (U+D800 to U+DFFF), nothing past U+10FFFF.
    static bool isUtf8(QByteArrayView bytes);

    bool contains(const QString &key) const { return m_fields.contains(key); }
    // Nothing when the key is absent; an empty text for a bare key.
    std::optional<QString> value(const QString &key) const;
    qsizetype size() const { return m_fields.size(); }

    // The first field, in the order sent, whose key or value is not UTF-8:
    // its key, or the key percent-encoded when the key itself is not. Nothing when every field is text. Such a field is
    // kept with replacement characters in place of the bad bytes; the request is meant to be refused, not read.
    const std::optional<QString> &invalidField() const { return m_invalidField; }

private:
    QHash<QString, QString> m_fields;
    std::optional<QString> m_invalidField;
};

} // namespace booking
