#pragma once

#include "pages/primary/setting/content/setting_screen.h"

class SettingRows;

// "计费规则", the second panel of the venue tab: the rule search and
// "新增规则" above the rule table (name, order, summary of the first and last
// segments, "删除"). Object names: "ruleSearch", "addRuleButton",
// "ruleTable", rows "ruleRow<i>" with "ruleSummary" and the link "removeRule".
class ChargeRuleScreen : public SettingScreen {
    Q_OBJECT
public:
    explicit ChargeRuleScreen(SettingController *controller, QWidget *parent = nullptr);

    SettingRows *ruleRows() const { return m_ruleRows; }

private:
    void refreshRules();

    SettingRows *m_ruleRows = nullptr;
};
