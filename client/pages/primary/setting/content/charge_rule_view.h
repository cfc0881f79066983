#pragma once

#include "model/table_rows_model.h"
#include "pages/primary/setting/pricing_logic.h"

#include <QWidget>

class PricingSettingController;
class RecordTable;

// The charge rules in the reply's order: 计费方式名称, 显示排序, 规则摘要
// (the first segment and, for more, the last, on two lines at most) and the
// link "删除" under 操作. It follows the controller's rules.
class ChargeRuleTableModel : public RecordListModel<PricingLogic::ChargeRule> {
    Q_OBJECT
public:
    enum Column { Name, Sort, Summary, Operation };
    static inline const QString kRemove = QStringLiteral("删除");

    explicit ChargeRuleTableModel(PricingSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const PricingLogic::ChargeRule &rule) const override { return rule.id; }
};

// "计费规则", the second panel of the venue tab: the rule search and
// "新增规则" above the rule table. Object names: "ruleSearch",
// "addRuleButton", "ruleTable", its rows "ruleRows" (ChargeRuleTableModel).
class ChargeRuleScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChargeRuleScreen(PricingSettingController *controller, QWidget *parent = nullptr);

    RecordTable *ruleTable() const { return m_ruleTable; }
    void load();

private:
    PricingSettingController *m_controller;
    ChargeRuleTableModel *m_ruleModel = nullptr;
    RecordTable *m_ruleTable = nullptr;
};
