#pragma once

#include <QWidget>

class PaymentSettingController;
class SettingController;
class SettingRows;

// "支付设置": the heading, the hint and one square tile per payment method,
// 15 a row and 10 apart, then the "+" tile that opens panel 3 of `page`.
// Object names: "paymentTiles", tiles "paymentTile<i>", "addPaymentTile".
class PaymentSettingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTilesPerRow = 15;
    static constexpr int kTileGap = 10;

    PaymentSettingScreen(PaymentSettingController *controller, SettingController *page, QWidget *parent = nullptr);

    void load();

private:
    PaymentSettingController *m_controller;
    SettingController *m_page;
    QWidget *m_tiles = nullptr;
};

// Panel 3, "支付方式": the table of every method with its switch, and "添加",
// which puts panel 4 in its place; only "添加" while there is no method.
// Object names: "paymentMethodTable", rows "paymentMethodRow<i>" with their
// "paymentSwitch", and "addPaymentMethod".
class PaymentMethodsPanel : public QWidget {
    Q_OBJECT
public:
    PaymentMethodsPanel(PaymentSettingController *controller, SettingController *page, QWidget *parent = nullptr);

    void load();

private:
    PaymentSettingController *m_controller;
    QWidget *m_table = nullptr;
    SettingRows *m_rows = nullptr;
};

// Panel 4, "新增支付方式": the one row "支付名称" ("paymentNameField").
class NewPaymentMethodPanel : public QWidget {
    Q_OBJECT
public:
    explicit NewPaymentMethodPanel(PaymentSettingController *controller, QWidget *parent = nullptr);

    // Nothing to show but the input, which shows its own text.
    void load() { }
};
