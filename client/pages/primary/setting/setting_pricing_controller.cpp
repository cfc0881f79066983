// SettingController's charge rules and pricing templates: the rule table and
// its dialogs, the amounts per card type, the template list and the form of
// side panel 1.

#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "pages/primary/setting/setting_controller.h"
#include "session/venue_catalogue.h"

#include <algorithm>

using namespace PricingLogic;

// Puts every pricing field back to its starting value, then emits each pricing signal once,
// whether or not anything changed, so every bound view redraws. The member-price tab goes back to
// 1 and the week choices to a fresh weekOptions().
void SettingController::clearPricingState()
{
    m_priceRuleList.clear();
    m_ruleSelectItems.clear();
    ruleSearchController.clear();
    ruleNameController.clear();
    ruleSortController.clear();
    m_ruleItemList.clear();
    m_cardTypes = {};
    m_memberPriceTabIndex = 1;
    m_priceTemplateList.clear();
    templateNameController.clear();
    m_templateWeekList = weekOptions();
    m_templateGroundList.clear();
    m_templateRuleName.clear();
    m_templateRuleId.clear();
    m_templateStatus = true;
    templateSortController.clear();
    Q_EMIT priceRuleListChanged();
    Q_EMIT ruleFormChanged();
    Q_EMIT cardTypeListChanged();
    Q_EMIT memberPriceTabChanged();
    Q_EMIT priceTemplateListChanged();
    Q_EMIT templateFormChanged();
}

// ---- charge rules ----

void SettingController::getPriceRulesList()
{
    // Emptied at once: a failed load leaves the table and the rule choices
    // empty rather than showing rules the search no longer asks for.
    if (!m_priceRuleList.isEmpty() || !m_ruleSelectItems.isEmpty()) {
        // This runs only when something was listed, so an already empty table does not signal on
        // every load.
        m_priceRuleList.clear();
        m_ruleSelectItems.clear();
        notify(&SettingController::priceRuleListChanged);
    }
    // The search text is taken at request time, so a later edit needs another call.
    const FormData query {{QStringLiteral("search"), ruleSearchController.text()}};
    // Loads overlap (two tab taps, a search during a reload): only the answer
    // to the latest request is taken, and it replaces both lists whole, so
    // no rule is listed twice.
    NetworkTool::instance().get(QStringLiteral("/setting/get_rules_list"), query, this,
        latest(QStringLiteral("rules"), [this](std::optional<BaseEntity> reply) {
            // A failed or unsuccessful reply returns here, and both lists stay as emptied above.
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<PriceRuleModel> rules;
            QList<RuleChoice> choices;
            for (const Json &object : *list) {
                // A row that PriceRuleModel cannot read is left out of both lists, so the table
                // and the rule choices keep the same length and order.
                std::optional<PriceRuleModel> rule = PriceRuleModel::fromJson(object);
                if (!rule)
                    continue;
                // The choice takes its label from ruleName and its id from id, straight from the
                // row's JSON.
                choices.append({JsonUtils::field(object, "ruleName"), JsonUtils::field(object, "id")});
                rules.append(std::move(*rule));
            }
            m_priceRuleList = std::move(rules);
            m_ruleSelectItems = std::move(choices);
            notify(&SettingController::priceRuleListChanged);
        }));
}

void SettingController::getCardTypeList()
{
    // Only card types with status "1" are asked for, on page 0 with a page size of 9999, so a
    // single reply carries the list.
    const FormData query {
        {QStringLiteral("cardType"), ""},
        {QStringLiteral("status"), "1"},
        {QStringLiteral("cardTypeName"), ""},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 9999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_card_type_list"), query, this,
        latest(QStringLiteral("cardTypes"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // The reply is copied into a QList for sortCardTypes, and the sorted result replaces
            // m_cardTypes whole.
            m_cardTypes = sortCardTypes(QList<Json>(list->begin(), list->end()));
            notify(&SettingController::cardTypeListChanged);
        }));
}

void SettingController::removePriceRule(const QString &id, const QObject *dialog)
{
    // After a deletion the whole list reloads; no single row is dropped locally.
    sendCommand(
        QStringLiteral("removePriceRule"), QStringLiteral("/setting/delete_rules"), {{QStringLiteral("id"), id}},
        [this] { getPriceRulesList(); }, dialog);
}

