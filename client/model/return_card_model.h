#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One returned card of the card-return statement.
struct ReturnCardModel {
    QString realName;
    QString mobile;
    QString cardId;
    QString cardTypeName;
    QString returnNum; // two decimals for "元", else none
    QString unit;
    QString returnMoney; // two decimals
    QString returnTime; // "yyyy-MM-dd HH:mm"
    QString operatorName; // "operator" (a C++ keyword)
    QString remark;

    bool operator==(const ReturnCardModel &) const = default;

    // Nothing when "returnNum" or "returnMoney" is not a number.
    static std::optional<ReturnCardModel> fromJson(const JsonView &object);
};
