/*
 * Drives the "计费规则" and "定价设置" screens: each user action changes m_state and emits the signal of
 * the part that changed, while PricingLogic does the pure work. The rule and template lists come
 * through NetworkTool wrapped in latest(), so only the newest answer of each kind replaces its
 * list. Rule commands go through sendCommand, and template commands go through the venue
 * catalogue's write; each success reloads its list. The template form's grounds reach takeGrounds
 * through the catalogue's groundsChanged signal. They are taken only for the project that
 * getDjGroundList recorded in groundsAwaited before asking.
 */
#include "pages/primary/setting/pricing_setting_controller.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "session/venue_catalogue.h"

#include <algorithm>

using namespace PricingLogic;

PricingSettingController::PricingSettingController() : m_catalogue(VenueCatalogue::instance())
{
    // keepForAccount ties the state to the signed-in account. The two connections run for the
    // controller's whole life, so every ground load of the catalogue reaches takeGrounds,
    // including loads the form never asked for.
    keepForAccount(m_state);
    // Signal to signal: a change of the catalogue's projects is passed on as
    // templateProjectsChanged, since the project select shows the catalogue's list directly.
    connect(&m_catalogue, &VenueCatalogue::projectsChanged, this, &PricingSettingController::templateProjectsChanged);
    connect(&m_catalogue, &VenueCatalogue::groundsChanged, this, &PricingSettingController::takeGrounds);
}

// ---- charge rules ----

void PricingSettingController::getPriceRulesList()
{
    // Emptied at once: a failed load leaves the table and the rule choices
    // empty rather than showing rules the search no longer asks for.
    if (!m_state.priceRuleList.isEmpty()) {
        m_state.priceRuleList.clear();
        Q_EMIT priceRuleListChanged();
    }
    const FormData query {{QStringLiteral("search"), ruleSearchController.text()}};
    // Loads overlap (two tab taps, a search during a reload): only the answer
    // to the latest request is taken, and it replaces the list whole, so no
    // rule is listed twice.
    NetworkTool::instance().get(QStringLiteral("/setting/get_rules_list"), query, this,
        latest(QStringLiteral("rules"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // The reply replaces the list whole, so a rule dropped by the service disappears from
            // both the table and ruleSelectItems.
            m_state.priceRuleList = listFromJson<ChargeRule>(*list);
            Q_EMIT priceRuleListChanged();
        }));
}

QList<RuleChoice> PricingSettingController::ruleSelectItems() const
{
    // Built afresh on each call from priceRuleList, in the service's order, so the template form
    // always offers the rules of the last load.
    QList<RuleChoice> choices;
    for (const ChargeRule &rule : m_state.priceRuleList)
        choices.append({rule.ruleName, rule.id});
    return choices;
}

void PricingSettingController::removePriceRule(const QString &id, const QObject *dialog)
{
    sendCommand(QStringLiteral("removePriceRule"), QStringLiteral("/setting/delete_rules"),
        {{QStringLiteral("id"), id}}, CommandDialog(dialog), [this] { getPriceRulesList(); });
}

void PricingSettingController::resetRuleForm()
{
    ruleNameController.clear();
    ruleSortController.clear();
    // A reset editor holds exactly one segment covering the whole day; chooseEnd later splits it.
    m_state.ruleItemList = {newSegment(kDayStart)};
    Q_EMIT ruleFormChanged();
}

void PricingSettingController::chooseSegmentEnd(int position, const QString &end)
{
    // An index the view still holds after chooseEnd dropped later segments is ignored rather than
    // read out of range.
    if (position < 0 || position >= m_state.ruleItemList.size())
        return;
    // For example, with one segment 00:00–24:00, choosing "12:00" at position 0 appends
    // 12:00–24:00 and returns true. ruleFormChanged comes first, so the view already has the new
    // row when told to show it.
    const bool appended = chooseEnd(m_state.ruleItemList, position, end);
    Q_EMIT ruleFormChanged();
    if (appended)
        Q_EMIT ruleSegmentAppended();
}

void PricingSettingController::chooseSegmentMode(int position, const QString &label)
{
    if (position < 0 || position >= m_state.ruleItemList.size())
        return;
    setMode(m_state.ruleItemList[position], label);
    Q_EMIT ruleFormChanged();
}

