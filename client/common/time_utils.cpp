/*
 * Converts between "HH:mm" texts and counts of seconds or minutes, reading each colon-separated
 * piece through piece(), so missing or unreadable pieces count as 0.
 */
#include "common/time_utils.h"

#include <QStringList>

namespace {

QString twoDigits(qint64 value)
{
    // Pads to at least two digits but never cuts: 100 hours gives "100".
    return QString::number(value).rightJustified(2, u'0');
}

// Pieces are read as 32-bit numbers so that hours × 3600 cannot overflow.
qint64 piece(const QStringList &pieces, qsizetype index)
{
    if (index < 0 || index >= pieces.size()) {
        return 0;
    }
    bool ok = false;
    const int value = pieces[index].toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString secToTimeString(qint64 seconds)
{
    seconds = qMax<qint64>(seconds, 0);
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds % 3600 / 60);
}

QString calculateTime(const QString &time, qint64 minutes)
{
    constexpr qint64 minutesPerDay = 24 * 60;
    const QStringList pieces = time.split(u':');
    const qint64 start = piece(pieces, 0) * 60 + piece(pieces, 1);
    // Reduce first: a huge count of minutes must not overflow the sum.
    qint64 total = (start % minutesPerDay + minutes % minutesPerDay) % minutesPerDay;
    // The remainder keeps the sign of a negative count: "00:10" minus 30 gives -20, moved to 1420,
    // "23:40".
    if (total < 0) {
        total += minutesPerDay;
    }
    return twoDigits(total / 60) + u':' + twoDigits(total % 60);
}

QString getSecondsFromTimeString(const QString &time)
{
    const QStringList pieces = time.split(u':');
    return QString::number(piece(pieces, 0) * 3600 + piece(pieces, 1) * 60);
}

qint64 getTimeSecs(const QString &time)
{
    const QStringList pieces = time.split(u':');
    // A text with one piece uses it twice: "08" gives 8 × 3600 + 8 × 60 = 29280.
    return piece(pieces, 0) * 3600 + piece(pieces, pieces.size() - 1) * 60;
}
