#pragma once

#include <QString>

// The member price of one card type within one price period.
struct RuleItemCardModel {
    QString id; // the card type's id
    QString price; // as typed
    QString type; // the card kind: "1", "2" or "3"

    RuleItemCardModel() = default;
    RuleItemCardModel(QString id, QString price, QString type)
        : id(std::move(id)), price(std::move(price)), type(std::move(type))
    {
    }
};