void PricingSettingController::createPriceRule(const QObject *dialog)
{
    const QList<PriceItemModel> &segments = m_state.ruleItemList;
    // A segment without a price input counts as empty, so the check fails instead of dereferencing
    // a null pointer.
    const auto emptyInput
        = [](const std::shared_ptr<TextController> &input) { return !input || input->text().isEmpty(); };
    const bool noStandardPrice = std::any_of(segments.cbegin(), segments.cend(),
        [&](const PriceItemModel &segment) { return emptyInput(segment.standardPriceController); });
    // The member price is required only in mode "1" ("统一设置"); a segment in mode "2" may leave it
    // empty.
    const bool noMemberPrice = std::any_of(segments.cbegin(), segments.cend(), [&](const PriceItemModel &segment) {
        return segment.priceType == QLatin1String("1") && emptyInput(segment.memberPriceController);
    });
    if (!passesChecks({
            {!ruleNameController.text().isEmpty(), QStringLiteral("请输入规则名称")},
            {!noStandardPrice, QStringLiteral("请输入标准价格")},
            {!noMemberPrice, QStringLiteral("请输入会员价格")},
        }))
        return;
    // The reload puts the new rule into the table and into the template form's rule choices.
    sendCommand(QStringLiteral("createPriceRule"), QStringLiteral("/setting/create_rules"),
        createRuleBody(ruleNameController.text(), ruleSortController.text(), segments), CommandDialog(dialog),
        [this] { getPriceRulesList(); });
}

// ---- amounts per card type ----

void PricingSettingController::getCardTypeList()
{
    m_catalogue.loadEnabledCardTypes(this, [this] {
        // Every load makes new inputs: amounts typed for the last card types
        // do not stand for the ones loaded now.
        m_state.cardTypes = sortCardTypes(m_catalogue.enabledCardTypes());
        Q_EMIT cardTypeListChanged();
    });
}

void PricingSettingController::openMemberPrices(int position)
{
    if (position < 0 || position >= m_state.ruleItemList.size())
        return;
    // fillCardInputs first empties every input, which the segments share per card type. Without
    // that, amounts typed for one segment would show up in the next segment's dialog.
    fillCardInputs(m_state.cardTypes, m_state.ruleItemList.at(position).cardPriceList);
    // Each opening returns to tab 1, "储值卡"; no signal is emitted when the dialog is already on it.
    setMemberPriceTabIndex(1);
}

void PricingSettingController::setMemberPriceTabIndex(int index)
{
    if (m_state.memberPriceTabIndex == index)
        return;
    m_state.memberPriceTabIndex = index;
    Q_EMIT memberPriceTabChanged();
}

void PricingSettingController::confirmMemberPrices(int position, const QObject *dialog)
{
    if (position < 0 || position >= m_state.ruleItemList.size())
        return;
    PriceItemModel &segment = m_state.ruleItemList[position];
    // The segment's amounts are replaced whole by the non-empty inputs, and the count is kept as
    // text: three amounts give "3".
    segment.cardPriceList = cardPricesFromInputs(m_state.cardTypes);
    segment.cardPriceCount = QString::number(segment.cardPriceList.size());
    Q_EMIT ruleFormChanged();
    // Only the member price dialog closes; the rule dialog under it stays open with the updated
    // segment.
    CommandDialog(dialog).close();
}

// ---- pricing templates ----

void PricingSettingController::getPriceTemplateList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_template_list"), this,
        latest(QStringLiteral("templates"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // The old groups are passed in so that expanded groups stay expanded when the number
            // of groups is unchanged.
            m_state.priceTemplateList = templateGroups(*list, m_state.priceTemplateList);
            Q_EMIT priceTemplateListChanged();
        }));
}

void PricingSettingController::toggleTemplateGroup(int index)
{
    if (index < 0 || index >= m_state.priceTemplateList.size())
        return;
    TemplateGroup &group = m_state.priceTemplateList[index];
    group.showDetail = !group.showDetail;
    Q_EMIT priceTemplateListChanged();
}

void PricingSettingController::removePriceTemplate(const QString &id, const QObject *dialog)
{
    // Through the catalogue: the projects' prices change with it.
    m_catalogue.write(VenueChange::of(VenueChange::Kind::PricingEdited), QStringLiteral("removePriceTemplate"),
        QStringLiteral("/setting/delete_template"), {{QStringLiteral("id"), id}}, CommandDialog(dialog),
        [this] { getPriceTemplateList(); });
}

const QList<ProjectRecord> &PricingSettingController::templateProjectItems() const
{
    return m_catalogue.projects();
}

