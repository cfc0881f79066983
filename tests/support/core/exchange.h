#pragma once

#include "core/wait_bounds.h"

#include "api/network_tool.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <optional>

// One exchange with the service through the client, waited for (at most 10 s):
// the envelope, or nothing when the exchange failed or took too long.
inline std::optional<BaseEntity> exchange(bool post, const QString &path, const FormData &data)
{
    std::optional<BaseEntity> answer;
    bool done = false;
    QObject context;
    const auto handler = [&](std::optional<BaseEntity> reply) {
        answer = std::move(reply);
        done = true;
    };
    if (post)
        NetworkTool::instance().post(path, data, &context, handler);
    else
        NetworkTool::instance().get(path, data, &context, handler);
    if (!QTest::qWaitFor([&done] { return done; }, kWaitBoundMs))
        return std::nullopt;
    return answer;
}
