/*
 * Builds the panel's single input for the payment name, bound to the controller's
 * paymentNameController and limited to 10 characters. The stretch below keeps the input at the top
 * of the panel.
 */
#include "pages/primary/setting/popup/new_payment_method_panel.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "widget/form_input.h"

#include <QVBoxLayout>

NewPaymentMethodPanel::NewPaymentMethodPanel(PaymentSettingController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("newPaymentMethodPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 30, 20, 20);
    column->setSpacing(0);
    FormInput *name = SettingViews::formInput(
        {.label = QStringLiteral("支付名称"), .textController = &controller->paymentNameController, .maxLength = 10},
        QStringLiteral("paymentNameField"));
    column->addWidget(name);
    column->addStretch(1);
}
