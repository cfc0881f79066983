#pragma once

#include "common/text_controller.h"
#include "model/price_rule_item_model.h"
#include "model/project_model.h"
#include "pages/primary/setting/pricing_logic.h"
#include "pages/primary/setting/setting_screen_controller.h"

#include <QList>
#include <QString>

class QObject;
class VenueCatalogue;

// One rule as the template form's rule select offers it.
struct RuleChoice {
    QString label;
    QString id;
};

// "计费规则" and "定价设置": the rule table and the dialogs that make a rule
// and set its amounts per card type (the venue catalogue's enabled card
// types), the template list, and the form of side panel 1 whose project
// select and grounds come from the catalogue. A saved or deleted template
// changes the projects' prices, so it goes through the catalogue.
class PricingSettingController : public SettingScreenController {
    Q_OBJECT
public:
    PricingSettingController();

    // ---- charge rules ----

    void getPriceRulesList();
    const QList<PricingLogic::ChargeRule> &priceRuleList() const { return m_state.priceRuleList; }
    // One choice per rule of the last rule load, for the template form.
    QList<RuleChoice> ruleSelectItems() const;
    TextController ruleSearchController {this};
    // "删除" confirmed: `dialog` is the confirmation, closed on success.
    void removePriceRule(const QString &id, const QObject *dialog = nullptr);

    // The dialog "新增计费规则": "新增规则" empties the name and the order and
    // starts the segments afresh with 00:00 to 24:00.
    void resetRuleForm();
    TextController ruleNameController {this};
    TextController ruleSortController {this};
    const QList<PriceItemModel> &ruleItemList() const { return m_state.ruleItemList; }
    // The end select of the segment at `position`.
    void chooseSegmentEnd(int position, const QString &end);
    // The mode select of the segment at `position`: "统一设置" or "详细设置".
    void chooseSegmentMode(int position, const QString &label);
    void createPriceRule(const QObject *dialog = nullptr);

    // The catalogue's enabled card types, taken in as each load of them
    // answers, by kind: stored-value, count and hour cards, each with the
    // input of "会员价设置".
    void getCardTypeList();
    const QList<PricingLogic::CardTypeChoice> &valueCardTypeList() const { return m_state.cardTypes.value; }
    const QList<PricingLogic::CardTypeChoice> &countCardTypeList() const { return m_state.cardTypes.count; }
    const QList<PricingLogic::CardTypeChoice> &hourCardTypeList() const { return m_state.cardTypes.hour; }
    // "点击设置" of the segment at `position`: the inputs show its amounts,
    // on the tab "储值卡".
    void openMemberPrices(int position);
    int memberPriceTabIndex() const { return m_state.memberPriceTabIndex; }
    void setMemberPriceTabIndex(int index);
    // "确定" of "会员价设置" (`dialog`): the segment takes the amounts typed,
    // and that dialog closes over the rule dialog.
    void confirmMemberPrices(int position, const QObject *dialog = nullptr);

    // ---- pricing templates ----

    void getPriceTemplateList();
    const QList<PricingLogic::TemplateGroup> &priceTemplateList() const { return m_state.priceTemplateList; }
    // A tap on a group's row: expands or collapses it.
    void toggleTemplateGroup(int index);
    void removePriceTemplate(const QString &id, const QObject *dialog = nullptr);

    // The form of side panel 1; nothing resets it but a sign-out.
    TextController templateNameController {this};
    const QList<PricingLogic::WeekOption> &templateWeekList() const { return m_state.templateWeekList; }
    void weekListDidChange(int position);
    // The projects the project select offers: the catalogue's.
    const QList<ProjectRecord> &templateProjectItems() const;
    const QString &templateProjectName() const { return m_state.templateProjectName; }
    const QString &templateProjectId() const { return m_state.templateProjectId; }
    void chooseTemplateProject(const ProjectRecord &project);
    // The grounds of the chosen project, all unticked, once the catalogue has
    // them; none while they are on their way or when they could not be read.
    void getDjGroundList();
    const QList<PricingLogic::GroundChoice> &templateGroundList() const { return m_state.templateGroundList; }
    bool allGroundsSelected() const { return m_state.allGroundsSelected; }
    // A tap on a ground's box, and on "全选".
    void toggleGround(int index);
    void toggleAllGrounds();
    const QString &templateRuleName() const { return m_state.templateRuleName; }
    const QString &templateRuleId() const { return m_state.templateRuleId; }
    void chooseTemplateRule(const RuleChoice &rule);
    bool templateStatus() const { return m_state.templateStatus; }
    void flipTemplateStatus();
    TextController templateSortController {this};
    // "确定" of side panel 1.
    void createPriceTemplate();

Q_SIGNALS:
    // priceRuleList with ruleSelectItems.
    void priceRuleListChanged();
    // The rule dialog's segments.
    void ruleFormChanged();
    // A segment was appended at the end: the editor shows it.
    void ruleSegmentAppended();
    void cardTypeListChanged();
    void memberPriceTabChanged();
    void priceTemplateListChanged();
    // The template form, one signal per part, so that its view updates the
    // part that changed and leaves the focus and the scroll of the others.
    // templateWeekList's ticks.
    void templateWeeksChanged();
    // templateProjectItems.
    void templateProjectsChanged();
    // templateProjectName and templateProjectId.
    void templateProjectChanged();
    // templateGroundList taken anew (another project's grounds, or none).
    void templateGroundsChanged();
    // The ticks of templateGroundList and allGroundsSelected.
    void templateGroundTicksChanged();
    // templateRuleName and templateRuleId.
    void templateRuleChanged();
    // templateStatus.
    void templateStatusChanged();

private:
    // The catalogue has (new) grounds of `projectId`.
    void takeGrounds(const QString &projectId);

    VenueCatalogue &m_catalogue;

    // Everything the screens hold of the account signed in.
    struct State {
        QList<PricingLogic::ChargeRule> priceRuleList;
        QList<PriceItemModel> ruleItemList;
        PricingLogic::CardTypeLists cardTypes;
        int memberPriceTabIndex = 1;
        QList<PricingLogic::TemplateGroup> priceTemplateList;
        QList<PricingLogic::WeekOption> templateWeekList = PricingLogic::weekOptions();
        QString templateProjectName;
        QString templateProjectId;
        // The project whose grounds the form asked the catalogue for and has
        // not had yet ("" while none are awaited): only they fill the form.
        QString groundsAwaited;
        QList<PricingLogic::GroundChoice> templateGroundList;
        bool allGroundsSelected = false;
        QString templateRuleName;
        QString templateRuleId;
        bool templateStatus = true;
    };
    State m_state;
};
