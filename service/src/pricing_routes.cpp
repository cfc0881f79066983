// The commands of the charge rules and pricing templates. Their reads
// ("/setting/get_rules_list", "/setting/get_template_list" and each project's
// "template") are the settings reads in setting_routes.cpp.

#include "price_rule_text.h"
#include "reply_error.h"
#include "service_context.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace booking {

namespace {

// Every refusal of malformed input in this file becomes a 400 envelope here. Being [[noreturn]],
// it can end an if branch without a following return.
[[noreturn]] void refuse(const QString &message)
{
    throw ReplyError {CodeBadRequest, message};
}

// A missing sort gives 0, so rules and templates created without one share that order value.
qint64 sortParam(const RequestContext &context)
{
    return context.params.optionalInt(QStringLiteral("sort")).value_or(0);
}

// True when the query yields a value, so callers select a constant such as 1 for a matching row
// and use this as a presence test.
bool exists(const RequestContext &context, const QString &sql, SqlBindings bindings)
{
    return context.db().scalar(sql, bindings).isValid();
}

// Each card amount must name an enabled card type of its own kind in the
// token's organisation: another organisation's id, a switched-off type or a
// kind that does not match is refused rather than stored.
void checkCardTypes(const RequestContext &context, const QList<RuleSegment> &segments)
{
    // One lookup per card amount, so 3 segments of 4 cards each run 12 queries. The first failing
    // amount ends the request.
    for (const RuleSegment &segment : segments) {
        for (const CardAmount &card : segment.cards) {
            const QVariant kind = context.db().scalar(
                QStringLiteral("SELECT kind FROM card_types WHERE id = :id AND org_id = :org AND status = 1"),
                {{"id", card.cardTypeId}, {"org", context.orgId}});
            // No row means the id is unknown, belongs to another organisation or is switched off;
            // all three answer 404 with the id.
            if (!kind.isValid())
                throw ReplyError {CodeNotFound, QStringLiteral("卡种不存在或已停用：%1").arg(card.cardTypeId)};
            // A type that exists but is of another kind is a bad request, not a missing type: for
            // example, an amount sent as kind 2 for a type stored as kind 1.
            if (kind.toInt() != card.kind)
                refuse(QStringLiteral("卡种类型不符：%1").arg(card.cardTypeId));
        }
    }
}

// Validates everything before the first insert. The id from each insert then keys the rows beneath
// it: rule, then items, then card prices.
Json createRules(RequestContext &context, Json &)
{
    const QString name = context.params.nonEmptyText(
        QStringLiteral("ruleName"), QStringLiteral("规则名称"), RequestParams::kMaxTextLength);
    const qint64 sort = sortParam(context);
    // The fields arrive form-decoded, so the "&" between segments (sent
    // percent-encoded) is the rule's own, never a key boundary of the body.
    auto parsed = parsePriceStr(context.params.requiredText(QStringLiteral("priceStr")));
    // parsePriceStr holds either the segments or the reason for refusal; a reason goes back
    // verbatim as a 400.
    if (const QString *refusal = std::get_if<QString>(&parsed))
        refuse(*refusal);
    // Reached only when the segment alternative is held, so std::get cannot throw here.
    const QList<RuleSegment> segments = std::get<QList<RuleSegment>>(std::move(parsed));

    // The name check, the card type checks and all inserts share this transaction; commit is
    // reached only after every insert has run.
    Transaction transaction(context.db());
    // Names are unique within one organisation only, so two organisations may each own a rule of
    // the same name.
    if (exists(context, QStringLiteral("SELECT 1 FROM price_rules WHERE org_id = :org AND name = :name"),
            {{"org", context.orgId}, {"name", name}}))
        throw ReplyError {CodeConflict, QStringLiteral("规则名称已存在")};
    // Runs after the name check, so a duplicate name answers 409 even when the card amounts are
    // also wrong.
    checkCardTypes(context, segments);
    // created_at takes epoch seconds from the context's clock, not from the database.
    const qint64 ruleId
        = context.db()
              .run(QStringLiteral("INSERT INTO price_rules (org_id, name, sort, created_at) "
                                  "VALUES (:org, :name, :sort, :at)"),
                  {{"org", context.orgId}, {"name", name}, {"sort", sort}, {"at", context.now().toSecsSinceEpoch()}})
              .lastInsertId()
              .toLongLong();
    // Segments go in the order parsed, and each item's lastInsertId keys its card prices.
    for (const RuleSegment &segment : segments) {
        const qint64 itemId
            = context.db()
                  .run(QStringLiteral("INSERT INTO price_rule_items (rule_id, price_type, start_hour, end_hour, "
                                      "standard_price, member_price) VALUES (:rule, :type, :start, :end, :price, "
                                      ":member)"),
                      {{"rule", ruleId}, {"type", segment.priceType}, {"start", segment.startHour},
                          {"end", segment.endHour}, {"price", segment.standardPrice}, {"member", segment.memberPrice}})
                  .lastInsertId()
                  .toLongLong();
        for (const CardAmount &card : segment.cards) {
            context.db().run(QStringLiteral("INSERT INTO price_rule_card_prices (item_id, card_type_id, price) "
                                            "VALUES (:item, :card, :price)"),
                {{"item", itemId}, {"card", card.cardTypeId}, {"price", card.price}});
        }
    }
    transaction.commit();
    return str(QStringLiteral("添加成功"));
}

// Deletes a rule of the token's organisation unless a template still uses it; both checks and the
// delete run in one transaction.
Json deleteRules(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));

    Transaction transaction(context.db());
    // An id of another organisation answers as missing, exactly like one that never existed.
    if (!exists(context, QStringLiteral("SELECT 1 FROM price_rules WHERE id = :id AND org_id = :org"),
            {{"id", id}, {"org", context.orgId}}))
        throw ReplyError {CodeNotFound, QStringLiteral("计费规则不存在")};
    // A template prices the grid by its rule: the rule stays while one uses it.
    if (exists(context, QStringLiteral("SELECT 1 FROM price_templates WHERE rule_id = :id AND org_id = :org LIMIT 1"),
            {{"id", id}, {"org", context.orgId}}))
        throw ReplyError {CodeConflict, QStringLiteral("该规则正在被定价模版使用，不能删除")};
    // Its segments and their card amounts go with it.
    context.db().run(QStringLiteral("DELETE FROM price_rules WHERE id = :id AND org_id = :org"),
        {{"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

// Weekday codes 1 to 7 joined by "_", each at most once ("1_3_5").
QString weeksParam(const RequestContext &context)
{
    // A missing weeks parameter gives empty text. That text fails the pattern, so it reads as
    // nothing selected.
    const QString weeks = context.params.text(QStringLiteral("weeks")).trimmed();
    static const QRegularExpression codes(QStringLiteral("^[1-7](_[1-7])*$"));
    // Only single digits 1 to 7 joined by single underscores pass, so "1__3", "_1", "8" and "1,3"
    // are refused.
    if (!codes.match(weeks).hasMatch())
        refuse(QStringLiteral("请选择定价时间"));
    const QStringList days = weeks.split(QLatin1Char('_'));
    // The pattern cannot see repeats: "1_3_1" matches it, but the set holds 2 days against 3
    // parts, so it is refused here.
    if (QSet<QString>(days.cbegin(), days.cend()).size() != days.size())
        refuse(QStringLiteral("定价时间不能重复"));
    // Kept in the order sent, so "5_1" is stored as "5_1".
    return weeks;
}

// The ids of "groundIds": whole numbers joined by ",", none twice.
QList<qint64> groundIdsParam(const RequestContext &context)
{
    // Empty after trimming, a missing parameter included, means no ground was chosen.
    const QString text = context.params.text(QStringLiteral("groundIds")).trimmed();
    if (text.isEmpty())
        refuse(QStringLiteral("请选择场地"));
    QList<qint64> ids;
    // Each part is trimmed, so "3, 5" is accepted. The empty part after a trailing comma in "3,"
    // fails the conversion and is refused.
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        // Zero and negative ids are refused, as is any text that is not a whole number.
        if (!ok || id <= 0)
            refuse(QStringLiteral("参数格式错误：groundIds"));
        // A repeated id is refused rather than merged, so "3,5,3" fails.
        if (ids.contains(id))
            refuse(QStringLiteral("场地不能重复"));
        ids.append(id);
    }
    return ids;
}

// Checks every parameter's form before the transaction. Inside it, the project, rule and grounds
// must belong to the organisation, and then the template and one link row per ground are inserted.
Json createTemplate(RequestContext &context, Json &)
{
    const RequestParams &params = context.params;
    const QString name
        = params.nonEmptyText(QStringLiteral("priceName"), QStringLiteral("定价名称"), RequestParams::kMaxTextLength);
    const QString weeks = weeksParam(context);
    const qint64 projectId = params.requiredInt(QStringLiteral("projectId"));
    const QList<qint64> groundIds = groundIdsParam(context);
    const qint64 ruleId = params.requiredInt(QStringLiteral("ruleId"));
    const qint64 status = params.requiredInt(QStringLiteral("statusId"));
    // requiredInt takes any whole number, so the range is checked here: 2 or -1 is refused.
    if (status != 0 && status != 1)
        refuse(QStringLiteral("状态只能是0或1"));
    const qint64 sort = sortParam(context);

    Transaction transaction(context.db());
    // Each lookup is limited to the token's organisation, so another organisation's ids answer 404
    // just as unknown ones do.
    if (!exists(context, QStringLiteral("SELECT 1 FROM projects WHERE id = :id AND org_id = :org"),
            {{"id", projectId}, {"org", context.orgId}}))
        throw ReplyError {CodeNotFound, QStringLiteral("项目不存在")};
    if (!exists(context, QStringLiteral("SELECT 1 FROM price_rules WHERE id = :id AND org_id = :org"),
            {{"id", ruleId}, {"org", context.orgId}}))
        throw ReplyError {CodeNotFound, QStringLiteral("计费规则不存在")};
    // A ground must belong to the project named in the same request. A ground of this organisation
    // in another project is refused with its id.
    for (const qint64 groundId : groundIds) {
        if (!exists(context,
                QStringLiteral("SELECT 1 FROM grounds WHERE id = :id AND project_id = :project AND org_id = :org"),
                {{"id", groundId}, {"project", projectId}, {"org", context.orgId}}))
            refuse(QStringLiteral("场地不属于该项目：%1").arg(groundId));
    }
    // weeks is stored as the checked text, for example "1_3_5".
    const qint64 templateId
        = context.db()
              .run(
                  QStringLiteral("INSERT INTO price_templates (org_id, project_id, rule_id, name, weeks, status, sort, "
                                 "created_at) VALUES (:org, :project, :rule, :name, :weeks, :status, :sort, :at)"),
                  {{"org", context.orgId}, {"project", projectId}, {"rule", ruleId}, {"name", name}, {"weeks", weeks},
                      {"status", status}, {"sort", sort}, {"at", context.now().toSecsSinceEpoch()}})
              .lastInsertId()
              .toLongLong();
    // One link row per ground, in the order sent; groundIdsParam has already removed any chance of
    // a repeated pair.
    for (const qint64 groundId : groundIds) {
        context.db().run(
            QStringLiteral("INSERT INTO price_template_grounds (template_id, ground_id) VALUES (:template, :ground)"),
            {{"template", templateId}, {"ground", groundId}});
    }
    transaction.commit();
    return str(QStringLiteral("添加成功"));
}

// Deletes in a single statement and reads the affected row count instead of looking the template
// up first.
Json deleteTemplate(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));

    Transaction transaction(context.db());
    // Its grounds go with it (ON DELETE CASCADE).
    const QSqlQuery removed
        = context.db().run(QStringLiteral("DELETE FROM price_templates WHERE id = :id AND org_id = :org"),
            {{"id", id}, {"org", context.orgId}});
    // Zero rows means no template with that id exists in this organisation.
    if (removed.numRowsAffected() != 1)
        throw ReplyError {CodeNotFound, QStringLiteral("定价模版不存在")};
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

} // namespace

// Registers the four pricing commands, all POST and all requiring a token.
void addPricingRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/setting/create_rules"), {Method::Post, true, createRules});
    routes.insert(QStringLiteral("/setting/delete_rules"), {Method::Post, true, deleteRules});
    routes.insert(QStringLiteral("/setting/create_template"), {Method::Post, true, createTemplate});
    routes.insert(QStringLiteral("/setting/delete_template"), {Method::Post, true, deleteTemplate});
}

} // namespace booking
