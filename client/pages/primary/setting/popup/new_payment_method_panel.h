#pragma once

#include <QWidget>

class PaymentSettingController;

// Panel 4, "新增支付方式": the one row "支付名称" ("paymentNameField").
class NewPaymentMethodPanel : public QWidget {
    Q_OBJECT
public:
    explicit NewPaymentMethodPanel(PaymentSettingController *controller, QWidget *parent = nullptr);

    // Nothing to show but the input, which shows its own text.
    void load() { }
};
