/*
 * Shows the pricing controller's charge rules as a table and puts a rule search and "新增规则" above
 * it. ChargeRuleTableModel follows the controller's list and answers the table's display, line and
 * action roles per column. ChargeRuleScreen lays out the tools and the table, and turns a row's
 * link into the remove dialog.
 */
#include "pages/primary/setting/content/charge_rule_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/pricing_popup.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/record_table.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ChargeRuleTableModel::ChargeRuleTableModel(PricingSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("计费方式名称"), 1, false}, {QStringLiteral("显示排序"), 1, false},
                          {QStringLiteral("规则摘要"), 2, false}, {QStringLiteral("操作"), 1, false}},
        parent)
{
    // The model is refilled from priceRuleList every time the controller emits
    // priceRuleListChanged.
    follow(controller, &PricingSettingController::priceRuleListChanged, &PricingSettingController::priceRuleList);
}

QVariant ChargeRuleTableModel::data(const QModelIndex &index, int role) const
{
    // A row outside the list gives a null record, and every role then returns nothing.
    const PricingLogic::ChargeRule *rule = recordAt(index);
    if (!rule)
        return {};
    // Only the 操作 column has an action, the single link kRemove. It shows no display text.
    if (role == ActionsRole)
        return index.column() == Operation ? QVariant(QStringList {kRemove}) : QVariant();
    // Only the summary may wrap, to at most two lines.
    if (role == LinesRole)
        return index.column() == Summary ? QVariant(2) : QVariant();
    // Display and accessible text give the same values; any other role returns nothing.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return rule->ruleName;
    case Sort:
        return rule->sort;
    case Summary:
        return PricingLogic::ruleSummary(*rule);
    default:
        return {};
    }
}

ChargeRuleScreen::ChargeRuleScreen(PricingSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("chargeRuleScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    // The callback ignores the text it is given. The bar is bound to ruleSearchController, and the
    // controller reloads the rules from there through getPriceRulesList.
    auto *search = new CommonSearchBar({QStringLiteral("规则名称"),
        [controller](const QString &) { controller->getPriceRulesList(); }, &controller->ruleSearchController});
    search->setObjectName(QStringLiteral("ruleSearch"));
    tools->addWidget(search);
    tools->addStretch(1);
    CommonButton *add = textButton(
        {QStringLiteral("新增规则"), 90, 30, true, [this, controller] { showNewRuleDialog(this, controller); }});
    add->setObjectName(QStringLiteral("addRuleButton"));
    tools->addWidget(add);
    column->addLayout(tools);

    m_ruleModel = new ChargeRuleTableModel(controller);
    m_ruleTable = SettingViews::table(
        m_ruleModel, QStringLiteral("ruleTable"), QStringLiteral("ruleRows"), [this](int row, int, const QString &) {
            // The one link of a row removes it, once confirmed.
            const PricingLogic::ChargeRule rule = m_ruleModel->record(row);
            showRemoveRuleDialog(this, m_controller, rule);
        });
    column->addWidget(m_ruleTable, 1);
}

void ChargeRuleScreen::load()
{
    // Only re-reads the model; new data comes through the search callback or the controller's
    // signals.
    m_ruleModel->refresh();
}
