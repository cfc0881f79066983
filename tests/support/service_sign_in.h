#pragma once

#include "core/wait_bounds.h"

#include "api/network_tool.h"
#include "service_fixture.h"
#include "tools/storage_keys.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <QUrl>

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
    return QTest::qWaitFor([&done] { return done; }, kWaitBoundMs) && ok;
}

// Starts `service`, points the client at it and signs its administrator in;
// false, with the reason in `error`, when any of it fails.
inline bool startAndSignIn(ServiceFixture &service, QString *error)
{
    if (!service.start(error))
        return false;
    NetworkTool::instance().setBaseUrlForTesting(QUrl(service.baseUrl()));
    if (signInAdministrator(service))
        return true;
    *error = QStringLiteral("the administrator cannot sign in");
    return false;
}
