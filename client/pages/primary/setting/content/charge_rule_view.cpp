#include "pages/primary/setting/content/charge_rule_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/pricing_popup.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/no_data_list.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"
#include "widget/table_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QList<int> kRuleColumns {1, 1, 2, 1};

QWidget *centredLink(QWidget *link)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(link);
    row->addStretch(1);
    return holder;
}

} // namespace

ChargeRuleScreen::ChargeRuleScreen(PricingSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("chargeRuleScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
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

    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("ruleTable"));
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(new TableHeader({{
        {QStringLiteral("计费方式名称"), 1, false},
        {QStringLiteral("显示排序"), 1, false},
        {QStringLiteral("规则摘要"), 2, false},
        {QStringLiteral("操作"), 1, false},
    }}));
    m_ruleRows = new SettingRows([] { return new NoDataList; });
    tableColumn->addWidget(new ScrollBarShell({m_ruleRows}), 1);
    column->addWidget(table, 1);

    connect(controller, &PricingSettingController::priceRuleListChanged, this, &ChargeRuleScreen::load);
}

void ChargeRuleScreen::load()
{
    PricingSettingController *c = m_controller;
    QList<QWidget *> rows;
    int index = 0;
    for (const PricingLogic::ChargeRule &rule : c->priceRuleList()) {
        // Two lines at most: the first segment and, for more, the last.
        QLabel *summary = SettingViews::plainText(PricingLogic::ruleSummary(rule), TextStyles::caption);
        summary->setObjectName(QStringLiteral("ruleSummary"));
        summary->setAlignment(Qt::AlignCenter);
        summary->setMinimumWidth(1);
        auto *row = new TableRow(kRuleColumns,
            {tableCellText(rule.ruleName), tableCellText(rule.sort), summary,
                centredLink(SettingViews::link(
                    QStringLiteral("删除"), [this, c, rule] { showRemoveRuleDialog(this, c, rule); },
                    QStringLiteral("removeRule")))});
        row->setObjectName(QStringLiteral("ruleRow%1").arg(index++));
        rows.append(row);
    }
    m_ruleRows->replace(rows);
}
