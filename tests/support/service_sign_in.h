#pragma once

#include "api/network_tool.h"
#include "service_fixture.h"
#include "tools/storage_keys.h"

#include <QObject>
#include <QTest>

// Signs the seeded administrator of `service` in the way the sign-in screen
// does and stores the values the shell reads.
inline bool signInAdministrator(ServiceFixture &service)
{
    bool done = false;
    bool ok = false;
    QObject context;
    const FormData query {{QStringLiteral("account"), service.adminAccount()},
        {QStringLiteral("password"), ServiceFixture::passwordDigest(service.adminPassword())}};
    NetworkTool::instance().get(
        QStringLiteral("/account/login"), query, &context, [&](std::optional<BaseEntity> reply) {
            done = true;
            if (!reply || !reply->isSuccess() || !reply->info || !reply->token || !reply->roleStr)
                return;
            const Json &info = *reply->info;
            StorageKeys::roleId.setData(*reply->roleStr);
            StorageKeys::token.setData(*reply->token);
            StorageKeys::loginStatus.setData(true);
            StorageKeys::orgName.setData(JsonUtils::field(info, "orgName"));
            StorageKeys::userIcon.setData(JsonUtils::field(info, "avatar"));
            StorageKeys::userName.setData(JsonUtils::field(info, "employeeName"));
            ok = true;
        });
    return QTest::qWaitFor([&done] { return done; }, 10000) && ok;
}
