#pragma once

#include "model/table_header_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// What a cell of a table of records says; how it looks is the delegate's business.
enum class CellTone {
    Ordinary,
    // The member's name and mobile number.
    Link,
    // Booking status words.
    Paid,
    Cancelled,
    Unpaid,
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

// The rows of a table of records as a Qt model: one column per header
// column, the cell's texts, tone and links in their roles.
class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        SecondLineRole = Qt::UserRole + 1,
        ToneRole, // CellTone as an int
        ActionsRole, // QStringList
    };

    explicit RowTableModel(QList<TableHeaderModel> columns, QObject *parent = nullptr);

    void setRows(QList<RecordRow> rows);
    const QList<RecordRow> &rows() const { return m_rows; }
    const QList<TableHeaderModel> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TableHeaderModel> m_columns;
    QList<RecordRow> m_rows;
};
