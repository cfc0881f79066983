#pragma once

#include "widget/record_control.h"
#include "widget/record_part_accessible.h"
#include "widget/record_table_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

// The table to assistive tools: its parts row by row, each cell's controls
// in place of the cell when it has some, then the row as a whole. Named by
// the table's accessible name, else by its columns' titles.
class RecordTableAccessible : public QAccessibleWidget {
public:
    explicit RecordTableAccessible(RecordTableView *view) : QAccessibleWidget(view, QAccessible::Table) { }

    ~RecordTableAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<RecordControl> all = parts();
        if (index < 0 || index >= all.size())
            return nullptr;
        return interfaceFor(all.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QList<RecordControl> all = parts();
        for (int i = 0; i < all.size(); ++i) {
            const QAccessible::Id id = m_children.value(key(all.at(i)));
            if (id && QAccessible::accessibleInterface(id) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const RecordControl control = view()->controlAt(local);
        if (control.isValid())
            return interfaceFor(control);
        const QModelIndex index = view()->indexAt(local);
        return index.isValid() ? interfaceFor(RecordControl {index.row(), index.column(), -1}) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!view()->hasFocus())
            return nullptr;
        const RecordControl focused = view()->focusedControl();
        if (focused.isValid())
            return interfaceFor(focused);
        const int row = view()->focusedRow();
        return row >= 0 && row < view()->model()->rowCount() ? interfaceFor(rowPart(row)) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = view()->columnTitles().join(QLatin1Char(' '));
        return text;
    }

    // The part that stands for row `row` as a whole.
    static RecordControl rowPart(int row) { return RecordControl {row, -1, -1}; }

    QAccessibleInterface *interfaceFor(const RecordControl &part) const
    {
        const QString k = key(part);
        if (const QAccessible::Id id = m_children.value(k))
            return QAccessible::accessibleInterface(id);
        auto *iface = new RecordPartAccessible(view(), part);
        m_children.insert(k, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }

private:
    RecordTableView *view() const { return static_cast<RecordTableView *>(widget()); }
    static QString key(const RecordControl &part)
    {
        return QStringLiteral("%1:%2:%3").arg(part.row).arg(part.column).arg(part.index);
    }
    QList<RecordControl> parts() const
    {
        QList<RecordControl> all;
        const QAbstractItemModel *model = view()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QList<RecordControl> controls = view()->controls(row);
            for (int column = 0; column < model->columnCount(); ++column) {
                bool hasControls = false;
                for (const RecordControl &control : controls) {
                    if (control.column == column) {
                        all.append(control);
                        hasControls = true;
                    }
                }
                if (!hasControls)
                    all.append(RecordControl {row, column, -1});
            }
            all.append(rowPart(row));
        }
        return all;
    }

    mutable QHash<QString, QAccessible::Id> m_children;
};

// Makes a RecordTableAccessible for every RecordTableView.
QAccessibleInterface *recordTableAccessibleFactory(const QString &className, QObject *object);
