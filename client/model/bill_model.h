#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One income or expense entry of the finance bill list.
struct BillListModel {
    QString time; // "yyyy-MM-dd HH:mm"
    std::optional<QString> orderId;
    // "办卡", "充值", "延期", "订场", or "退卡" for any other kind.
    QString orderType;
    QString money; // two decimals
    QString payTypeName;
    QString realname;
    QString mobile;
    QString operatorName; // "operator" (a C++ keyword)

    bool operator==(const BillListModel &) const = default;

    // Nothing when "money" is not a number or "orderId" is not a text.
    static std::optional<BillListModel> fromJson(const JsonView &object);
};
