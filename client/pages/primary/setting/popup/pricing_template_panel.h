#pragma once

#include <QList>
#include <QWidget>

class CheckChoice;
class FormSelect;
class PricingSettingController;
class QGridLayout;
class QLabel;
class ScrollBarShell;
class ToggleSwitch;

// Side panel 1, "添加定价模版": name, weekdays, project, its grounds, rule,
// status and order. The form is the controller's and is reset by nothing.
// Its widgets are built once; each part follows its own change signal, so a
// tick leaves the focus on its box and the grounds' scroll where it was.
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
    QWidget *buildGrounds();
    void showWeeks();
    void showProjects();
    void showGrounds();
    void showGroundTicks();
    void showRules();
    void showStatus();

    PricingSettingController *m_controller;
    QList<CheckChoice *> m_weeks;
    FormSelect *m_project = nullptr;
    QLabel *m_noGrounds = nullptr;
    ScrollBarShell *m_groundArea = nullptr;
    CheckChoice *m_allGrounds = nullptr;
    QGridLayout *m_groundGrid = nullptr;
    // One box per ground of the list, by position.
    QList<CheckChoice *> m_grounds;
    FormSelect *m_rule = nullptr;
    ToggleSwitch *m_status = nullptr;
};
