#pragma once

#include "model/customer_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QWidget>

class MemberController;
class NoDataList;
class QTableView;

// The rows of the customers tab, one per customer of the page shown:
// 姓名, 手机号, 性别, 生日, 客户类型, 操作.
class CustomerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Mobile, Gender, Birthday, Status, Operate, ColumnCount };
    // The row's avatar name and whether it holds a card (the 客户类型 tag).
    static constexpr int IconRole = Qt::UserRole + 1;
    static constexpr int HolderRole = Qt::UserRole + 2;

    explicit CustomerTableModel(MemberController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();
    CustomerModel record(int row) const { return m_rows.value(row); }

private:
    QPointer<MemberController> m_controller;
    QList<CustomerModel> m_rows;
};

// The customers' table: the header, 45-pixel rows in a view with the slim
// scrollbar, or "未查询到数据". A click on a row (or Enter / Space on the row
// that has the keyboard) opens the customer in the side panel; the links
// "删除" (prospects only) and "办卡" of row n are "customerDelete<n>" and
// "customerIssue<n>". Object name "customerTable".
class CustomerTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit CustomerTable(MemberController *controller, QWidget *parent = nullptr);

    CustomerTableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildRows();
    void fitColumns();
    void confirmDelete(int row);

    MemberController *m_controller;
    CustomerTableModel *m_model;
    QTableView *m_view = nullptr;
    QWidget *m_rowsShell = nullptr;
    NoDataList *m_empty = nullptr;
};
