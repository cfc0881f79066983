#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// A member card.
struct CardModel {
    QString cardId;
    QString cardTypeId;
    QString customerId;
    QString statusId;
    QString startTime;
    QString endTime;
    // Two decimals when `unit` is "元"; otherwise as sent (a count sent as 5.0 stays "5.0").
    QString leftNum;
    QString unit;
    QString realName;
    QString mobile;
    QString icon;
    QString cardTypeName;

    // The empty card (every text "") is the "no card chosen" value.
    CardModel() = default;
    CardModel(QString cardId, QString cardTypeId, QString customerId, QString statusId, QString startTime,
        QString endTime, QString leftNum, QString unit, QString realName, QString mobile, QString icon,
        QString cardTypeName);

    bool operator==(const CardModel &) const = default;

    // Nothing when a stored-value card's "leftNum" is not a number.
    static std::optional<CardModel> fromJson(const JsonView &object);
};
