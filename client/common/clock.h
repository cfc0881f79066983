#pragma once

#include <QDateTime>

#include <functional>

// The time as the program sees it. Tests replace it to move time on.
class Clock {
public:
    static QDateTime now();
    // Pass an empty function to go back to the system clock.
    static void setForTesting(std::function<QDateTime()> now);
};
