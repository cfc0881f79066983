#pragma once

#include "model/card_model.h"
#include "widget/record_table.h"


class MemberController;
class QWidget;

// The one row of the member details' card table: the selected card's 卡号
// (in the link colour), 卡名称, 剩余, 状态 and 有效期; empty texts while no
// card is selected. The row is its card's: another card is another row.
class MemberDetailCardModel : public RecordListModel<CardModel> {
    Q_OBJECT
public:
    enum Column { CardId, TypeName, Left, Status, Validity, ColumnCount };

    explicit MemberDetailCardModel(MemberController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const CardModel &card) const override { return card.cardId; }
};

// Drawer 2 "会员详细信息": the holder of the selected card with its figures
// and the card itself. Object name "memberDetailView"; its edit link
// "memberDetailEdit"; the card's table "memberDetailCardTable" with its row
// "memberDetailCard".
QWidget *buildMemberDetailInfoView(MemberController *controller);
// Drawer 2's footer: "退卡", "延期", "变动" ("cardReturnButton",
// "cardExtendButton", "cardChangeButton"), each opening its dialog.
QWidget *buildMemberDetailFooter(MemberController *controller);
