#pragma once

#include "model/payment_pattern_model.h"
#include "model/table_rows_model.h"

#include <QWidget>

class PaymentSettingController;
class RecordTable;
class SettingController;

// Every payment method in the reply's order: 支付名称 and, under 状态, the
// switch of whether it is on (status "1"). It follows the controller's list.
class PaymentMethodTableModel : public RecordListModel<PaymentPatternModel> {
    Q_OBJECT
public:
    enum Column { Name, Status };

    explicit PaymentMethodTableModel(PaymentSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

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
// Object names: "paymentMethodTable", its rows "paymentMethodRows"
// (PaymentMethodTableModel), and "addPaymentMethod".
class PaymentMethodsPanel : public QWidget {
    Q_OBJECT
public:
    PaymentMethodsPanel(PaymentSettingController *controller, SettingController *page, QWidget *parent = nullptr);

    RecordTable *methodTable() const { return m_table; }
    void load();

private:
    PaymentSettingController *m_controller;
    PaymentMethodTableModel *m_model = nullptr;
    RecordTable *m_table = nullptr;
};

// Panel 4, "新增支付方式": the one row "支付名称" ("paymentNameField").
class NewPaymentMethodPanel : public QWidget {
    Q_OBJECT
public:
    explicit NewPaymentMethodPanel(PaymentSettingController *controller, QWidget *parent = nullptr);

    // Nothing to show but the input, which shows its own text.
    void load() { }
};
