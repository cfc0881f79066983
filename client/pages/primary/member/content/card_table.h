#pragma once

#include "model/card_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QWidget>

class MemberController;
class NoDataList;
class QTableView;
class TableHeader;

// The rows of the member cards tab, one per card of the page shown, in the
// reply's order: 姓名, 卡号, 卡种类名称, 手机号, 状态, 剩余数量, 有效期, 操作.
class CardTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, CardId, TypeName, Mobile, Status, Left, Validity, Operate, ColumnCount };
    // The avatar name of the row's holder (column Name).
    static constexpr int IconRole = Qt::UserRole + 1;

    explicit CardTableModel(MemberController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();
    static QList<int> columnFlexes();
    CardModel record(int row) const { return m_rows.value(row); }

private:
    void takeRows();

    QPointer<MemberController> m_controller;
    QList<CardModel> m_rows;
};

// The table of the cards tab: its header, 45-pixel rows in a view with the
// slim scrollbar, or "未查询到数据" for an empty page. A click on a row opens
// the member details; the card number is also a link (Tab, Space) to them.
// Object name "cardTable"; row n's controls are "cardDetails<n>",
// "cardDelete<n>" and "cardRecharge<n>".
class CardTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit CardTable(MemberController *controller, QWidget *parent = nullptr);

    CardTableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QWidget *detailsLink(int row) const { return m_details.value(row); }
    QWidget *deleteLink(int row) const { return m_deletes.value(row); }
    QWidget *rechargeLink(int row) const { return m_recharges.value(row); }
    void setTabPredecessor(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildRows();
    void chainTabOrder();
    void fitColumns();

    MemberController *m_controller;
    CardTableModel *m_model;
    QTableView *m_view = nullptr;
    QWidget *m_rowsShell = nullptr;
    NoDataList *m_empty = nullptr;
    QPointer<QWidget> m_tabPredecessor;
    QList<QPointer<QWidget>> m_details;
    QList<QPointer<QWidget>> m_deletes;
    QList<QPointer<QWidget>> m_recharges;
};
