/*
 * Builds the pricing-template form once and keeps it in step with the controller. Every click on a
 * weekday, a ground, "全选" or the status switch only calls the controller. The controller's change
 * signals then call the matching show method, which redraws just that part from the controller's
 * state. load() runs every show method, so it brings the whole form up to date with the
 * controller. Ground boxes are kept by position in m_grounds and reused across ground lists. The
 * project and rule selects start empty and get their items from showProjects and showRules.
 */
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

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace PricingLogic;

namespace {

// Builds an input formatter from the one-character class [0-9]; only the sort field uses it.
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
    // Builds one box per entry of the controller's week list, in list order. The index i captured
    // by each lambda is that entry's position, which weekListDidChange receives, so boxes and
    // entries stay matched by position; showWeeks relies on the same order.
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

    // Built with no items; showProjects fills them from the controller at load and on every
    // project signal.
    m_project = SettingViews::formSelect(
        {.label = QStringLiteral("项目类型"), .items = QList<SelectItem> {}, .required = true},
        QStringLiteral("templateProjectSelect"));
    column->addWidget(m_project);

    // Top alignment keeps the label level with the first line of the ground area, which can be
    // taller than one line.
    column->addWidget(new FormCustomerWidget({.label = QStringLiteral("场地"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {buildGrounds()},
        .crossAxisAlignment = Qt::AlignTop,
        .required = true}));

    m_rule = SettingViews::formSelect(
        {.label = QStringLiteral("计费规则"), .items = QList<SelectItem> {}, .required = true},
        QStringLiteral("templateRuleSelect"));
    column->addWidget(m_rule);

    // Starts from the controller's status. A click only asks the controller to flip it, and
    // showStatus sets the switch again on templateStatusChanged.
    m_status = new ToggleSwitch(controller->templateStatus());
    m_status->setObjectName(QStringLiteral("templateStatusSwitch"));
    connect(m_status, &QAbstractButton::clicked, controller, [controller] { controller->flipTemplateStatus(); });
    column->addWidget(new FormCustomerWidget({.label = QStringLiteral("状态"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {m_status},
        .required = true}));

    // Digits only, at most 6 characters, and no bottom space because it is the form's last row.
    column->addWidget(SettingViews::formInput({.label = QStringLiteral("显示顺序"),
                                                  .bottomSpace = false,
                                                  .textController = &controller->templateSortController,
                                                  .inputFormatters = {digitsOnly()},
                                                  .maxLength = 6},
        QStringLiteral("templateSortField")));
    column->addStretch(1);

    using C = PricingSettingController;
    // Each signal redraws only its own part, so a tick rebuilds nothing else. The project and rule
    // selects are refreshed both when their lists change and when the chosen item changes, because
    // showProjects and showRules set items and value together.
    connect(controller, &C::templateWeeksChanged, this, &PricingTemplateForm::showWeeks);
    connect(controller, &C::templateProjectsChanged, this, &PricingTemplateForm::showProjects);
    connect(controller, &C::templateProjectChanged, this, &PricingTemplateForm::showProjects);
    connect(controller, &C::templateGroundsChanged, this, &PricingTemplateForm::showGrounds);
    connect(controller, &C::templateGroundTicksChanged, this, &PricingTemplateForm::showGroundTicks);
    connect(controller, &C::priceRuleListChanged, this, &PricingTemplateForm::showRules);
    connect(controller, &C::templateRuleChanged, this, &PricingTemplateForm::showRules);
    connect(controller, &C::templateStatusChanged, this, &PricingTemplateForm::showStatus);
}

// "暂无场地", or the area of "全选" over the grid of the grounds, whose
// boxes come with the grounds (showGrounds).
QWidget *PricingTemplateForm::buildGrounds()
{
    // The "暂无场地" label and the scroll area sit in one column; showGrounds keeps exactly one of
    // them visible.
    PricingSettingController *c = m_controller;
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    m_noGrounds = SettingViews::plainText(QStringLiteral("暂无场地"), TextStyles::caption.in(KitTheme::textMuted));
    m_noGrounds->setObjectName(QStringLiteral("templateNoGrounds"));
    m_noGrounds->setMinimumHeight(30);
    column->addWidget(m_noGrounds);

    auto *inner = new QWidget;
    // White as the panel, under the grounds' rows too.
    inner->setAutoFillBackground(true);
    QPalette white = inner->palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    inner->setPalette(white);
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    // The same gap separates "全选" from the grid and the grid rows from each other, so every line
    // takes kGroundLineHeight plus kGroundLineGap.
    innerColumn->setSpacing(kGroundLineGap);
    m_allGrounds = new CheckChoice(QStringLiteral("全选"));
    m_allGrounds->setObjectName(QStringLiteral("templateAllGrounds"));
    m_allGrounds->setFixedHeight(kGroundLineHeight);
    connect(m_allGrounds, &QAbstractButton::clicked, c, [c] { c->toggleAllGrounds(); });
    innerColumn->addWidget(m_allGrounds);
    m_groundGrid = new QGridLayout;
    m_groundGrid->setContentsMargins(0, 0, 0, 0);
    m_groundGrid->setHorizontalSpacing(20);
    m_groundGrid->setVerticalSpacing(kGroundLineGap);
    innerColumn->addLayout(m_groundGrid);
    // The stretch keeps the lines at the top when the area is taller than its content.
    innerColumn->addStretch(1);
    // The shell wraps inner; showGrounds fixes its size and resets its scroll position.
    m_groundArea = new ScrollBarShell({inner});
    m_groundArea->setObjectName(QStringLiteral("templateGrounds"));
    column->addWidget(m_groundArea);
    return holder;
}

void PricingTemplateForm::load()
{
    // showGrounds ends by calling showGroundTicks, so the ticks need no separate call here.
    showWeeks();
    showProjects();
    showGrounds();
    showRules();
    showStatus();
}

void PricingTemplateForm::showWeeks()
{
    // Bounded by both lists, so a week list whose length differs from the boxes built at
    // construction only touches the positions they share.
    const QList<WeekOption> &weeks = m_controller->templateWeekList();
    for (int i = 0; i < m_weeks.size() && i < weeks.size(); ++i)
        m_weeks.at(i)->setTicked(weeks.at(i).select);
}

void PricingTemplateForm::showProjects()
{
    PricingSettingController *c = m_controller;
    QList<SelectItem> projects;
    // Each item uses the project name as both label and value. Its action captures the project
    // record by value, so a later change to the list leaves what an existing item chooses
    // unchanged.
    for (const ProjectRecord &project : c->templateProjectItems())
        projects.append(
            {project.projectName, project.projectName, [c, project] { c->chooseTemplateProject(project); }});
    m_project->select()->setItems(projects);
    // Set after the items, so the select shows the controller's current project name among them.
    m_project->select()->setValue(c->templateProjectName());
}

// A list of grounds taken anew: the boxes there are show its grounds in
// their order, more are added for more grounds, those left over go with the
// grounds that are no more, and the list shows from its top.
void PricingTemplateForm::showGrounds()
{
    PricingSettingController *c = m_controller;
    const QList<GroundChoice> &grounds = c->templateGroundList();
    // Extra boxes go from the end: with 5 boxes and a new list of 2, boxes 4, 3 and 2 are removed.
    // hide() takes each off screen at once, since deleteLater only deletes once control returns to
    // the event loop.
    while (m_grounds.size() > grounds.size()) {
        CheckChoice *gone = m_grounds.takeLast();
        m_groundGrid->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (int i = 0; i < grounds.size(); ++i) {
        // A box is created only when the list reaches past the existing ones. Its lambda captures
        // i, the position that box keeps for its whole life.
        if (i == m_grounds.size()) {
            auto *ground = new CheckChoice(QString());
            ground->setObjectName(QStringLiteral("templateGround%1").arg(i));
            ground->setFixedHeight(kGroundLineHeight);
            connect(ground, &QAbstractButton::clicked, c, [c, i] { c->toggleGround(i); });
            // The grid cell comes from the position, three per row: ground 4 goes to row 1, column
            // 1.
            m_groundGrid->addWidget(ground, i / kGroundsPerRow, i % kGroundsPerRow, Qt::AlignLeft);
            m_grounds.append(ground);
        }
        // Reused boxes only take the new name; showGroundTicks below sets their ticks.
        m_grounds.at(i)->setText(grounds.at(i).groundName);
    }
    m_noGrounds->setVisible(grounds.isEmpty());
    m_groundArea->setVisible(!grounds.isEmpty());
    // With up to kGroundsPerRow grounds the area is 41 high, which is "全选" plus one line (20 + 1 +
    // 20). Longer lists get the taller fixed size and scroll inside it.
    m_groundArea->setFixedSize(kGroundAreaWidth, grounds.size() <= kGroundsPerRow ? 41 : 104);
    // A new list shows from its top, not from where the previous list was scrolled.
    m_groundArea->scrollArea()->verticalScrollBar()->setValue(0);
    showGroundTicks();
}

void PricingTemplateForm::showGroundTicks()
{
    const QList<GroundChoice> &grounds = m_controller->templateGroundList();
    // "全选" follows the controller's allGroundsSelected, not a count of the ticked boxes.
    m_allGrounds->setTicked(m_controller->allGroundsSelected());
    for (int i = 0; i < m_grounds.size() && i < grounds.size(); ++i)
        m_grounds.at(i)->setTicked(grounds.at(i).select);
}

void PricingTemplateForm::showRules()
{
    PricingSettingController *c = m_controller;
    QList<SelectItem> rules;
    for (const RuleChoice &rule : c->ruleSelectItems())
        rules.append({rule.label, rule.label, [c, rule] { c->chooseTemplateRule(rule); }});
    m_rule->select()->setItems(rules);
    m_rule->select()->setValue(c->templateRuleName());
}

void PricingTemplateForm::showStatus()
{
    // Redraws the switch from the controller's value, including after the switch's own click.
    m_status->setOn(m_controller->templateStatus());
}
