#pragma once

#include "widget/record_control.h"
#include "widget/record_part_accessible.h"
#include "widget/record_table_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QPersistentModelIndex>

// The table to assistive tools: its parts row by row, each cell's controls
// in place of the cell when it has some, then the row as a whole. Named by
// the table's accessible name, else by its columns' titles. A part is made
// once per cell and control and follows its record; the parts of rows that
// have gone are let go.
class RecordTableAccessible : public QAccessibleWidget {
public:
    explicit RecordTableAccessible(RecordTableView *view);
    ~RecordTableAccessible() override;

    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;

    // The part that stands for row `row` as a whole.
    static RecordControl rowPart(int row) { return RecordControl {row, -1, -1}; }

    // The face of `part`: a control, a cell (index -1) or a row (rowPart()).
    QAccessibleInterface *interfaceFor(const RecordControl &part) const;

private:
    // A part by its cell (a row's first cell for the row) and what it is in
    // the cell: a control's index, kCell or kRow.
    using Key = QPair<QPersistentModelIndex, int>;
    static constexpr int kCell = -1;
    static constexpr int kRow = -2;

    RecordTableView *view() const { return static_cast<RecordTableView *>(widget()); }
    QList<RecordControl> parts() const;
    // Lets go the parts of rows that have gone.
    void dropGone();

    mutable QHash<Key, QAccessible::Id> m_children;
    QObject m_following;
};

// Makes a RecordTableAccessible for every RecordTableView.
QAccessibleInterface *recordTableAccessibleFactory(const QString &className, QObject *object);
