/*
 * Builds every screen of the settings page: three segments of the venue tab, four tabs and five
 * side panels. Each is a ViewScreen wrapped around a factory that makes its view with the
 * controller it serves and any extra arguments. The venue tab's view gets plain pointers to the
 * three segment screens, which stay owned by screens.venueSegments. Each panel carries its number,
 * its width, whether it has a footer and, where one is given, the controller call its confirm
 * runs.
 */
#include "pages/primary/setting/content/setting_screens.h"

#include "pages/primary/setting/content/charge_rule_view.h"
#include "pages/primary/setting/content/ground_setting_view.h"
#include "pages/primary/setting/content/org_profile_view.h"
#include "pages/primary/setting/content/payment_setting_view.h"
#include "pages/primary/setting/content/pricing_template_view.h"
#include "pages/primary/setting/content/staff_setting_view.h"
#include "pages/primary/setting/content/venue_setting_view.h"
#include "pages/primary/setting/org_profile_setting_controller.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/popup/employee_form_panel.h"
#include "pages/primary/setting/popup/new_payment_method_panel.h"
#include "pages/primary/setting/popup/payment_methods_panel.h"
#include "pages/primary/setting/popup/pricing_template_panel.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/primary/setting/venue_setting_controller.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

namespace {

// The screen of a view widget: `make` builds it, its load() shows the
// controller's state.
template<class View> class ViewScreen final : public SettingScreen {
public:
    ViewScreen(QString title, Controller *controller, std::function<View *()> make)
        : m_title(std::move(title)), m_controller(controller), m_make(std::move(make))
    {
    }

    QString title() const override { return m_title; }
    Controller *controller() const override { return m_controller; }
    // The view is made on the first call and held in a QPointer; if the widget tree deletes it,
    // the pointer becomes null and the next call makes a new one.
    QWidget *widget() override
    {
        if (!m_view)
            m_view = m_make();
        return m_view;
    }
    void load() override
    {
        // There is no view before widget() has been called, and load() then does nothing.
        if (m_view)
            m_view->load();
    }

private:
    QString m_title;
    Controller *m_controller;
    std::function<View *()> m_make;
    QPointer<View> m_view;
};

// The screen of a view made as View(controller, extra...).
template<class View, class ScreenController, class... Extra>
std::unique_ptr<SettingScreen> screen(const QString &title, ScreenController *controller, Extra... extra)
{
    // The extras are copied into the factory and passed to each view it makes, for example
    // pageController for PricingTemplateScreen or the bool for EmployeeFormPanel.
    return std::make_unique<ViewScreen<View>>(
        title, controller, [controller, extra...] { return new View(controller, extra...); });
}

} // namespace

SettingScreens settingScreens(SettingController &page)
{
    SettingController *pageController = &page;
    VenueSettingController *venue = page.venue();
    PricingSettingController *pricing = page.pricing();
    StaffSettingController *staff = page.staff();
    PaymentSettingController *payments = page.payments();
    OrgProfileSettingController *orgProfile = page.orgProfile();

    SettingScreens screens;
    screens.venueSegments.push_back(screen<GroundSettingScreen>(QStringLiteral("场地设置"), venue));
    screens.venueSegments.push_back(screen<ChargeRuleScreen>(QStringLiteral("计费规则"), pricing));
    // This screen also gets the page controller, which its "添加定价模版" button uses to open the
    // template side panel.
    screens.venueSegments.push_back(screen<PricingTemplateScreen>(QStringLiteral("定价设置"), pricing, pageController));

    QList<SettingScreen *> segments;
    // Collected only after all three segments are pushed, then passed by value to the venue tab's
    // factory.
    for (const std::unique_ptr<SettingScreen> &segment : screens.venueSegments)
        segments.append(segment.get());
    screens.tabs.push_back(screen<VenueSettingScreen>(QStringLiteral("场馆设置"), pageController, segments));
    screens.tabs.push_back(screen<StaffSettingScreen>(QStringLiteral("员工设置"), staff));
    screens.tabs.push_back(screen<PaymentSettingScreen>(QStringLiteral("支付设置"), payments, pageController));
    screens.tabs.push_back(screen<OrgProfileScreen>(QStringLiteral("我的场馆"), orgProfile));

    screens.panels.push_back({SettingController::PricingTemplatePanel, 640, true,
        screen<PricingTemplateForm>(QStringLiteral("添加定价模版"), pricing),
        [pricing] { pricing->createPriceTemplate(); }});
    // The same EmployeeFormPanel view serves both adding and editing; the extra false or true
    // picks which, and the confirm calls createEmployee() or updateEmployee() to match.
    screens.panels.push_back({SettingController::AddEmployeePanel, 380, true,
        screen<EmployeeFormPanel>(QStringLiteral("添加员工"), staff, false), [staff] { staff->createEmployee(); }});
    // No footer and no confirm, so the confirm function stays empty.
    screens.panels.push_back({SettingController::PaymentMethodsPanel, 640, false,
        screen<PaymentMethodsPanel>(QStringLiteral("支付方式"), payments, pageController)});
    screens.panels.push_back({SettingController::NewPaymentMethodPanel, 640, true,
        screen<NewPaymentMethodPanel>(QStringLiteral("新增支付方式"), payments),
        [payments] { payments->addPaymentPattern(); }});
    screens.panels.push_back({SettingController::EditEmployeePanel, 380, true,
        screen<EmployeeFormPanel>(QStringLiteral("管理员工"), staff, true), [staff] { staff->updateEmployee(); }});
    return screens;
}
