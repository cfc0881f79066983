#pragma once

#include "model/customer_model.h"
#include "widget/record_table.h"

#include <QList>

class MemberController;

// The rows of the customers tab, one per customer of the page shown:
// 姓名 (after the avatar), 手机号, 性别, 生日, 客户类型 (a tag), 操作 (the
// links "删除", for prospects only, and "办卡"). It follows the controller's
// list: a reload in place by each customer's id, another page or filter as
// a new list.
class CustomerTableModel : public RecordListModel<CustomerModel> {
    Q_OBJECT
public:
    enum Column { Name, Mobile, Gender, Birthday, Status, Operate, ColumnCount };
    // Whether the row holds a card (the 客户类型 tag).
    static constexpr int HolderRole = FirstOwnRole;
    static inline const QString kDelete = QStringLiteral("删除");
    static inline const QString kIssue = QStringLiteral("办卡");

    explicit CustomerTableModel(MemberController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();

protected:
    QString recordId(const CustomerModel &customer) const override { return customer.id; }
};

// The customers' table: the header, 45-pixel rows in a view with the slim
// scrollbar, or "未查询到数据". A click on a row (or Enter / Space on the row
// that has the keyboard) opens the customer in the side panel; "删除" asks
// first. Object names "customerTable" and "customerRows" (the rows).
class CustomerTable : public RecordTable {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit CustomerTable(MemberController *controller, QWidget *parent = nullptr);

    CustomerTableModel *model() const { return m_model; }

private:
    void act(int row, const QString &action);

    MemberController *m_controller;
    CustomerTableModel *m_model;
};
