#pragma once

#include "model/table_header_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// What a cell of a table of records says; how it looks is the delegate's business.
enum class CellTone {
    Ordinary,
    // A name, a mobile number or a link that opens the record.
    Link,
    // Booking status words.
    Paid,
    Cancelled,
    Unpaid,
    // A link that removes the record: the cards' "删除", then the customers'.
    Remove,
    Danger,
    // A card holder's tag.
    Holder,
};

struct RecordCell {
    QString text;
    // The mobile number under the name; empty for a one-line cell.
    QString secondLine;
    CellTone tone = CellTone::Ordinary;
    // The links of an action cell, in order ("取消"; "撤销" and "详情").
    QStringList actions;

    bool operator==(const RecordCell &) const = default;
};
using RecordRow = QList<RecordCell>;

// The base of the models behind the kit's tables of records (RecordTable):
// one column per header column, and what each cell shows in the roles below.
// A model says only what a cell is (a text and its tone, links, a switch's
// position, a radio mark, a tag); the kit's delegate picks colours and fonts for it.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // QString: a second line under the text (Qt::DisplayRole). A cell that
        // answers it has two lines, the second one perhaps empty.
        SecondLineRole = Qt::UserRole + 1,
        // CellTone as an int: the colour of the text, or of the tag.
        ToneRole,
        // QStringList: the cell's links, left to right.
        ActionsRole,
        // QVariantList of CellTone ints, one per link; without it links are CellTone::Link.
        ActionTonesRole,
        // bool: the cell is an on/off switch in this position.
        SwitchRole,
        // QString: the cell is a small tag with this text, in its tone.
        TagRole,
        // QString: the avatar shown before the (left-aligned) text.
        IconRole,
        // bool: the cell is a radio mark, chosen or not (the row picked
        // among the table's rows).
        RadioRole,
        // Roles of a model's own start here.
        FirstOwnRole = Qt::UserRole + 64,
    };

    explicit RecordTableModel(QList<TableHeaderModel> columns, QObject *parent = nullptr);

    const QList<TableHeaderModel> &columns() const { return m_columns; }
    QList<int> flexes() const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TableHeaderModel> m_columns;
};

// A table of records given row by row (the statements, the bills).
class RowTableModel : public RecordTableModel {
    Q_OBJECT
public:
    using RecordTableModel::RecordTableModel;

    void setRows(QList<RecordRow> rows);
    const QList<RecordRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<RecordRow> m_rows;
};
