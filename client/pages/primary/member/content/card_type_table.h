#pragma once

#include "model/card_type_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QWidget>

class MemberController;
class NoDataList;
class QTableView;
class TableHeader;
class ToggleSwitch;

// The rows of the card-types tab, one per card type of the page shown, in the
// reply's order: 会员卡名称, 类别, 有效期, 价格(元), 数量, 排序, 状态, 管理.
// It follows the controller: a new page resets it, a switched card type
// changes its row in place.
class CardTypeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Kind, Validity, Value, Quantity, Sort, Status, Manage, ColumnCount };
    // Whether the card type is enabled (status "1"): the switch of column Status.
    static constexpr int EnabledRole = Qt::UserRole + 1;

    explicit CardTypeTableModel(MemberController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();
    CardTypeModel record(int row) const { return m_rows.value(row); }

private:
    void takeRows();
    void takeRow(int row);

    QPointer<MemberController> m_controller;
    QList<CardTypeModel> m_rows;
};

// The table of the card-types tab: its header, the rows (45 px each, in a
// view with the slim scrollbar) with a switch and the link "编辑" per row, or
// the single row "未查询到数据" when the page is empty. Object name
// "cardTypeTable"; the switch and the link of row n are "cardTypeSwitch<n>"
// and "cardTypeEdit<n>".
class CardTypeTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit CardTypeTable(MemberController *controller, QWidget *parent = nullptr);

    CardTypeTableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    ToggleSwitch *toggle(int row) const;
    QWidget *editLink(int row) const;
    // The rows' controls follow `widget` in Tab order.
    void setTabPredecessor(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildRows();
    void chainTabOrder();
    void refreshRow(int row);
    void fitColumns();

    MemberController *m_controller;
    CardTypeTableModel *m_model;
    TableHeader *m_header = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_rowsShell = nullptr;
    NoDataList *m_empty = nullptr;
    QPointer<QWidget> m_tabPredecessor;
    // The rows' controls now; the view deletes those of a page replaced.
    QList<QPointer<ToggleSwitch>> m_toggles;
    QList<QPointer<QWidget>> m_edits;
};
