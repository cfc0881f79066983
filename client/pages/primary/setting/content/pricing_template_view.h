#pragma once

#include "model/table_rows_model.h"
#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/pricing_logic.h"

#include <QList>
#include <QPointer>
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

protected:
    QString recordId(const PricingLogic::PriceTemplate &entry) const override { return entry.id; }
};

// The templates grouped by project, in the reply's order: 项目类型 names a
// group, ExpandedRole says whether it shows its templates. It follows the
// controller's groups in place: a group that stays is changed, not made anew.
class TemplateGroupModel : public RecordListModel<PricingLogic::TemplateGroup> {
    Q_OBJECT
public:
    enum Role { ExpandedRole = FirstOwnRole };

    explicit TemplateGroupModel(PricingSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Takes the controller's list anew.
    void refresh();

protected:
    // A group is its project's.
    QString recordId(const PricingLogic::TemplateGroup &group) const override { return group.projectName; }

private:
    QPointer<PricingSettingController> m_controller;
};

class TemplateGroupSection;

// "定价设置", the third panel of the venue tab: "添加定价模版" (side panel 1
// of `page`) above the templates grouped by project; a group's row expands
// or collapses it (clicked, or Space or Enter while it has the keyboard),
// an expanded group shows the table of its templates. Each group keeps its
// row and its table while the list changes.
// Object names: "addTemplateButton", "templateGroups", group rows
// "templateGroup<i>" (property "expanded"), the tables of the groups
// "templateTable<i>" (shown while expanded), their rows "templateRows<i>"
// (TemplateTableModel).
class PricingTemplateScreen : public QWidget {
    Q_OBJECT
public:
    PricingTemplateScreen(PricingSettingController *controller, SettingController *page, QWidget *parent = nullptr);

    TemplateGroupModel *groupModel() const { return m_groupModel; }
    void load();

private:
    void addSections(int first, int last);
    void removeSections(int first, int last);
    // Rows `first` to `last` moved before row `to` (counted before the move).
    void moveSections(int first, int last, int to);
    void showGroups(int first, int last);

    PricingSettingController *m_controller;
    TemplateGroupModel *m_groupModel = nullptr;
    QWidget *m_groups = nullptr;
    QVBoxLayout *m_groupColumn = nullptr;
    QWidget *m_noGroups = nullptr;
    QList<TemplateGroupSection *> m_sections;
};
