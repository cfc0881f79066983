#pragma once

#include "model/table_rows_model.h"
#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/pricing_logic.h"

#include <QList>
#include <QWidget>

class CheckChoice;
class FormSelect;
class PricingSettingController;
class QVBoxLayout;
class SettingController;
class ToggleSwitch;

// The templates of one project: 定价模板名称, 定价时间, 计费规则, 状态
// and the link "删除" under 操作.
class TemplateTableModel : public RecordListModel<PricingLogic::PriceTemplate> {
    Q_OBJECT
public:
    enum Column { Name, Weeks, Rule, Status, Operation };
    static inline const QString kRemove = QStringLiteral("删除");

    explicit TemplateTableModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// "定价设置", the third panel of the venue tab: "添加定价模版" (side panel 1
// of `page`) above the templates grouped by project; a group's row expands
// or collapses it, an expanded group shows the table of its templates.
// Object names: "addTemplateButton", "templateGroups", group rows
// "templateGroup<i>" (property "expanded"), the tables of expanded groups
// "templateTable<i>", their rows "templateRows<i>" (TemplateTableModel).
class PricingTemplateScreen : public QWidget {
    Q_OBJECT
public:
    PricingTemplateScreen(PricingSettingController *controller, SettingController *page, QWidget *parent = nullptr);

    SettingRows *groupRows() const { return m_groups; }
    void load();

private:
    PricingSettingController *m_controller;
    SettingRows *m_groups = nullptr;
};

// Side panel 1, "添加定价模版": name, weekdays, project, its grounds, rule,
// status and order. The form is the controller's and is reset by nothing.
// Object names: "templateNameField", "templateWeek<0..7>", "templateProjectSelect",
// "templateGrounds" ("templateNoGrounds" while there are none), "templateAllGrounds",
// "templateGround<i>", "templateRuleSelect", "templateStatusSwitch",
// "templateSortField".
class PricingTemplateForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGroundsPerRow = 3;
    static constexpr int kGroundAreaWidth = 440;
    // "全选" and one line of grounds fill the 41 px of up to three grounds
    // exactly, so that no scrollbar shows for nothing to scroll.
    static constexpr int kGroundLineHeight = 20;
    static constexpr int kGroundLineGap = 1;

    explicit PricingTemplateForm(PricingSettingController *controller, QWidget *parent = nullptr);

    void load();

private:
    void refreshGrounds();

    PricingSettingController *m_controller;
    QList<CheckChoice *> m_weeks;
    FormSelect *m_project = nullptr;
    QVBoxLayout *m_groundHolder = nullptr;
    QWidget *m_grounds = nullptr;
    FormSelect *m_rule = nullptr;
    ToggleSwitch *m_status = nullptr;
};