void SettingController::resetRuleForm()
{
    ruleNameController.clear();
    ruleSortController.clear();
    // A fresh form holds a single segment that starts at kDayStart.
    m_ruleItemList = {newSegment(kDayStart)};
    notify(&SettingController::ruleFormChanged);
}

void SettingController::chooseSegmentEnd(int position, const QString &end)
{
    // A position from the view outside the segment list is ignored.
    if (position < 0 || position >= m_ruleItemList.size())
        return;
    // chooseEnd reports whether it added a segment after this one. ruleSegmentAppended follows
    // ruleFormChanged, so the new row already exists when the view reacts to it.
    const bool appended = chooseEnd(m_ruleItemList, position, end);
    notify(&SettingController::ruleFormChanged);
    if (appended)
        Q_EMIT ruleSegmentAppended();
}

void SettingController::chooseSegmentMode(int position, const QString &label)
{
    if (position < 0 || position >= m_ruleItemList.size())
        return;
    setMode(m_ruleItemList[position], label);
    notify(&SettingController::ruleFormChanged);
}

void SettingController::createPriceRule(const QObject *dialog)
{
    // A segment counts as empty when its input controller is missing or holds no text.
    const auto emptyInput
        = [](const std::shared_ptr<TextController> &input) { return !input || input->text().isEmpty(); };
    const bool noStandardPrice = std::any_of(m_ruleItemList.cbegin(), m_ruleItemList.cend(),
        [&](const PriceItemModel &segment) { return emptyInput(segment.standardPriceController); });
    // Only segments whose priceType is "1" need a member price.
    const bool noMemberPrice
        = std::any_of(m_ruleItemList.cbegin(), m_ruleItemList.cend(), [&](const PriceItemModel &segment) {
              return segment.priceType == QLatin1String("1") && emptyInput(segment.memberPriceController);
          });
    // The checks are given in this order: the name first, then the standard prices, then the
    // member prices.
    if (!passesChecks({
            {!ruleNameController.text().isEmpty(), QStringLiteral("请输入规则名称")},
            {!noStandardPrice, QStringLiteral("请输入标准价格")},
            {!noMemberPrice, QStringLiteral("请输入会员价格")},
        }))
        return;
    // The body is built from the form as it stands. On success the rule list reloads, and the new
    // rule appears in the table and in the template's rule choices.
    sendCommand(
        QStringLiteral("createPriceRule"), QStringLiteral("/setting/create_rules"),
        createRuleBody(ruleNameController.text(), ruleSortController.text(), m_ruleItemList),
        [this] { getPriceRulesList(); }, dialog);
}

void SettingController::openMemberPrices(int position)
{
    if (position < 0 || position >= m_ruleItemList.size())
        return;
    // The card inputs are filled from the card types loaded by getCardTypeList and from the prices
    // this segment already holds. The tab then moves to 1.
    fillCardInputs(m_cardTypes, m_ruleItemList.at(position).cardPriceList);
    setMemberPriceTabIndex(1);
}

void SettingController::setMemberPriceTabIndex(int index)
{
    change(m_memberPriceTabIndex, index, &SettingController::memberPriceTabChanged);
}

void SettingController::confirmMemberPrices(int position, const QObject *dialog)
{
    if (position < 0 || position >= m_ruleItemList.size())
        return;
    PriceItemModel &segment = m_ruleItemList[position];
    // The inputs become the segment's card prices, and their number becomes text. For example,
    // three priced cards give cardPriceCount "3".
    segment.cardPriceList = cardPricesFromInputs(m_cardTypes);
    segment.cardPriceCount = QString::number(segment.cardPriceList.size());
    notify(&SettingController::ruleFormChanged);
    // The dialog closes only for an in-range position. An out-of-range one returns above and
    // leaves the dialog open.
    CommandDialog(dialog).close();
}

// ---- pricing templates ----

void SettingController::getPriceTemplateList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_template_list"), this,
        latest(QStringLiteral("templates"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // The old list is passed to templateGroups together with the reply, and the result
            // replaces the list.
            m_priceTemplateList = templateGroups(*list, m_priceTemplateList);
            notify(&SettingController::priceTemplateListChanged);
        }));
}

