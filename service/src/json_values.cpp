/*
 * Formats values for the service's JSON replies. Amounts are rounded to cents and whole ones are
 * sent as integers. Points in time are written in local time with a numeric offset.
 */
#include "json_values.h"

#include <QTimeZone>

#include <cmath>

namespace booking {

Json numberJson(double value)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    // 500.004 rounds to 500 and goes out as the integer 500, and 3.14159 goes out as 3.14. The
    // 9e15 bound keeps the cast below 2^53, the point past which doubles no longer hold every
    // integer.
    if (std::isfinite(rounded) && rounded == std::trunc(rounded) && std::fabs(rounded) < 9e15)
        return static_cast<qint64>(rounded);
    return rounded;
}

QString stampText(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    // An offset of 28800 s is 480 minutes, written "+08:00"; -12600 s is written "-03:30".
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString stampText(qint64 epochSeconds)
{
    return stampText(QDateTime::fromSecsSinceEpoch(epochSeconds));
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace booking
