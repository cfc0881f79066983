#pragma once

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace booking {

using Json = nlohmann::ordered_json;

inline std::string str(const QString &text)
{
    return text.toStdString();
}

// A JSON string from a database value (NULL gives "").
inline Json textJson(const QVariant &value)
{
    return value.isNull() ? std::string() : value.toString().toStdString();
}

// Amounts and quantities: a whole value as a JSON integer (500, not 500.0),
// any other rounded to two decimals.
Json numberJson(double value);
inline Json numberJson(const QVariant &value)
{
    return numberJson(value.toDouble());
}

// A point in time as the client's stamps expect it: "yyyy-MM-ddTHH:mm:ss+hh:mm"
// in the service's local time, always with a numeric offset.
QString stampText(const QDateTime &time);
QString stampText(qint64 epochSeconds);

QString dateText(const QDate &date);

// The dates the service keeps (a card's expiry), as dateText writes them:
// four-digit years, up to 9999-12-31.
inline const QDate kLastStorableDate(9999, 12, 31);
inline bool isStorableDate(const QDate &date)
{
    return date.isValid() && date >= QDate(1, 1, 1) && date <= kLastStorableDate;
}

} // namespace booking
