#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class PaymentSettingController;
class SettingController;

// "支付设置": the heading, the hint and one square tile per payment method,
// 15 a row and 10 apart, then the "+" tile that opens panel 3 of `page`.
// Object names: "paymentTiles", tiles "paymentTile<i>", "addPaymentTile".
// The tiles are kept through every reload of the list: a method's tile by
// its id, the "+" always.
class PaymentSettingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTilesPerRow = 15;
    static constexpr int kTileGap = 10;

    PaymentSettingScreen(PaymentSettingController *controller, SettingController *page, QWidget *parent = nullptr);

    void load();

private:
    class MethodTile;

    PaymentSettingController *m_controller;
    SettingController *m_page;
    QWidget *m_tiles = nullptr;
    QWidget *m_plus = nullptr;
    QHash<QString, MethodTile *> m_methodTiles;
};
