#include "pages/primary/setting/content/setting_screens.h"

#include "pages/primary/setting/content/charge_rule_view.h"
#include "pages/primary/setting/content/ground_setting_view.h"
#include "pages/primary/setting/content/org_profile_view.h"
#include "pages/primary/setting/content/payment_setting_view.h"
#include "pages/primary/setting/content/pricing_template_view.h"
#include "pages/primary/setting/content/staff_setting_view.h"
#include "pages/primary/setting/content/venue_setting_view.h"
#include "pages/primary/setting/popup/staff_popup.h"
#include "pages/primary/setting/setting_controller.h"

namespace {

template<class Screen> SettingScreenFactory screen()
{
    return [](SettingController *controller) -> SettingScreen * { return new Screen(controller); };
}

} // namespace

QList<SettingTab> settingTabs()
{
    return {
        {QStringLiteral("场馆设置"), screen<VenueSettingScreen>()},
        {QStringLiteral("员工设置"), screen<StaffSettingScreen>()},
        {QStringLiteral("支付设置"), screen<PaymentSettingScreen>()},
        {QStringLiteral("我的场馆"), screen<OrgProfileScreen>()},
    };
}

QList<SettingSegment> venueSegments()
{
    return {
        {QStringLiteral("场地设置"), screen<GroundSettingScreen>()},
        {QStringLiteral("计费规则"), screen<ChargeRuleScreen>()},
        {QStringLiteral("定价设置"), screen<PricingTemplateScreen>()},
    };
}

QList<SettingPanel> settingPanels()
{
    return {
        {SettingController::PricingTemplatePanel, QStringLiteral("添加定价模版"), 640, true,
            screen<PricingTemplateForm>(),
            [](SettingController *controller, const QObject *) { controller->createPriceTemplate(); }},
        {SettingController::AddEmployeePanel, QStringLiteral("添加员工"), 380, true, makeAddEmployeePanel,
            [](SettingController *controller, const QObject *) { controller->createEmployee(); }},
        {SettingController::PaymentMethodsPanel, QStringLiteral("支付方式"), 640, false, screen<PaymentMethodsPanel>()},
        {SettingController::NewPaymentMethodPanel, QStringLiteral("新增支付方式"), 640, true,
            screen<NewPaymentMethodPanel>(),
            [](SettingController *controller, const QObject *) { controller->addPaymentPattern(); }},
        {SettingController::EditEmployeePanel, QStringLiteral("管理员工"), 380, true, makeEditEmployeePanel,
            [](SettingController *controller, const QObject *) { controller->updateEmployee(); }},
    };
}