void SettingController::toggleTemplateGroup(int index)
{
    if (index < 0 || index >= m_priceTemplateList.size())
        return;
    // Flips one group's detail view. An index outside the list is ignored.
    m_priceTemplateList[index].showDetail = !m_priceTemplateList.at(index).showDetail;
    notify(&SettingController::priceTemplateListChanged);
}

void SettingController::removePriceTemplate(const QString &id, const QObject *dialog)
{
    sendCommand(
        QStringLiteral("removePriceTemplate"), QStringLiteral("/setting/delete_template"), {{QStringLiteral("id"), id}},
        [this] { getPriceTemplateList(); }, dialog);
}

void SettingController::getDjGroundList()
{
    // The previous project's grounds go at once, so they cannot be ticked while the new project's
    // grounds load.
    if (!m_templateGroundList.isEmpty()) {
        m_templateGroundList.clear();
        notify(&SettingController::templateFormChanged);
    }
    // The project is captured now, to compare with m_templateProjectId when the answer comes.
    const qint64 projectId = m_templateProjectId;
    // A project chosen before the grounds of the one before it arrived: only
    // the answer to the latest request is taken, and only while its project
    // is still the chosen one, so a template is never saved with another
    // project's grounds.
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), {{QStringLiteral("projectid"), projectId}},
        this, latest(QStringLiteral("templateGrounds"), [this, projectId](std::optional<BaseEntity> reply) {
            if (projectId != m_templateProjectId)
                return;
            const Json *list = successList(reply);
            if (!list)
                return;
            m_templateGroundList = groundChoices(*list);
            notify(&SettingController::templateFormChanged);
        }));
}

void SettingController::weekListDidChange(int position)
{
    // toggleWeek gets the raw position, and the form signal goes out whatever it did.
    toggleWeek(m_templateWeekList, position);
    notify(&SettingController::templateFormChanged);
}

void SettingController::toggleGround(int index)
{
    if (index < 0 || index >= m_templateGroundList.size())
        return;
    m_templateGroundList[index].select = !m_templateGroundList.at(index).select;
    // The flag is recomputed after each tap, so ticking the last unticked ground also sets the
    // all-grounds box.
    m_allGroundsSelected = allGroundsTicked(m_templateGroundList);
    notify(&SettingController::templateFormChanged);
}

void SettingController::toggleAllGrounds()
{
    // The flag flips first and every ground takes its new value. For example, with two of three
    // ticked and the flag false, one tap ticks all three.
    m_allGroundsSelected = !m_allGroundsSelected;
    for (GroundChoice &ground : m_templateGroundList)
        ground.select = m_allGroundsSelected;
    notify(&SettingController::templateFormChanged);
}

void SettingController::chooseTemplateRule(const RuleChoice &rule)
{
    // The label and the id are stored together, so the rule shown is the rule sent.
    m_templateRuleName = rule.label;
    m_templateRuleId = rule.id;
    notify(&SettingController::templateFormChanged);
}

void SettingController::flipTemplateStatus()
{
    m_templateStatus = !m_templateStatus;
    notify(&SettingController::templateFormChanged);
}

void SettingController::createPriceTemplate()
{
    // The project and the rule are checked by their names, not by the ids that the body sends.
    if (!passesChecks({
            {!templateNameController.text().isEmpty(), QStringLiteral("请输入定价名称")},
            {anyWeekTicked(m_templateWeekList), QStringLiteral("请选择定价时间")},
            {!m_templateProjectName.isEmpty(), QStringLiteral("请选择项目类型")},
            {anyGroundTicked(m_templateGroundList), QStringLiteral("请选择场地")},
            {!m_templateRuleName.isEmpty(), QStringLiteral("请选择计费规则")},
        }))
        return;
    // The body is built before the write, so form edits made while the request is on its way do
    // not reach it.
    const FormData body = createTemplateBody({templateNameController.text(), m_templateWeekList, m_templateProjectId,
        m_templateGroundList, m_templateRuleId, m_templateStatus, templateSortController.text()});
    // Through the catalogue: the booking grid follows it with the new prices.
    VenueCatalogue::instance().write(VenueChange::of(VenueChange::Kind::PricingEdited),
        QStringLiteral("createPriceTemplate"), QStringLiteral("/setting/create_template"), body, CommandDialog(),
        [this] {
            // On success the template panel closes, then the list reloads.
            closeSidePanel();
            getPriceTemplateList();
        });
}
