#pragma once

#include "model/card_model.h"
#include "widget/record_table.h"

#include <QList>
#include <QPointer>

class MemberController;

// The rows of the member cards tab, one per card of the page shown, in the
// reply's order: 姓名, 卡号, 卡种类名称, 手机号, 状态, 剩余数量, 有效期, 操作.
// 卡号 is a link to the member's details, 操作 the links "删除" and "充值".
// It follows the controller's list: a reload in place by each card's number,
// another page or filter as a new list.
class CardTableModel : public RecordListModel<CardModel> {
    Q_OBJECT
public:
    enum Column { Name, CardId, TypeName, Mobile, Status, Left, Validity, Operate, ColumnCount };
    static inline const QString kDelete = QStringLiteral("删除");
    static inline const QString kRecharge = QStringLiteral("充值");

    explicit CardTableModel(MemberController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QStringList columnTitles();
    static QList<int> columnFlexes();
    // A member may hold several cards: a row is named by its card's number.
    int identifyingColumn() const override { return CardId; }

protected:
    QString recordId(const CardModel &card) const override { return card.cardId; }

private:
    QPointer<MemberController> m_controller;
};

// The table of the cards tab: its header, 45-pixel rows in a view with the
// slim scrollbar, or "未查询到数据" for an empty page. A click on a row opens
// the member details; so does the card number, a link. Object names
// "cardTable" and "cardRows" (the rows).
class CardTable : public RecordTable {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 45;

    explicit CardTable(MemberController *controller, QWidget *parent = nullptr);

    CardTableModel *model() const { return m_model; }
    // The links of `row`: its card number, "删除" and "充值".
    RecordControl detailsLink(int row) const { return {row, CardTableModel::CardId, 0}; }
    RecordControl deleteLink(int row) const { return {row, CardTableModel::Operate, 0}; }
    RecordControl rechargeLink(int row) const { return {row, CardTableModel::Operate, 1}; }

private:
    void act(int row, int column, const QString &action);

    MemberController *m_controller;
    CardTableModel *m_model;
};
