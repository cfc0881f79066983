/*
 * Implements the shared parts of the record table models: header titles and widths, and row
 * identities made unique so that reloads can be merged. It also implements RowTableModel, which
 * serves prepared cells by role. setRows keys rows by their position and passes the list to
 * RecordListModel's reset.
 */
#include "model/table_rows_model.h"

#include <QHash>

QString compositeKey(std::initializer_list<QString> parts)
{
    // The unit separator U+001F joins the parts, so ("a", "bc") and ("ab", "c") give different
    // keys.
    return QStringList(parts).join(QChar(0x1F));
}

RecordTableModel::RecordTableModel(QList<TableHeaderModel> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

QList<int> RecordTableModel::flexes() const
{
    QList<int> flexes;
    flexes.reserve(m_columns.size());
    for (const TableHeaderModel &column : m_columns)
        flexes.append(column.flex);
    return flexes;
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return m_columns.at(section).title;
}

QString RecordTableModel::rowKey(int) const
{
    return {};
}

int RecordTableModel::identifyingColumn() const
{
    // Only the first row is probed. With no rows, index(0, column) is invalid, its data is empty,
    // and the result is -1.
    for (int column = 0; column < columnCount(); ++column) {
        const QModelIndex cell = index(0, column);
        // A column of controls or tags names nothing.
        if (cell.data(SwitchRole).isValid() || cell.data(RadioRole).isValid() || cell.data(TagRole).isValid()
            || !cell.data(ActionsRole).toStringList().isEmpty())
            continue;
        if (!cell.data(Qt::DisplayRole).toString().isEmpty())
            return column;
    }
    return -1;
}

QStringList RecordTableModel::uniqueKeys(QStringList ids)
{
    QHash<QString, int> turns;
    QSet<QString> taken;
    taken.reserve(ids.size());
    for (QString &id : ids) {
        if (!taken.contains(id)) {
            taken.insert(id);
            continue;
        }
        // A turn no other row's id happens to spell.
        int &turn = turns[id];
        QString key;
        do
            key = id + QChar(0x1F) + QString::number(++turn + 1);
        while (taken.contains(key));
        taken.insert(key);
        id = std::move(key);
    }
    return ids;
}

void RecordTableModel::tellRowsChanged()
{
    // Skipped on an empty model, where index(0, 0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RowTableModel::setRows(const QList<RecordRow> &rows)
{
    QList<KeyedRow> keyed;
    keyed.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.append({QString::number(i), rows.at(i)});
    setRecords(std::move(keyed));
}

QList<RecordRow> RowTableModel::rows() const
{
    QList<RecordRow> all;
    all.reserve(records().size());
    for (const KeyedRow &row : records())
        all.append(row.cells);
    return all;
}

QVariant RowTableModel::data(const QModelIndex &index, int role) const
{
    // recordAt rejects indexes of other models and those out of range, so data() answers empty for
    // them.
    const KeyedRow *keyed = recordAt(index);
    if (!keyed)
        return {};
    const RecordRow &row = keyed->cells;
    // A row shorter than the header leaves its last cells empty.
    if (index.column() >= row.size())
        return {};
    const RecordCell &cell = row.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::AccessibleTextRole:
        // Accessibility reads both lines as one text, the name and then the mobile separated by a
        // blank.
        return cell.secondLine.isEmpty() ? cell.text : cell.text + QLatin1Char(' ') + cell.secondLine;
    case SecondLineRole:
        // The name-and-mobile cells keep their two lines when the mobile is missing.
        return cell.tone == CellTone::Link ? QVariant(cell.secondLine) : QVariant();
    case ToneRole:
        return int(cell.tone);
    case ActionsRole:
        return cell.actions;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}
