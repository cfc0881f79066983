#pragma once

#include "model/table_header_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <concepts>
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

// The identity of a record that has no id of its own, made of the fields
// that tell it apart (joined by a character no field holds).
QString compositeKey(std::initializer_list<QString> parts);

// The base of the models behind the kit's tables of records (RecordTable):
// one column per header column, and what each cell shows in the roles below.
// A model says only what a cell is (a text and its tone, links, a switch's
// position, a radio mark, a tag); the kit's delegate picks colours and fonts for it.
//
// A list changes in one way: a new list is taken in place by each row's
// identity (rowKey): a row that stays is told of by dataChanged() when what
// it shows changed, a row that goes by its own removal, a new row is
// inserted where the new list has it and a row that moved is moved. A view
// over it keeps its rows, and the keyboard's place in them, through every
// reload. Only a list new as a whole (another page, another filter, another
// organisation) resets the model.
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

    // The identity of the record of `row`, unique among the rows: what a
    // view finds its place by again after a reset. Empty where a model's
    // rows have none: then a row is its position.
    virtual QString rowKey(int row) const;
    // The column whose text says which record a row is, the name its
    // switches and links are called by ("银行卡 状态"): the first column
    // with a text of its own unless a model says otherwise; -1 for none.
    virtual int identifyingColumn() const;

    // `ids` made unique: the second and later rows of an id that comes more
    // than once are told apart by their turn, so a reply that repeats a
    // record still maps each row to one row of the next reply.
    static QStringList uniqueKeys(QStringList ids);

protected:
    // Every row told of as changed: what the rows show beyond their records
    // changed (the current project, a filter's status texts).
    void tellRowsChanged();

    // Takes `next` in place of `items`, row by row by their keys (unique on
    // each side, as uniqueKeys() makes them): the removals, moves,
    // insertions and dataChanged() described above, never a reset. `same`
    // says whether a row that stays shows the same as before.
    template<class Item, class Same>
    void mergeRows(QList<Item> &items, QStringList &keys, QList<Item> next, QStringList nextKeys, Same same);

private:
    QList<TableHeaderModel> m_columns;
};

template<class Item, class Same>
void RecordTableModel::mergeRows(
    QList<Item> &items, QStringList &keys, QList<Item> next, QStringList nextKeys, Same same)
{
    Q_ASSERT(items.size() == keys.size() && next.size() == nextKeys.size());
    const QSet<QString> wanted(nextKeys.cbegin(), nextKeys.cend());
    // A list replaced whole comes in below the rows it replaces, which then
    // go: the list is never empty on the way (a view would hide it and lose
    // its focus), and a row's position is the same before and after.
    const bool replaced
        = std::none_of(keys.cbegin(), keys.cend(), [&wanted](const QString &key) { return wanted.contains(key); });
    if (replaced && !keys.isEmpty() && !nextKeys.isEmpty()) {
        const int old = int(keys.size());
        beginInsertRows({}, old, old + int(next.size()) - 1);
        items.append(std::move(next));
        keys.append(std::move(nextKeys));
        endInsertRows();
        beginRemoveRows({}, 0, old - 1);
        items.remove(0, old);
        keys.remove(0, old);
        endRemoveRows();
        return;
    }
    // The rows that go, each run of them at once, from the bottom up.
    for (int row = int(keys.size()) - 1; row >= 0; --row) {
        if (wanted.contains(keys.at(row)))
            continue;
        const int last = row;
        while (row > 0 && !wanted.contains(keys.at(row - 1)))
            --row;
        beginRemoveRows({}, row, last);
        items.remove(row, last - row + 1);
        keys.remove(row, last - row + 1);
        endRemoveRows();
    }
    // Every row left is in the new list: walk it in its order. Rows above
    // `at` are final, so a row changed there keeps its place to the end.
    const QSet<QString> kept(keys.cbegin(), keys.cend());
    QList<int> changed;
    for (int at = 0; at < int(nextKeys.size());) {
        if (at < keys.size() && keys.at(at) == nextKeys.at(at)) {
            if (!same(items.at(at), next.at(at))) {
                items[at] = std::move(next[at]);
                changed.append(at);
            }
            ++at;
            continue;
        }
        if (kept.contains(nextKeys.at(at))) {
            // A row that moved up to here; the rows between go down by one.
            const int from = int(keys.indexOf(nextKeys.at(at), at + 1));
            Q_ASSERT(from > at);
            beginMoveRows({}, from, from, {}, at);
            items.move(from, at);
            keys.move(from, at);
            endMoveRows();
            continue;
        }
        int end = at + 1;
        while (end < nextKeys.size() && !kept.contains(nextKeys.at(end)))
            ++end;
        beginInsertRows({}, at, end - 1);
        for (int row = at; row < end; ++row) {
            items.insert(row, std::move(next[row]));
            keys.insert(row, nextKeys.at(row));
        }
        endInsertRows();
        at = end;
    }
    for (qsizetype i = 0; i < changed.size();) {
        qsizetype last = i;
        while (last + 1 < changed.size() && changed.at(last + 1) == changed.at(last) + 1)
            ++last;
        Q_EMIT dataChanged(index(changed.at(i), 0), index(changed.at(last), columnCount() - 1));
        i = last + 1;
    }
}

