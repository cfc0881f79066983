#pragma once

#include "pages/primary/setting/content/setting_widgets.h"

#include <QWidget>

class PricingSettingController;

// "计费规则", the second panel of the venue tab: the rule search and
// "新增规则" above the rule table (name, order, summary of the first and last
// segments, "删除"). Object names: "ruleSearch", "addRuleButton",
// "ruleTable", rows "ruleRow<i>" with "ruleSummary" and the link "removeRule".
class ChargeRuleScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChargeRuleScreen(PricingSettingController *controller, QWidget *parent = nullptr);

    SettingRows *ruleRows() const { return m_ruleRows; }
    void load();

private:
    PricingSettingController *m_controller;
    SettingRows *m_ruleRows = nullptr;
};