void PricingSettingController::chooseTemplateProject(const ProjectRecord &project)
{
    m_state.templateProjectName = project.projectName;
    m_state.templateProjectId = project.id;
    Q_EMIT templateProjectChanged();
    // The ground list is about to be replaced, so "全选" is unticked and its signal is emitted only
    // if it was ticked.
    if (m_state.allGroundsSelected) {
        m_state.allGroundsSelected = false;
        Q_EMIT templateGroundTicksChanged();
    }
    getDjGroundList();
}

void PricingSettingController::getDjGroundList()
{
    // The old project's grounds are dropped before asking, so none of them can be ticked while the
    // new ones are on their way.
    if (!m_state.templateGroundList.isEmpty()) {
        m_state.templateGroundList.clear();
        Q_EMIT templateGroundsChanged();
    }
    const QString projectId = m_state.templateProjectId;
    // Recorded before the request, because takeGrounds may run through groundsChanged before this
    // callback does. For example, choosing project A then B sets this to B, and grounds of A that
    // arrive later are ignored.
    m_state.groundsAwaited = projectId;
    m_catalogue.loadGrounds(projectId, this, [this, projectId] {
        // Answered: what could be read is in (takeGrounds); a failed load
        // leaves the form without grounds, whatever the catalogue had.
        if (m_state.groundsAwaited == projectId)
            m_state.groundsAwaited.clear();
    });
}

void PricingSettingController::takeGrounds(const QString &projectId)
{
    // A project chosen before the grounds of the one before it arrived: only
    // the chosen project's grounds are taken, and only once asked for, so a
    // template is never saved with another project's grounds.
    if (m_state.groundsAwaited.isEmpty() || projectId != m_state.groundsAwaited
        || projectId != m_state.templateProjectId)
        return;
    m_state.groundsAwaited.clear();
    // Every new ground starts unticked, which matches the "全选" flag cleared when the project was
    // chosen.
    m_state.templateGroundList = groundChoices(m_catalogue.grounds(projectId));
    Q_EMIT templateGroundsChanged();
}

void PricingSettingController::weekListDidChange(int position)
{
    toggleWeek(m_state.templateWeekList, position);
    Q_EMIT templateWeeksChanged();
}

void PricingSettingController::toggleGround(int index)
{
    QList<GroundChoice> &grounds = m_state.templateGroundList;
    if (index < 0 || index >= grounds.size())
        return;
    grounds[index].select = !grounds.at(index).select;
    // Recomputed after every tap: ticking the last of three unticked grounds ticks "全选", and
    // unticking any ground clears it.
    m_state.allGroundsSelected = allGroundsTicked(grounds);
    Q_EMIT templateGroundTicksChanged();
}

void PricingSettingController::toggleAllGrounds()
{
    // The flag is flipped first and then copied to every ground. With two of three grounds ticked
    // the flag is false, so a tap ticks all three.
    m_state.allGroundsSelected = !m_state.allGroundsSelected;
    for (GroundChoice &ground : m_state.templateGroundList)
        ground.select = m_state.allGroundsSelected;
    Q_EMIT templateGroundTicksChanged();
}

void PricingSettingController::chooseTemplateRule(const RuleChoice &rule)
{
    m_state.templateRuleName = rule.label;
    m_state.templateRuleId = rule.id;
    Q_EMIT templateRuleChanged();
}

void PricingSettingController::flipTemplateStatus()
{
    m_state.templateStatus = !m_state.templateStatus;
    Q_EMIT templateStatusChanged();
}

void PricingSettingController::createPriceTemplate()
{
    // A reference to m_state, so the checks and the body read the form as it stands.
    const State &form = m_state;
    if (!passesChecks({
            {!templateNameController.text().isEmpty(), QStringLiteral("请输入定价名称")},
            {anyWeekTicked(form.templateWeekList), QStringLiteral("请选择定价时间")},
            {!form.templateProjectName.isEmpty(), QStringLiteral("请选择项目类型")},
            {anyGroundTicked(form.templateGroundList), QStringLiteral("请选择场地")},
            {!form.templateRuleName.isEmpty(), QStringLiteral("请选择计费规则")},
        }))
        return;
    const FormData body
        = createTemplateBody({templateNameController.text(), form.templateWeekList, form.templateProjectId,
            form.templateGroundList, form.templateRuleId, form.templateStatus, templateSortController.text()});
    // Through the catalogue: the booking grid follows it with the new prices.
    m_catalogue.write(VenueChange::of(VenueChange::Kind::PricingEdited), QStringLiteral("createPriceTemplate"),
        QStringLiteral("/setting/create_template"), body, CommandDialog(), [this] {
            Q_EMIT sidePanelsDismissed();
            getPriceTemplateList();
        });
}
