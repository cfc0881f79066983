#pragma once

#include "model/table_header_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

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
        // QString: the avatar shown before the text, which is left-aligned
        // after it or stands with it in the middle, as the table's look says.
        IconRole,
        // int: the text runs over at most this many lines, broken where it
        // breaks and wrapped where a line is wider than the cell; the last
        // line shown ends in an ellipsis when more is left.
        LinesRole,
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

// A table over a list of records, one row per record in the list's order,
// taken anew as a whole when the list changes (the settings' tables): given
// by setRecords(), or followed in the object that keeps it; or taken in
// place by update(). A derived model says what each cell of a record shows.
template<class Record> class RecordListModel : public RecordTableModel {
public:
    using RecordTableModel::RecordTableModel;

    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    // Takes `records` in place: the rows that stay are told of by
    // dataChanged(), the rows that come or go by their own signals, never by
    // a reset. A view over it keeps its rows and the place of the keyboard in
    // them when a list comes anew (the project column, the template groups).
    void update(const QList<Record> &records)
    {
        const int old = int(m_records.size());
        const int now = int(records.size());
        if (now < old) {
            beginRemoveRows({}, now, old - 1);
            m_records.resize(now);
            endRemoveRows();
        }
        const int kept = qMin(old, now);
        for (int row = 0; row < kept; ++row)
            m_records[row] = records.at(row);
        if (kept > 0)
            Q_EMIT dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
        if (now > old) {
            beginInsertRows({}, old, now - 1);
            m_records.append(records.mid(old));
            endInsertRows();
        }
    }
    // The rows follow `owner`'s list (its getter `list`): taken now, and
    // anew whenever `owner` emits `changed` or refresh() is called.
    template<class Owner>
    void follow(Owner *owner, void (Owner::*changed)(), const QList<Record> &(Owner::*list)() const)
    {
        m_take = [owner = QPointer<Owner>(owner), list]() -> QList<Record> {
            return owner ? (owner.data()->*list)() : QList<Record>();
        };
        QObject::connect(owner, changed, this, [this] { refresh(); });
        refresh();
    }
    // Takes the followed list anew.
    void refresh()
    {
        if (m_take)
            setRecords(m_take());
    }
    const QList<Record> &records() const { return m_records; }
    // The record of `row`, which must be a row of the model.
    const Record &record(int row) const { return m_records.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

protected:
    // The record of `index`, or none for an index that is not one of this model's cells.
    const Record *recordAt(const QModelIndex &index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
            ? &m_records.at(index.row())
            : nullptr;
    }

private:
    QList<Record> m_records;
    std::function<QList<Record>()> m_take;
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