// A table over a list of records, one row per record in the list's order.
// A derived model says what identifies a record (recordId) and what each
// cell of a record shows. The list is taken in place by update() (a reload:
// the rows keep their identity), or as a whole by setRecords() (a list new
// as a whole: a reset); or followed in the object that keeps it.
template<class Record> class RecordListModel : public RecordTableModel {
public:
    using RecordTableModel::RecordTableModel;

    // A list new as a whole: the model is reset.
    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_keys = keysOf(records);
        m_records = std::move(records);
        endResetModel();
    }
    // The same list anew: taken in place by each record's identity, never
    // by a reset; a row is told of only when its record changed.
    void update(QList<Record> records)
    {
        QStringList keys = keysOf(records);
        mergeRows(m_records, m_keys, std::move(records), std::move(keys), [](const Record &a, const Record &b) {
            if constexpr (std::equality_comparable<Record>)
                return a == b;
            else
                return false;
        });
    }
    // setRecords() for a list new as a whole (another page, filter or
    // period), else update().
    void take(QList<Record> records, bool newList)
    {
        if (newList)
            setRecords(std::move(records));
        else
            update(std::move(records));
    }
    // The rows follow `owner`'s list (its getter `list`): taken now, and
    // in place whenever `owner` emits `changed` or refresh() is called;
    // as a whole instead when `owner`'s `isNewList` says the list is new.
    template<class Owner>
    void follow(Owner *owner, void (Owner::*changed)(), const QList<Record> &(Owner::*list)() const,
        bool (Owner::*isNewList)() const = nullptr)
    {
        const QPointer<Owner> watched(owner);
        follow(
            owner, changed, [watched, list] { return watched ? (watched.data()->*list)() : QList<Record>(); },
            isNewList
                ? std::function<bool()>([watched, isNewList] { return watched && (watched.data()->*isNewList)(); })
                : std::function<bool()>());
    }
    template<class Owner>
    void follow(Owner *owner, void (Owner::*changed)(), std::function<QList<Record>()> list,
        std::function<bool()> isNewList = {})
    {
        m_take = std::move(list);
        m_isNewList = std::move(isNewList);
        QObject::connect(owner, changed, this, [this] { refresh(); });
        refresh();
    }
    // The rows follow a paged list of `owner` (its getter `list`: the list's
    // rows(), and whether they are a list new as a whole, rowsAreNewList()).
    template<class Owner, class List>
    void followPages(Owner *owner, void (Owner::*changed)(), const List &(Owner::*list)() const)
    {
        const QPointer<Owner> watched(owner);
        follow(
            owner, changed, [watched, list] { return watched ? (watched.data()->*list)().rows() : QList<Record>(); },
            [watched, list] { return watched && (watched.data()->*list)().rowsAreNewList(); });
    }
    // Takes the followed list anew.
    void refresh()
    {
        if (m_take)
            take(m_take(), m_isNewList && m_isNewList());
    }
    const QList<Record> &records() const { return m_records; }
    // The record of `row`, which must be a row of the model.
    const Record &record(int row) const { return m_records.at(row); }
    // The row of the record whose identity is `id` (its first, if repeated), or -1.
    int rowOf(const QString &id) const { return int(m_keys.indexOf(id)); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }
    QString rowKey(int row) const override { return m_keys.value(row); }

protected:
    // What tells `record` apart from the list's other records: its id, or
    // for a record without one what identifies it (several fields).
    virtual QString recordId(const Record &record) const = 0;

    // The record of `index`, or none for an index that is not one of this model's cells.
    const Record *recordAt(const QModelIndex &index) const
    {
        return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
            ? &m_records.at(index.row())
            : nullptr;
    }

private:
    QStringList keysOf(const QList<Record> &records) const
    {
        QStringList ids;
        ids.reserve(records.size());
        for (const Record &record : records)
            ids.append(recordId(record));
        return uniqueKeys(std::move(ids));
    }

    QList<Record> m_records;
    QStringList m_keys;
    std::function<QList<Record>()> m_take;
    std::function<bool()> m_isNewList;
};

// A row of a table given row by row, with the identity of the record it shows.
struct KeyedRow {
    QString key;
    RecordRow cells;

    bool operator==(const KeyedRow &) const = default;
};

// A table of records given row by row (the statements, the bills), each row
// with its record's identity: update() takes a reload in place by it,
// setRecords() takes a list new as a whole.
class RowTableModel : public RecordListModel<KeyedRow> {
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

    // A new list of rows without identities of their own: each row is its position.
    void setRows(const QList<RecordRow> &rows);
    QList<RecordRow> rows() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const KeyedRow &row) const override { return row.key; }
};
