#pragma once

#include "api/network_tool.h"

#include <QObject>
#include <QString>
#include <QTest>

// Replies are handled in the order they arrive: once a probe sent after the
// exchanges under test has been answered, their replies have been applied.
// `probePath` is any path the server answers. False when no answer came.
inline bool settle(const QString &probePath = QStringLiteral("/probe"))
{
    bool answered = false;
    QObject context;
    NetworkTool::instance().get(probePath, &context, [&answered](std::optional<BaseEntity>) { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; }, 10000);
}
