#pragma once

#include "common/json.h"
#include "common/text_controller.h"
#include "model/price_rule_item_card_model.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One time period of a charge rule with its prices (whole hours), and the
// editing state of that period in the charge-rule form. The form's controller
// owns the editing fields and announces their changes.
struct PriceItemModel {
    QString startTime; // "08"; a new period: the text it was made with
    QString endTime; // "22"; a new period: "24:00"
    QString standardPrice; // two decimals; "" for a new period
    QString memberPrice; // two decimals; "" for a new period
    // "1": one member price for every card type; "2": a price per card type.
    QString priceType = QStringLiteral("1");

    // Editing state. The start and end selects ("HH:00"); "" when read from the service.
    QString start;
    QString end;
    QString memberPriceMode = QStringLiteral("统一设置");
    // The standard and uniform member price inputs, shared with the form that
    // edits them; none when read from the service or made by the constructor.
    std::shared_ptr<TextController> standardPriceController;
    std::shared_ptr<TextController> memberPriceController;
    QList<RuleItemCardModel> cardPriceList;
    // Entries in cardPriceList, as text; "" when read from the service.
    QString cardPriceCount;

    PriceItemModel() = default;
    // A new period starting at `startTime`, ending "24:00", with no prices.
    explicit PriceItemModel(const QString &startTime);

    // Nothing when either price is not a number.
    static std::optional<PriceItemModel> fromJson(const JsonView &object);
};
