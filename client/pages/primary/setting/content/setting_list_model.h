#pragma once

#include "model/table_rows_model.h"

#include <QList>

// A table over a list of records that is taken in place: the rows that stay
// are told of by dataChanged(), the rows that come or go by their own
// signals, never by a reset. A view over it keeps its rows and the place of
// the keyboard in them when a list comes anew (the project column, the
// template groups); RecordListModel takes a list as a whole instead.
template<class Record> class SettingListModel : public RecordTableModel {
public:
    using RecordTableModel::RecordTableModel;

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
};
