#include "pages/primary/setting/payment_setting_controller.h"

#include "common/form_check.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/setting_logic.h"
#include "session/venue_catalogue.h"

PaymentSettingController::PaymentSettingController() : m_catalogue(VenueCatalogue::instance())
{
    connect(&m_catalogue, &VenueCatalogue::paymentMethodsChanged, this,
        &PaymentSettingController::paymentPatternListChanged);
}

void PaymentSettingController::getPaymentPatternListData()
{
    m_catalogue.loadPaymentMethods(this);
}

const QList<PaymentPatternModel> &PaymentSettingController::paymentPatternList() const
{
    return m_catalogue.paymentMethods();
}

void PaymentSettingController::editPaymentPatternStatus(const PaymentPatternModel &method)
{
    const FormData body {
        {QStringLiteral("id"), method.id},
        {QStringLiteral("status"), SettingLogic::switchedPaymentStatus(method.status)},
    };
    // One change at a time per method; the switches of others stay free.
    // The catalogue asks again for the available methods that every payment
    // select offers, and for this list once it has been loaded.
    m_catalogue.write(VenueChange::of(VenueChange::Kind::PaymentMethodsEdited),
        QStringLiteral("paymentStatus:") + method.id, QStringLiteral("/setting/edit_payment_status"), body,
        CommandDialog(), [this] {
            // The switch moves when the reloaded list says so; joined to the
            // catalogue's reload, or asked for if it was never loaded.
            getPaymentPatternListData();
        });
}

void PaymentSettingController::addPaymentPattern()
{
    const QString name = paymentNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入支付名称")}}))
        return;
    const FormData body {{QStringLiteral("paymentTypeName"), name}};
    m_catalogue.write(VenueChange::of(VenueChange::Kind::PaymentMethodsEdited), QStringLiteral("addPaymentPattern"),
        QStringLiteral("/setting/create_payment_pattern"), body, CommandDialog(), [this] {
            getPaymentPatternListData();
            paymentNameController.clear();
            // Back to the list, unless the user closed the panels meanwhile.
            Q_EMIT sidePanelFollowedBy(
                SettingController::NewPaymentMethodPanel, SettingController::PaymentMethodsPanel);
        });
}
