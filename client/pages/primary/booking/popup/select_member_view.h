#pragma once

#include "model/customer_model.h"
#include "widget/record_table.h"

#include <QList>

class BookingController;
class QWidget;

// The rows of the member picker, one per member of the controller's list:
// the radio mark of the member picked, 会员姓名, 手机号. It follows the list
// in place by each member's id: a pick or a reload changes the rows that
// changed, a search's members come and go row by row.
class MemberPickerModel : public RecordListModel<CustomerModel> {
    Q_OBJECT
public:
    enum Column { Radio, Name, Mobile, ColumnCount };

    explicit MemberPickerModel(BookingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The member's name names its row; the radio mark's column does not.
    int identifyingColumn() const override { return Name; }

    // The row whose member is picked, or -1.
    int markedRow() const;

protected:
    QString recordId(const CustomerModel &member) const override { return member.id; }
};

// The member picker of drawer 9 ("选择会员"): a search over the
// organisation's active members and one row per member with its radio
// mark; the rows follow the controller's list. A click anywhere on a row,
// or Space or Enter on the row or its mark, picks its member. Object names
// "selectMemberView", the search field "memberSearch", the table
// "memberTable" with its rows "memberRows".
QWidget *selectMemberView(BookingController *controller);
