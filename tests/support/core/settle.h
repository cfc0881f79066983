#pragma once

#include "api/network_tool.h"
#include "core/wait_bounds.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

// Waits until every exchange sent so far, and every request their handlers
// sent in turn, has ended and its handler has run, and the events those
// handlers posted (deferred deletes, queued shows and layouts) have run too.
// Replies arrive in any order (the client opens several connections), so
// waiting for one more answer would prove nothing about the others. False
// when the exchanges did not end within the time limit.
inline bool settle(int timeoutMs = kWaitBoundMs)
{
    NetworkTool &tool = NetworkTool::instance();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!QTest::qWaitFor(
                [&tool] { return tool.exchangesInFlight() == 0; }, int(qMax<qint64>(deadline.remainingTime(), 0))))
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (tool.exchangesInFlight() == 0)
            return true;
    }
}
