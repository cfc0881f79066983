#pragma once

#include "model/card_type_model.h"
#include "widget/record_table.h"

#include <QList>

class MemberController;

// The rows of the card-types tab, one per card type of the page shown, in the
// reply's order: 会员卡名称, 类别, 有效期, 价格(元), 数量, 排序, 状态, 管理.
// It follows the controller: a reload and a switched card type in place by
// each card type's id, another page or filter as a new list. 状态 is a
// switch, 管理 the link "编辑".
class CardTypeTableModel : public RecordListModel<CardTypeModel> {
    Q_OBJECT
public:
    enum Column { Name, Kind, Validity, Value, Quantity, Sort, Status, Manage, ColumnCount };
    // Whether the card type is enabled (status "1"): the switch of column Status.
    static constexpr int EnabledRole = SwitchRole;
    static inline const QString kEdit = QStringLiteral("编辑");

    explicit CardTypeTableModel(MemberController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();

protected:
    QString recordId(const CardTypeModel &cardType) const override { return cardType.id; }
};

// The table of the card-types tab: its header, the rows (45 px each, in a
// view with the slim scrollbar) with a switch and the link "编辑" per row, or
// the single row "未查询到数据" when the page is empty. Object names
// "cardTypeTable" and "cardTypeRows" (the rows).
class CardTypeTable : public RecordTable {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit CardTypeTable(MemberController *controller, QWidget *parent = nullptr);

    CardTypeTableModel *model() const { return m_model; }
    // The switch of `row`.
    RecordControl toggle(int row) const { return {row, CardTypeTableModel::Status, 0}; }

private:
    void act(int row, int column);

    MemberController *m_controller;
    CardTypeTableModel *m_model;
};
