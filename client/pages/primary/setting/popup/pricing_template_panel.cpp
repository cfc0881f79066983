#include "pages/primary/setting/popup/pricing_template_panel.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/pricing_logic.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/check_choice.h"
#include "widget/common_select_button.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/scroll_bar_shell.h"
#include "widget/toggle_switch.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace PricingLogic;

namespace {

InputFormatter digitsOnly()
{
    return allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace

PricingTemplateForm::PricingTemplateForm(PricingSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("pricingTemplateForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);

    column->addWidget(SettingViews::formInput({.label = QStringLiteral("场地定价名称"),
                                                  .required = true,
                                                  .textController = &controller->templateNameController},
        QStringLiteral("templateNameField")));

    auto *weeks = new QWidget;
    auto *weekRow = new QHBoxLayout(weeks);
    weekRow->setContentsMargins(0, 0, 0, 0);
    weekRow->setSpacing(12);
    for (int i = 0; i < controller->templateWeekList().size(); ++i) {
        auto *week = new CheckChoice(controller->templateWeekList().at(i).week);
        week->setObjectName(QStringLiteral("templateWeek%1").arg(i));
        connect(week, &QAbstractButton::clicked, controller, [controller, i] { controller->weekListDidChange(i); });
        weekRow->addWidget(week);
        m_weeks.append(week);
    }
    weekRow->addStretch(1);
    column->addWidget(new FormCustomerWidget({.label = QStringLiteral("定价时间"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {weeks},
        .required = true}));

    m_project = SettingViews::formSelect(
        {.label = QStringLiteral("项目类型"), .items = QList<SelectItem> {}, .required = true},
        QStringLiteral("templateProjectSelect"));
    column->addWidget(m_project);

    auto *groundHolder = new QWidget;
    m_groundHolder = new QVBoxLayout(groundHolder);
    m_groundHolder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new FormCustomerWidget({.label = QStringLiteral("场地"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {groundHolder},
        .crossAxisAlignment = Qt::AlignTop,
        .required = true}));

    m_rule = SettingViews::formSelect(
        {.label = QStringLiteral("计费规则"), .items = QList<SelectItem> {}, .required = true},
        QStringLiteral("templateRuleSelect"));
    column->addWidget(m_rule);

    m_status = new ToggleSwitch(controller->templateStatus());
    m_status->setObjectName(QStringLiteral("templateStatusSwitch"));
    connect(m_status, &QAbstractButton::clicked, controller, [controller] { controller->flipTemplateStatus(); });
    column->addWidget(new FormCustomerWidget({.label = QStringLiteral("状态"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {m_status},
        .required = true}));

    column->addWidget(SettingViews::formInput({.label = QStringLiteral("显示顺序"),
                                                  .bottomSpace = false,
                                                  .textController = &controller->templateSortController,
                                                  .inputFormatters = {digitsOnly()},
                                                  .maxLength = 6},
        QStringLiteral("templateSortField")));
    column->addStretch(1);

    connect(controller, &PricingSettingController::templateFormChanged, this, &PricingTemplateForm::load);
    connect(controller, &PricingSettingController::templateProjectsChanged, this, &PricingTemplateForm::load);
    connect(controller, &PricingSettingController::priceRuleListChanged, this, &PricingTemplateForm::load);
}

void PricingTemplateForm::load()
{
    PricingSettingController *c = m_controller;
    for (int i = 0; i < m_weeks.size() && i < c->templateWeekList().size(); ++i)
        m_weeks.at(i)->setTicked(c->templateWeekList().at(i).select);

    QList<SelectItem> projects;
    for (const ProjectRecord &project : c->templateProjectItems())
        projects.append(
            {project.projectName, project.projectName, [c, project] { c->chooseTemplateProject(project); }});
    m_project->select()->setItems(projects);
    m_project->select()->setValue(c->templateProjectName());

    QList<SelectItem> rules;
    for (const RuleChoice &rule : c->ruleSelectItems())
        rules.append({rule.label, rule.label, [c, rule] { c->chooseTemplateRule(rule); }});
    m_rule->select()->setItems(rules);
    m_rule->select()->setValue(c->templateRuleName());

    m_status->setOn(c->templateStatus());
    refreshGrounds();
}

void PricingTemplateForm::refreshGrounds()
{
    PricingSettingController *c = m_controller;
    if (m_grounds) {
        m_grounds->hide();
        m_grounds->deleteLater();
    }
    const QList<GroundChoice> &grounds = c->templateGroundList();
    if (grounds.isEmpty()) {
        QLabel *none = SettingViews::plainText(QStringLiteral("暂无场地"), TextStyles::caption.in(KitTheme::textMuted));
        none->setObjectName(QStringLiteral("templateNoGrounds"));
        none->setMinimumHeight(30);
        m_grounds = none;
    } else {
        auto *inner = new QWidget;
        // White as the panel, under the grounds' rows too.
        inner->setAutoFillBackground(true);
        QPalette white = inner->palette();
        white.setColor(QPalette::Window, KitTheme::surface);
        inner->setPalette(white);
        auto *innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(0, 0, 0, 0);
        innerColumn->setSpacing(kGroundLineGap);
        auto *all = new CheckChoice(QStringLiteral("全选"), c->allGroundsSelected());
        all->setObjectName(QStringLiteral("templateAllGrounds"));
        all->setFixedHeight(kGroundLineHeight);
        connect(all, &QAbstractButton::clicked, c, [c] { c->toggleAllGrounds(); });
        innerColumn->addWidget(all);
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(20);
        grid->setVerticalSpacing(kGroundLineGap);
        for (int i = 0; i < grounds.size(); ++i) {
            auto *ground = new CheckChoice(grounds.at(i).groundName, grounds.at(i).select);
            ground->setObjectName(QStringLiteral("templateGround%1").arg(i));
            ground->setFixedHeight(kGroundLineHeight);
            connect(ground, &QAbstractButton::clicked, c, [c, i] { c->toggleGround(i); });
            grid->addWidget(ground, i / kGroundsPerRow, i % kGroundsPerRow, Qt::AlignLeft);
        }
        innerColumn->addLayout(grid);
        innerColumn->addStretch(1);
        auto *area = new ScrollBarShell({inner});
        area->setObjectName(QStringLiteral("templateGrounds"));
        area->setFixedSize(kGroundAreaWidth, grounds.size() <= kGroundsPerRow ? 41 : 104);
        m_grounds = area;
    }
    m_groundHolder->addWidget(m_grounds);
}
