#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One extension of the card-extension statement.
struct ExtendCardModel {
    QString id;
    QString cardId;
    QString realName;
    QString mobile;
    QString cardTypeName;
    QString delayDays;
    QString expirydateBefore; // "yyyy-MM-dd"
    QString expirydateAfter; // "yyyy-MM-dd"
    QString money; // two decimals
    QString creator; // the operator, sent under the key "cratetor"
    QString createTime; // "yyyy-MM-dd HH:mm"
    QString remark;
    QString payMethod;

    bool operator==(const ExtendCardModel &) const = default;

    // Nothing when "money" is not a number.
    static std::optional<ExtendCardModel> fromJson(const JsonView &object);
};
