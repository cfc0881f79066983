#pragma once

#include "tools/storage_keys.h"

#include <QString>

// Stores what signing in as the administrator of 星河体育中心 leaves behind,
// every section allowed, so that the window built next opens signed in.
inline void storeSignedInAdministrator()
{
    StorageKeys::loginStatus.setData(true);
    StorageKeys::roleId.setData(QStringLiteral("1,2,3,4,5,6"));
    StorageKeys::userName.setData(QStringLiteral("管理员"));
    StorageKeys::orgName.setData(QStringLiteral("星河体育中心"));
}
