/*
 * Pure helpers behind the pricing settings, in three groups. For charge rules: hours are parsed
 * from time texts, and choosing a segment's end cuts the chain there and starts the next segment.
 * The same group builds the flat priceStr text for a new rule, and parses rules from JSON and
 * summarizes them. For card types: cards are split by kind "1", "2" and "3" into lists whose
 * entries each own a price input, filled from card prices and read back into them. For pricing
 * templates: the "全部"-plus-seven-days week options, ground choices, the template form body, and
 * template groups parsed from JSON.
 */
#include "pages/primary/setting/pricing_logic.h"

#include "model/price_rule_model.h"

#include <algorithm>

namespace PricingLogic {

// ---- charge rules ----

int hourOf(const QString &time)
{
    // The hour is the text before the first ':' ("08:30" gives 8, "24:00" gives 24); a non-number
    // or a negative gives -1.
    const QString digits = time.section(QLatin1Char(':'), 0, 0).trimmed();
    bool ok = false;
    const int hour = digits.toInt(&ok);
    return ok && hour >= 0 ? hour : -1;
}

QString hourText(int hour)
{
    // Zero-padded to two digits: 9 gives "09:00", 24 gives "24:00".
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

QStringList endChoices(const QString &startTime)
{
    QStringList ends;
    const int start = hourOf(startTime);
    // Ends run from the hour after the start up to 24. "08:00" gives "09:00" to "24:00", and an
    // unreadable start (-1) gives "00:00" to "24:00".
    for (int hour = std::max(start, -1) + 1; hour <= 24; ++hour)
        ends.append(hourText(hour));
    return ends;
}

PriceItemModel newSegment(const QString &start)
{
    // Runs from start to kDayEnd with fresh price inputs, so no two segments share a text
    // controller.
    PriceItemModel segment(start);
    segment.start = start;
    segment.end = kDayEnd;
    segment.standardPriceController = std::make_shared<TextController>();
    segment.memberPriceController = std::make_shared<TextController>();
    return segment;
}

bool chooseEnd(QList<PriceItemModel> &segments, int position, const QString &end)
{
    // An out-of-range position changes nothing and reports no new segment.
    if (position < 0 || position >= segments.size())
        return false;
    segments[position].end = end;
    // Segments after the changed one are dropped, since their starts follow from this end.
    // Example: with three segments, setting segment 0's end to "12:00" leaves one, then a segment
    // from "12:00" is added.
    segments.resize(position + 1);
    // An end at hour 24 or later closes the day: no new segment is added and false is returned.
    if (hourOf(end) >= 24)
        return false;
    segments.append(newSegment(end));
    return true;
}

void setMode(PriceItemModel &segment, const QString &label)
{
    segment.memberPriceMode = label;
    // The price type is "2" only for kDetailedMode; any other label gives "1".
    segment.priceType = label == kDetailedMode ? QStringLiteral("2") : QStringLiteral("1");
}

QString cardPart(const QList<RuleItemCardModel> &cards)
{
    QStringList entries;
    for (const RuleItemCardModel &card : cards)
        entries.append(card.type + QLatin1Char('-') + card.id + QLatin1Char('-') + card.price);
    return entries.join(QLatin1Char(','));
}

namespace {

QString inputText(const std::shared_ptr<TextController> &input)
{
    // A segment without an input counts as empty text.
    return input ? input->text() : QString();
}

} // namespace

QString segmentText(const PriceItemModel &segment)
{
    // Fields joined by '_': start hour, end hour, both prices, price type, cards. Example: 08:00
    // to 12:00 at 50 and 40, type 1, no cards gives "8_12_50_40_1_". The hours go through hourOf,
    // so leading zeros drop.
    return QStringList {
        QString::number(hourOf(segment.start)),
        QString::number(hourOf(segment.end)),
        inputText(segment.standardPriceController),
        inputText(segment.memberPriceController),
        segment.priceType,
        cardPart(segment.cardPriceList),
    }
        .join(QLatin1Char('_'));
}

QString priceStr(const QList<PriceItemModel> &segments)
{
    QStringList texts;
    for (const PriceItemModel &segment : segments)
        texts.append(segmentText(segment));
    // Segments joined by '&', in list order.
    return texts.join(QLatin1Char('&'));
}

FormData createRuleBody(const QString &ruleName, const QString &sort, const QList<PriceItemModel> &segments)
{
    return {
        {QStringLiteral("ruleName"), ruleName},
        {QStringLiteral("sort"), sort},
        {QStringLiteral("priceStr"), priceStr(segments)},
    };
}

std::optional<ChargeRule> ChargeRule::fromJson(const JsonView &object)
{
    // The record checks the rule and reads its prices as texts of two
    // decimals, which the segments keep as the amounts they are.
    const std::optional<PriceRuleModel> record = PriceRuleModel::fromJson(object);
    // A rule the record rejects yields nothing.
    if (!record)
        return std::nullopt;
    ChargeRule rule {record->id, record->ruleName, record->sort, {}};
    for (const PriceItemModel &item : record->items) {
        const std::optional<Money> standard = Money::parse(item.standardPrice);
        const std::optional<Money> member = Money::parse(item.memberPrice);
        // One unreadable price drops the whole rule, not just its segment.
        if (!standard || !member)
            return std::nullopt;
        rule.items.append({item.startTime, item.endTime, *standard, *member, item.priceType});
    }
    return rule;
}

QString segmentPhrase(const RuleSegment &segment)
{
    // Start and end appear as stored with ":00" appended; the prices go through Money::toString.
    return segment.startTime + QStringLiteral(":00 至 ") + segment.endTime + QStringLiteral(":00，散客价每小时")
        + segment.standardPrice.toString() + QStringLiteral("元，会员价每小时") + segment.memberPrice.toString()
        + QStringLiteral("元");
}

QString ruleSummary(const ChargeRule &rule)
{
    // No segments give empty text and one gives its phrase. Two or more give only the first and
    // last phrases on two lines, so middle segments never show.
    if (rule.items.isEmpty())
        return {};
    if (rule.items.size() == 1)
        return segmentPhrase(rule.items.first());
    return segmentPhrase(rule.items.first()) + QLatin1Char('\n') + segmentPhrase(rule.items.last());
}

// ---- amounts per card type ----

CardTypeChoice CardTypeChoice::fromCardType(const CardTypeModel &cardType)
{
    // Each choice gets a new text controller for its price; a missing card type name becomes empty
    // text.
    return {cardType.id, cardType.type, cardType.cardTypeName.value_or(QString()), std::make_shared<TextController>()};
}

const QList<CardTypeChoice> *CardTypeLists::ofKind(const QString &type) const
{
    // Kind "1" is value, "2" is count and "3" is hour; any other type has no list.
    if (type == QLatin1String("1"))
        return &value;
    if (type == QLatin1String("2"))
        return &count;
    if (type == QLatin1String("3"))
        return &hour;
    return nullptr;
}

QList<CardTypeChoice> *CardTypeLists::ofKind(const QString &type)
{
    // The non-const form reuses the const lookup and casts away the const that std::as_const
    // added, since this object is itself non-const.
    return const_cast<QList<CardTypeChoice> *>(std::as_const(*this).ofKind(type));
}

CardTypeLists sortCardTypes(const QList<CardTypeModel> &cardTypes)
{
    CardTypeLists lists;
    for (const CardTypeModel &cardType : cardTypes) {
        // Card types of any other kind are skipped.
        if (QList<CardTypeChoice> *list = lists.ofKind(cardType.type))
            list->append(CardTypeChoice::fromCardType(cardType));
    }
    return lists;
}

void fillCardInputs(const CardTypeLists &lists, const QList<RuleItemCardModel> &cards)
{
    // Every input is cleared first, so a card absent from cards leaves its field empty.
    for (const QList<CardTypeChoice> *list : {&lists.value, &lists.count, &lists.hour}) {
        for (const CardTypeChoice &choice : *list)
            choice.tc->clear();
    }
    for (const RuleItemCardModel &card : cards) {
        const QList<CardTypeChoice> *list = lists.ofKind(card.type);
        if (!list)
            continue;
        // Cards match by id within their own kind only; if cards repeats one, the later price is
        // the one that stays.
        for (const CardTypeChoice &choice : *list) {
            if (choice.id == card.id)
                choice.tc->setText(card.price);
        }
    }
}

QList<RuleItemCardModel> cardPricesFromInputs(const CardTypeLists &lists)
{
    QList<RuleItemCardModel> cards;
    // Output order: value cards, then count, then hour, each in its list order.
    const std::pair<const QList<CardTypeChoice> *, QString> kinds[] = {
        {&lists.value, QStringLiteral("1")},
        {&lists.count, QStringLiteral("2")},
        {&lists.hour, QStringLiteral("3")},
    };
    for (const auto &[list, type] : kinds) {
        for (const CardTypeChoice &choice : *list) {
            // An empty field means no price for that card and adds no entry.
            if (!choice.tc->text().isEmpty())
                cards.append({choice.id, choice.tc->text(), type});
        }
    }
    return cards;
}

// ---- pricing templates ----

QList<WeekOption> weekOptions()
{
    // Position 0 is "全部" and positions 1 to 7 are the days; each option's id is its position.
    const QStringList names {QStringLiteral("全部"), QStringLiteral("周一"), QStringLiteral("周二"),
        QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
        QStringLiteral("周日")};
    QList<WeekOption> options;
    for (int i = 0; i < names.size(); ++i)
        options.append({QString::number(i), names.at(i), false});
    return options;
}

void toggleWeek(QList<WeekOption> &options, int position)
{
    if (position < 0 || position >= options.size())
        return;
    // Ticking "全部" gives every option its new state, so all days go on or all go off together.
    if (position == 0) {
        const bool tick = !options.first().select;
        for (WeekOption &option : options)
            option.select = tick;
        return;
    }
    WeekOption &option = options[position];
    option.select = !option.select;
    // Unticking any day clears "全部".
    if (!option.select) {
        options.first().select = false;
        return;
    }
    // Ticking a day re-ticks "全部" once days 1 to 7 are all ticked.
    const bool everyDay
        = std::all_of(options.cbegin() + 1, options.cend(), [](const WeekOption &day) { return day.select; });
    if (everyDay)
        options.first().select = true;
}

bool anyWeekTicked(const QList<WeekOption> &options)
{
    return std::any_of(options.cbegin(), options.cend(), [](const WeekOption &option) { return option.select; });
}

QString weeksParam(const QList<WeekOption> &options)
{
    QStringList ids;
    for (const WeekOption &option : options) {
        // Only ticked days are sent, never the "全部" id: Monday and Wednesday give "1_3".
        if (option.select && option.id != QLatin1String("0"))
            ids.append(option.id);
    }
    return ids.join(QLatin1Char('_'));
}

QString weeksText(const QString &weeks)
{
    static const QStringList names {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
        QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
    QString text;
    // Maps ids back to names: "1_3" becomes "周一、周三"; any other character is copied as it is.
    for (const QChar c : weeks) {
        if (c == QLatin1Char('_'))
            text += QStringLiteral("、");
        else if (c >= QLatin1Char('1') && c <= QLatin1Char('7'))
            text += names.at(c.unicode() - '1');
        else
            text += c;
    }
    return text;
}

QList<GroundChoice> groundChoices(const QList<GroundModel> &grounds)
{
    QList<GroundChoice> choices;
    // Every choice starts unticked.
    for (const GroundModel &ground : grounds)
        choices.append({ground.id, ground.groundName, false});
    return choices;
}

bool allGroundsTicked(const QList<GroundChoice> &grounds)
{
    // An empty list counts as all ticked, by std::all_of.
    return std::all_of(grounds.cbegin(), grounds.cend(), [](const GroundChoice &ground) { return ground.select; });
}

bool anyGroundTicked(const QList<GroundChoice> &grounds)
{
    return std::any_of(grounds.cbegin(), grounds.cend(), [](const GroundChoice &ground) { return ground.select; });
}

QString groundIdsParam(const QList<GroundChoice> &grounds)
{
    QStringList ids;
    for (const GroundChoice &ground : grounds) {
        if (ground.select)
            ids.append(ground.id);
    }
    // Ticked ids joined by commas, not by underscores as for weeks.
    return ids.join(QLatin1Char(','));
}

FormData createTemplateBody(const TemplateForm &form)
{
    return {
        {QStringLiteral("priceName"), form.priceName},
        {QStringLiteral("weeks"), weeksParam(form.weeks)},
        {QStringLiteral("projectId"), form.projectId},
        {QStringLiteral("groundIds"), groundIdsParam(form.grounds)},
        {QStringLiteral("ruleId"), form.ruleId},
        {QStringLiteral("statusId"), form.status ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("sort"), form.sort},
    };
}

std::optional<PriceTemplate> PriceTemplate::fromJson(const JsonView &object)
{
    if (!object.isObject())
        return std::nullopt;
    // enabled only when statusId exists and reads as the whole number 1; a missing or any other
    // value means disabled.
    const std::optional<JsonView> status = object.find("statusId");
    return PriceTemplate {JsonUtils::field(object, "id"), JsonUtils::field(object, "templateName"),
        JsonUtils::field(object, "weeks"), JsonUtils::field(object, "ruleName"),
        status && JsonUtils::wholeNumber(*status) == 1};
}

QList<TemplateGroup> templateGroups(const JsonView &groups, const QList<TemplateGroup> &previous)
{
    QList<TemplateGroup> result;
    for (const JsonView group : groups) {
        TemplateGroup entry;
        entry.projectName = JsonUtils::field(group, "projectName");
        if (const std::optional<JsonView> templates = group.find("templates")) {
            for (const JsonView object : *templates) {
                // Templates that fail to parse are skipped; a group is kept even when none remain.
                if (std::optional<PriceTemplate> priceTemplate = PriceTemplate::fromJson(object))
                    entry.templates.append(std::move(*priceTemplate));
            }
        }
        result.append(entry);
    }
    // showDetail flags carry over by position only when the group count is unchanged; otherwise
    // every group's flag starts false.
    const bool keep = result.size() == previous.size();
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i].showDetail = keep && previous.at(i).showDetail;
    return result;
}

QString templateStatusText(const PriceTemplate &priceTemplate)
{
    return priceTemplate.enabled ? QStringLiteral("启用") : QStringLiteral("停用");
}

} // namespace PricingLogic
