#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One balance change of the balance-change statement.
struct AccountChangeModel {
    QString cardId;
    std::optional<QString> realName;
    QString mobile;
    QString leftNumAfter; // two decimals for "元", else none
    QString unit;
    QString cardTypeName;
    QString createTime; // "yyyy-MM-dd HH:mm"
    QString creator; // the operator, sent under the key "cratetor"
    QString remark;
    // "-20.00" when the balance fell by 20, "+20.00" when it rose; "+0" unchanged.
    QString changeText;

    const QString &changeNum() const { return changeText; }

    bool operator==(const AccountChangeModel &) const = default;

    // Nothing when a balance is not a number or "realName" is not a text.
    static std::optional<AccountChangeModel> fromJson(const JsonView &object);
};
