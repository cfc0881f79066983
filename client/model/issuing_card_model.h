#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One issued card of the card-issue statement.
struct IssuingCardModel {
    QString realname;
    QString mobile;
    QString cardId;
    QString cardTypeName;
    QString price; // two decimals
    QString initialNum;
    QString leftnumUnits;
    QString paymentType;
    QString datetimeStart; // "yyyy-MM-dd HH:mm"
    QString creator;
    QString remark;

    bool operator==(const IssuingCardModel &) const = default;

    static std::optional<IssuingCardModel> fromJson(const JsonView &object);
};
