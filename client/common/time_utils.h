#pragma once

#include <QString>

// Times of day travel as seconds since midnight and are shown as "HH:mm".
// Texts that are not HH:mm read their unreadable pieces as 0.

// "HH:mm" of `seconds`; left-over seconds are dropped and hours are not wrapped
// (86400 gives "24:00"). A negative count reads as 0.
QString secToTimeString(qint64 seconds);

// `time` plus `minutes`, wrapped at midnight ("23:30" plus 60 gives "00:30").
QString calculateTime(const QString &time, qint64 minutes);

// Seconds since midnight of "HH:mm", as decimal text ("08:30" gives "30600").
QString getSecondsFromTimeString(const QString &time);

// Seconds since midnight of "HH:mm", from its first and last pieces.
qint64 getTimeSecs(const QString &time);
