#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <variant>

// One value of a request map: nothing (sent as the bare key), a text, a whole
// number or a real number (always written with its point: 4.0 is "4.0").
class FormValue {
public:
    FormValue() = default;
    FormValue(std::nullptr_t) { }
    FormValue(const QString &text) : m_value(text) { }
    FormValue(const char *text) : m_value(QString::fromUtf8(text)) { }
    FormValue(int number) : m_value(qint64(number)) { }
    FormValue(qint64 number) : m_value(number) { }
    FormValue(double number) : m_value(number) { }

    bool isNothing() const { return std::holds_alternative<std::monostate>(m_value); }
    // The value's text form as it travels ("" for nothing).
    QString text() const;

    bool operator==(const FormValue &) const = default;

private:
    std::variant<std::monostate, QString, qint64, double> m_value;
};

// A request map: its entries travel in this order, keys exactly as written.
using FormData = QList<QPair<QString, FormValue>>;

namespace FormEncoding {
// application/x-www-form-urlencoded: UTF-8, percent-encoded, a blank as "+".
QByteArray encodeComponent(const QString &text);
QString decodeComponent(QByteArrayView encoded);
QByteArray encode(const FormData &data);
} // namespace FormEncoding
