#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One recharge of the recharge statement.
struct RechargeCardModel {
    QString realName;
    QString mobile;
    QString cardId;
    QString cardTypeName;
    QString oldNum; // two decimals whatever the unit
    QString rechargeNum; // two decimals for "元", else none
    // oldNum plus rechargeNum as shown, with the decimals of rechargeNum.
    QString balanceAfter;
    QString unit;
    QString paymentType;
    QString expiredDate; // "yyyy-MM-dd HH:mm"
    QString createTime; // "yyyy-MM-dd HH:mm"
    QString creator;
    QString remark;

    const QString &total() const { return balanceAfter; }

    bool operator==(const RechargeCardModel &) const = default;

    // Nothing when "oldNum" or "rechargeNum" is not a number.
    static std::optional<RechargeCardModel> fromJson(const JsonView &object);
};
