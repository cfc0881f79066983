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

protected:
    QString recordId(const PaymentPatternModel &method) const override { return method.id; }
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
