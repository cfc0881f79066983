#pragma once

#include "model/price_rule_item_model.h"
#include "model/table_rows_model.h"
#include "pages/primary/setting/pricing_logic.h"

#include <QPointer>

class PricingSettingController;
class QWidget;

// The segments of the rule being made in "新增计费规则", in order: the
// start, the end, the standard price, the member-price mode and the member
// price (or "已设置<n>种"). It follows the controller's segments in place:
// a segment that stays keeps its row in the dialog.
class RuleSegmentModel : public RecordListModel<PriceItemModel> {
    Q_OBJECT
public:
    enum Column { Start, End, StandardPrice, Mode, MemberPrice };

    explicit RuleSegmentModel(PricingSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    // A segment has no id: it is the segment of its own inputs, made with it
    // and dropped with it.
    QString recordId(const PriceItemModel &segment) const override;

private:
    void refresh();

    QPointer<PricingSettingController> m_controller;
};

// The card types of the kind chosen in "会员价设置", each with the amount
// typed for it. It follows the card types in place, another kind as a new list.
class CardTypeChoiceModel : public RecordListModel<PricingLogic::CardTypeChoice> {
    Q_OBJECT
public:
    explicit CardTypeChoiceModel(PricingSettingController *controller, QObject *parent = nullptr);

    // The chosen kind: 1 储值卡, 2 次卡, 3 小时卡.
    int kind() const;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const PricingLogic::CardTypeChoice &cardType) const override { return cardType.id; }

private:
    void refresh(bool newKind);
    QList<PricingLogic::CardTypeChoice> shown() const;

    QPointer<PricingSettingController> m_controller;
};

// The dialogs of the charge rules and pricing templates, over `context`'s
// window.
//
// "新增计费规则" (900 x 419): "规则名称", "排序" and the segment editor, a
// 740 x 140 scrolling area with one row per segment (RuleSegmentModel; object names
// "ruleNameField", "ruleSortField", "ruleSegments", rows "ruleSegment<i>"
// holding "segmentStart", "segmentEnd", "segmentStandardPrice",
// "segmentMode", "segmentMemberPrice" or "segmentCardPrices" with
// "segmentCardCount").
void showNewRuleDialog(QWidget *context, PricingSettingController *controller);
// "会员价设置" (700 x 366) for the segment at `position`: the tabs "储值卡",
// "次卡", "小时卡" ("memberPriceTab<1..3>") over the card types of the kind
// chosen, each with its amount ("cardTypeAmount<id>"; CardTypeChoiceModel,
// rows "memberPriceRows").
void showMemberPriceDialog(QWidget *context, PricingSettingController *controller, int position);
// "确定删除<name>吗?" for a rule and for a template.
void showRemoveRuleDialog(QWidget *context, PricingSettingController *controller, const PricingLogic::ChargeRule &rule);
void showRemoveTemplateDialog(
    QWidget *context, PricingSettingController *controller, const PricingLogic::PriceTemplate &priceTemplate);
