#pragma once

#include "common/text_controller.h"
#include "model/payment_pattern_model.h"
#include "pages/primary/setting/setting_screen_controller.h"

#include <QList>

class VenueCatalogue;

// "支付设置": every payment method of the organisation (the venue
// catalogue's list, switched on or not), its switches and the form of side
// panel 4. The methods themselves live in the catalogue, whose list the
// catalogue forgets at sign-out; the screen keeps only the name being typed.
class PaymentSettingController : public SettingScreenController {
    Q_OBJECT
public:
    PaymentSettingController();

    // The catalogue's load of every method.
    void getPaymentPatternListData();
    const QList<PaymentPatternModel> &paymentPatternList() const;
    TextController paymentNameController {this};
    // A tap on a method's switch.
    void editPaymentPatternStatus(const PaymentPatternModel &method);
    // "确定" of panel 4.
    void addPaymentPattern();

Q_SIGNALS:
    void paymentPatternListChanged();

private:
    VenueCatalogue &m_catalogue;
};
