#include "pages/primary/setting/content/pricing_template_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/pricing_popup.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/form_customer_widget.h"
#include "widget/form_select.h"
#include "widget/gesture_tool.h"
#include "widget/no_data_list.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"
#include "widget/toggle_switch.h"
#include "widget/window_buttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace PricingLogic;

namespace {

// The small solid caret of a group: down while expanded, right otherwise.
class Caret : public QWidget {
public:
    explicit Caret(bool down) : m_down(down)
    {
        setFixedSize(10, 10);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        if (m_down) {
            path.moveTo(1, 3);
            path.lineTo(9, 3);
            path.lineTo(5, 8);
        } else {
            path.moveTo(3, 1);
            path.lineTo(8, 5);
            path.lineTo(3, 9);
        }
        path.closeSubpath();
        painter.fillPath(path, KitTheme::textSecondary);
    }

private:
    bool m_down;
};

QWidget *groupRow(PricingSettingController *controller, const TemplateGroup &group, int index)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("templateGroup%1").arg(index));
    row->setProperty("expanded", group.showDetail);
    row->setFixedHeight(SettingViews::kRowHeight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(20, 0, 20, 0);
    line->setSpacing(8);
    line->addWidget(new Caret(group.showDetail));
    QLabel *name = SettingViews::plainText(group.projectName, TextStyles::captionBold);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(name);
    line->addStretch(1);
    GestureTool::wrap(row, [controller, index] { controller->toggleTemplateGroup(index); });
    return row;
}

InputFormatter digitsOnly()
{
    return allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace

TemplateTableModel::TemplateTableModel(QObject *parent)
    : RecordListModel({{QStringLiteral("定价模板名称"), 2, false}, {QStringLiteral("定价时间"), 2, false},
                          {QStringLiteral("计费规则"), 2, false}, {QStringLiteral("状态"), 1, false},
                          {QStringLiteral("操作"), 2, false}},
        parent)
{
}

QVariant TemplateTableModel::data(const QModelIndex &index, int role) const
{
    const PriceTemplate *entry = recordAt(index);
    if (!entry)
        return {};
    if (role == ActionsRole)
        return index.column() == Operation ? QVariant(QStringList {kRemove}) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return entry->templateName;
    case Weeks:
        return weeksText(entry->weeks);
    case Rule:
        return entry->ruleName;
    case Status:
        return templateStatusText(*entry);
    default:
        return {};
    }
}

PricingTemplateScreen::PricingTemplateScreen(
    PricingSettingController *controller, SettingController *page, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("pricingTemplateScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addStretch(1);
    // The form shows as it was left: nothing is reset for it.
    CommonButton *add = textButton({QStringLiteral("添加定价模版"), 120, 30, true,
        [page] { page->openSidePanel(SettingController::PricingTemplatePanel); }});
    add->setObjectName(QStringLiteral("addTemplateButton"));
    tools->addWidget(add);
    column->addLayout(tools);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("templateList"));
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    listColumn->addWidget(new TableHeader({{{QStringLiteral("项目类型"), 2, true}, {QString(), 14, false}}}));
    m_groups = new SettingRows([] { return new NoDataList; });
    m_groups->setObjectName(QStringLiteral("templateGroups"));
    listColumn->addWidget(new ScrollBarShell({m_groups}), 1);
    column->addWidget(list, 1);

    connect(controller, &PricingSettingController::priceTemplateListChanged, this, &PricingTemplateScreen::load);
}

void PricingTemplateScreen::load()
{
    PricingSettingController *c = m_controller;
    QList<QWidget *> rows;
    for (int i = 0; i < c->priceTemplateList().size(); ++i) {
        const TemplateGroup &group = c->priceTemplateList().at(i);
        rows.append(groupRow(c, group, i));
        if (!group.showDetail)
            continue;
        auto *model = new TemplateTableModel;
        model->setRecords(group.templates);
        const auto remove = [this, c, model](int row, int, const QString &) {
            // The one link of a row removes it, once confirmed.
            const PriceTemplate entry = model->record(row);
            showRemoveTemplateDialog(this, c, entry);
        };
        rows.append(SettingViews::table(
            model, QStringLiteral("templateTable%1").arg(i), QStringLiteral("templateRows%1").arg(i), remove, true));
    }
    m_groups->replace(rows);
}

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
    DragStrip::placeButtonsLastIn(this);
}
