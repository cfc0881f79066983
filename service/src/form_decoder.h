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

    bool contains(const QString &key) const { return m_fields.contains(key); }
    // Nothing when the key is absent; an empty text for a bare key.
    std::optional<QString> value(const QString &key) const;
    qsizetype size() const { return m_fields.size(); }

private:
    QHash<QString, QString> m_fields;
};

} // namespace booking
