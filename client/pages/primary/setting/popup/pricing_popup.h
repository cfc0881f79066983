#pragma once

class PricingSettingController;
class QWidget;

namespace PricingLogic {
struct ChargeRule;
struct PriceTemplate;
} // namespace PricingLogic

// The dialogs of the charge rules and pricing templates, over `context`'s
// window.
//
// "新增计费规则" (900 x 419): "规则名称", "排序" and the segment editor, a
// 740 x 140 scrolling area with one row per segment (object names
// "ruleNameField", "ruleSortField", "ruleSegments", rows "ruleSegment<i>"
// holding "segmentStart", "segmentEnd", "segmentStandardPrice",
// "segmentMode", "segmentMemberPrice" or "segmentCardPrices" with
// "segmentCardCount").
void showNewRuleDialog(QWidget *context, PricingSettingController *controller);
// "会员价设置" (700 x 366) for the segment at `position`: the tabs "储值卡",
// "次卡", "小时卡" ("memberPriceTab<1..3>") over the card types of the kind
// chosen, each with its amount ("cardTypeAmount<id>").
void showMemberPriceDialog(QWidget *context, PricingSettingController *controller, int position);
// "确定删除<name>吗?" for a rule and for a template.
void showRemoveRuleDialog(QWidget *context, PricingSettingController *controller, const PricingLogic::ChargeRule &rule);
void showRemoveTemplateDialog(
    QWidget *context, PricingSettingController *controller, const PricingLogic::PriceTemplate &priceTemplate);
