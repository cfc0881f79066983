#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace booking {

// An amount a member card pays for one hour of a segment, by card kind
// (1 stored-value, 2 count, 3 hour) and card type.
struct CardAmount {
    int kind = 0;
    qint64 cardTypeId = 0;
    double price = 0;

    bool operator==(const CardAmount &) const = default;
};

// One segment of a charge rule, in whole hours of the day.
struct RuleSegment {
    int startHour = 0;
    int endHour = 0;
    double standardPrice = 0;
    // 0 when none was typed (members pay per card type then).
    double memberPrice = 0;
    // 1: one member price for every card; 2: an amount per card type.
    int priceType = 1;
    QList<CardAmount> cards;

    bool operator==(const RuleSegment &) const = default;
};

// A price as the rule form sends it, an amount as every amount the service
// takes ("60", "60.", "60.5", ".5"; RequestParams::parseAmount); nothing
// otherwise.
std::optional<double> priceNumber(const QString &text);

// The segments of a rule's "priceStr" (already form-decoded): segments
// joined by "&", each "start_end_standard_member_type_cards", the cards
// "kind-id-price" joined by ",". The segments must be whole hours that run
// from 0 to 24 without gap or overlap. A text that is none of this gives
// the reason to refuse it.
std::variant<QList<RuleSegment>, QString> parsePriceStr(const QString &text);

} // namespace booking
