#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// A card type of the organisation. `type`: "1" stored-value, "2" count, "3" hour card.
struct CardTypeModel {
    QString id;
    QString type;
    std::optional<QString> cardTypeName;
    QString validityDate;
    QString value; // two decimals
    QString price; // as sent
    QString sort;
    QString status;
    QString initialQuantity;
    QString desc;

    // The empty card type (every text "", no name) stands for "全部卡种" and for no choice.
    CardTypeModel() = default;
    CardTypeModel(QString id, QString type, std::optional<QString> cardTypeName, QString validityDate, QString value,
        QString price, QString sort, QString status, QString initialQuantity, QString desc);

    bool operator==(const CardTypeModel &) const = default;

    // Nothing when "value" is not a number or "cardTypeName" is not a text.
    static std::optional<CardTypeModel> fromJson(const JsonView &object);
};
