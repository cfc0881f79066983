#include "model/table_rows_model.h"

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

void RowTableModel::setRows(QList<RecordRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RowTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RecordRow &row = m_rows.at(index.row());
    // A row shorter than the header leaves its last cells empty.
    if (index.column() >= row.size())
        return {};
    const RecordCell &cell = row.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::AccessibleTextRole:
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
