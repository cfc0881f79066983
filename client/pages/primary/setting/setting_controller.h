#pragma once

#include "session/controller_registry.h"

#include <QString>

class OrgProfileSettingController;
class PaymentSettingController;
class PricingSettingController;
class StaffSettingController;
class VenueSettingController;

// The settings page: its tabs, the venue tab's segment and the side panels
// that open over every screen; the section's full load; and the controllers
// of its screens, one per screen, each holding what its screen shows:
//
// - venue(): projects and grounds ("场地设置");
// - pricing(): charge rules and pricing templates ("计费规则", "定价设置");
// - staff(): employees, role permissions and departments ("员工设置");
// - payments(): payment methods ("支付设置");
// - orgProfile(): the organisation profile ("我的场馆").
//
// The screen controllers are registered with this one, each for the run like
// any other controller; a screen asks for the side panels through its signals
// (SettingScreenController) and this page moves them.
class SettingController : public Controller {
    Q_OBJECT
public:
    // The side panels of the page, by number.
    enum Panel {
        PricingTemplatePanel = 1,
        AddEmployeePanel = 2,
        PaymentMethodsPanel = 3,
        NewPaymentMethodPanel = 4,
        EditEmployeePanel = 5,
    };

    SettingController();

    VenueSettingController *venue() const { return m_venue; }
    PricingSettingController *pricing() const { return m_pricing; }
    StaffSettingController *staff() const { return m_staff; }
    PaymentSettingController *payments() const { return m_payments; }
    OrgProfileSettingController *orgProfile() const { return m_orgProfile; }

    // Reads the signed-in employee's id, then starts the page's ten loads
    // without waiting for any.
    void loadData();
    // A tap on a tab, the selected one included: selects it, then reloads.
    void tapTab(int index);

    int tabIndex() const { return m_state.tabIndex; }
    void setTabIndex(int index);
    int venueSegmentIndex() const { return m_state.venueSegmentIndex; }
    void setVenueSegmentIndex(int index);

    bool drawerOpen() const { return m_state.drawerOpen; }
    int drawerIndex() const { return m_state.drawerIndex; }
    // Sets the panel number first, then opens: with a panel out already, the
    // other one takes its place.
    void openSidePanel(int index);
    void setDrawerIndex(int index);
    // The close icons, "取消" and the mask: the panels go, the number stays.
    void closeSidePanel();

    // The stored "employee_id" of the signed-in employee.
    const QString &myEmployeeId() const { return m_state.myEmployeeId; }

Q_SIGNALS:
    void tabIndexChanged();
    void venueSegmentIndexChanged();
    void drawerChanged();

private:
    // Panel `next` in place of `shown`, while `shown` is out.
    void followSidePanel(int shown, int next);

    VenueSettingController *m_venue;
    PricingSettingController *m_pricing;
    StaffSettingController *m_staff;
    PaymentSettingController *m_payments;
    OrgProfileSettingController *m_orgProfile;

    // Everything the page itself holds of the account signed in.
    struct State {
        int tabIndex = 0;
        int venueSegmentIndex = 0;
        bool drawerOpen = false;
        int drawerIndex = 0;
        QString myEmployeeId;
    };
    State m_state;
};
