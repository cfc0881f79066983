#pragma once

#include "api/form_data.h"
#include "common/json.h"
#include "common/money.h"
#include "common/text_controller.h"
#include "model/card_type_model.h"
#include "model/ground_model.h"
#include "model/price_rule_item_card_model.h"
#include "model/price_rule_item_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The pure rules of the charge rules and pricing templates of the settings
// page: the segment editor, the text that carries a rule's segments, the
// amounts per card type, the weekday and ground choices, and the bodies of
// the requests.
namespace PricingLogic {

inline const QString kUnifiedMode = QStringLiteral("统一设置");
inline const QString kDetailedMode = QStringLiteral("详细设置");
inline const QString kDayStart = QStringLiteral("00:00");
inline const QString kDayEnd = QStringLiteral("24:00");

// ---- charge rules ----

// The hour of a time text: the whole number before its ":" ("08:00" and "08"
// give 8); -1 when there is none.
int hourOf(const QString &time);
// "HH:00".
QString hourText(int hour);

// The ends a segment starting at `startTime` may take: every hour after its
// start up to and including 24:00 ("23:00" offers "24:00" alone).
QStringList endChoices(const QString &startTime);

// A segment of the editor starting at `start`, ending at 24:00: empty price
// inputs of its own, one member price for every card, no card amounts.
PriceItemModel newSegment(const QString &start);

// Choosing `end` for the segment at `position`: the segments after it go,
// with their prices; unless the end is 24:00 a new empty segment from there
// to 24:00 is appended, so the day stays covered. True when one was appended.
bool chooseEnd(QList<PriceItemModel> &segments, int position, const QString &end);

// The mode select: "统一设置" is price type "1", "详细设置" "2". Nothing else
// of the segment changes: its member price and card amounts stay, and both
// are sent whatever the mode.
void setMode(PriceItemModel &segment, const QString &label);

// "type-id-price" per entry, joined by ",".
QString cardPart(const QList<RuleItemCardModel> &cards);

// One segment: start hour, end hour, standard price and member price as
// typed, price type and card part, joined by "_".
QString segmentText(const PriceItemModel &segment);
// The segments joined by "&": what "/setting/create_rules" takes as "priceStr".
QString priceStr(const QList<PriceItemModel> &segments);

// "/setting/create_rules".
FormData createRuleBody(const QString &ruleName, const QString &sort, const QList<PriceItemModel> &segments);

// A segment of a listed rule: its whole hours as the service wrote them,
// padded to two digits ("08"), and its prices per hour.
struct RuleSegment {
    QString startTime;
    QString endTime;
    Money standardPrice;
    Money memberPrice;
    QString priceType;

    bool operator==(const RuleSegment &) const = default;
};

// A rule of "/setting/get_rules_list" with its segments in the service's order.
struct ChargeRule {
    QString id;
    QString ruleName;
    QString sort;
    QList<RuleSegment> items;

    // Nothing unless the rule is whole: a map whose "items" are absent or a
    // list of segments that each have both prices as numbers.
    bool operator==(const ChargeRule &) const = default;

    static std::optional<ChargeRule> fromJson(const JsonView &object);
};

// "08:00 至 12:00，散客价每小时50.00元，会员价每小时40.00元".
QString segmentPhrase(const RuleSegment &segment);
// The table's summary: the first segment's phrase and, for two or more, a
// line break and the last one's. A rule without segments shows nothing.
QString ruleSummary(const ChargeRule &rule);

// ---- amounts per card type ----

// An enabled card type as the amounts dialog offers it, with the input of the
// amount being typed for it. The input belongs to the card type: the dialog
// of every segment uses it in turn.
struct CardTypeChoice {
    QString id;
    QString type;
    QString cardTypeName;
    std::shared_ptr<TextController> tc;

    // With a new empty input.
    static CardTypeChoice fromCardType(const CardTypeModel &cardType);
};

// The card types of the three kinds, in the order the dialog's tabs show them.
struct CardTypeLists {
    QList<CardTypeChoice> value;
    QList<CardTypeChoice> count;
    QList<CardTypeChoice> hour;

    // The list of card kind "1", "2" or "3"; nothing for another kind.
    const QList<CardTypeChoice> *ofKind(const QString &type) const;
    QList<CardTypeChoice> *ofKind(const QString &type);
};

// Sorts the enabled card types into their kinds; a type of another kind is
// dropped. Each gets a new empty input.
CardTypeLists sortCardTypes(const QList<CardTypeModel> &cardTypes);

// Opening the dialog for a segment: every input emptied, then each of the
// segment's amounts put into the input of its card type of its kind.
void fillCardInputs(const CardTypeLists &lists, const QList<RuleItemCardModel> &cards);

// "确定": one amount per card type whose input is not empty, stored-value
// types first, then count, then hour types, each in list order.
QList<RuleItemCardModel> cardPricesFromInputs(const CardTypeLists &lists);

// ---- pricing templates ----

// A weekday of "定价时间": "0" stands for the whole week and is never sent.
struct WeekOption {
    QString id;
    QString week;
    bool select = false;

    bool operator==(const WeekOption &) const = default;
};

// "全部", then "周一" to "周日", none ticked.
QList<WeekOption> weekOptions();

// A tap on the option at `position`. "全部" ticks every day, or unticks
// every one when it was ticked. A day flips; ticking the last unticked day
// ticks "全部" too, and unticking any day unticks "全部".
void toggleWeek(QList<WeekOption> &options, int position);

bool anyWeekTicked(const QList<WeekOption> &options);
// The ticked days but "全部", in option order, joined by "_" ("1_3_5").
QString weeksParam(const QList<WeekOption> &options);

// "1_3_5" as "周一、周三、周五".
QString weeksText(const QString &weeks);

// A ground of the template form's project and whether it is ticked.
struct GroundChoice {
    QString id;
    QString groundName;
    bool select = false;
};

// The grounds in their order, none ticked.
QList<GroundChoice> groundChoices(const QList<GroundModel> &grounds);
// True when no ground is left unticked.
bool allGroundsTicked(const QList<GroundChoice> &grounds);
bool anyGroundTicked(const QList<GroundChoice> &grounds);
// The ids of the ticked grounds in list order, joined by ",".
QString groundIdsParam(const QList<GroundChoice> &grounds);

// The form of side panel 1 as the user filled it.
struct TemplateForm {
    QString priceName;
    QList<WeekOption> weeks;
    QString projectId;
    QList<GroundChoice> grounds;
    QString ruleId;
    bool status = true;
    QString sort;
};

// "/setting/create_template".
FormData createTemplateBody(const TemplateForm &form);

// A template of the list; a text the service left out is "null".
struct PriceTemplate {
    QString id;
    QString templateName;
    // "1_3_5".
    QString weeks;
    QString ruleName;
    // "statusId" is 1, sent as a number or as a text.
    bool enabled = false;

    bool operator==(const PriceTemplate &) const = default;

    // Nothing for anything but a map.
    static std::optional<PriceTemplate> fromJson(const JsonView &object);
};

// One project's templates in the list, and whether the group is expanded.
struct TemplateGroup {
    QString projectName;
    QList<PriceTemplate> templates;
    bool showDetail = false;

    bool operator==(const TemplateGroup &) const = default;
};

// The groups of a reply. Expanded groups stay expanded, position by
// position, when the reply has as many groups as `previous`; with another
// number of groups every one is collapsed.
QList<TemplateGroup> templateGroups(const JsonView &groups, const QList<TemplateGroup> &previous);

// "启用" or "停用".
QString templateStatusText(const PriceTemplate &priceTemplate);

} // namespace PricingLogic
