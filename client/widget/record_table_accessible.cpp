/*
 * Presents a RecordTableView to assistive tools as a table whose children are listed row by row:
 * each cell's controls, or the cell itself when it has none, then the row as a whole. interfaceFor
 * creates each child once and caches its registered id in m_children. The cache key is the child's
 * persistent model index together with its kind, so repeated lookups return the same interface
 * while that cell exists. When rows are removed or the model resets, dropGone deletes the cached
 * interfaces whose index is no longer valid. The destructor deletes all the interfaces that
 * remain.
 */
#include "widget/record_table_accessible.h"

RecordTableAccessible::RecordTableAccessible(RecordTableView *view) : QAccessibleWidget(view, QAccessible::Table)
{
    QAbstractItemModel *model = view->model();
    // Told through an object of its own, whose end with the face ends the telling.
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_following, [this] { dropGone(); });
    // A reset invalidates every persistent index, so dropGone then releases every cached child.
    QObject::connect(model, &QAbstractItemModel::modelReset, &m_following, [this] { dropGone(); });
}

RecordTableAccessible::~RecordTableAccessible()
{
    // Every interface still cached was registered by interfaceFor, and each is deleted here.
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *RecordTableAccessible::child(int index) const
{
    // The list is rebuilt on each call, so indices always follow the model's current rows and
    // controls.
    const QList<RecordControl> all = parts();
    if (index < 0 || index >= all.size())
        return nullptr;
    // For example, in a row whose first cell has two links and whose second cell has none, indices
    // 0 and 1 are the links, 2 is the second cell, and 3 is the row.
    return interfaceFor(all.at(index));
}

int RecordTableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QList<RecordControl> all = parts();
    for (int i = 0; i < all.size(); ++i) {
        if (interfaceFor(all.at(i)) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface *RecordTableAccessible::childAt(int x, int y) const
{
    // Assistive tools pass screen coordinates, so the point is mapped into the viewport before
    // hit-testing.
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const RecordControl control = view()->controlAt(local);
    if (control.isValid())
        return interfaceFor(control);
    const QModelIndex index = view()->indexAt(local);
    // A point outside every cell has no child.
    return index.isValid() ? interfaceFor(RecordControl {index.row(), index.column(), -1}) : nullptr;
}

QAccessibleInterface *RecordTableAccessible::focusChild() const
{
    // No child has focus while the view lacks the keyboard.
    if (!view()->hasFocus())
        return nullptr;
    const RecordControl focused = view()->focusedControl();
    if (focused.isValid())
        return interfaceFor(focused);
    const int row = view()->focusedRow();
    // A focused row with no focused control is reported as the row part; a row outside the model
    // gives null.
    return row >= 0 && row < view()->model()->rowCount() ? interfaceFor(rowPart(row)) : nullptr;
}

QString RecordTableAccessible::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty())
        text = view()->columnTitles().join(QLatin1Char(' '));
    return text;
}

QAccessibleInterface *RecordTableAccessible::interfaceFor(const RecordControl &part) const
{
    const QAbstractItemModel *model = view()->model();
    // A negative column marks a whole-row part, which is keyed on the row's first cell.
    const bool row = part.column < 0;
    const QPersistentModelIndex cell(model->index(part.row, row ? 0 : part.column));
    // A part outside the model gives an invalid index, so nothing is made or cached for it.
    if (!cell.isValid())
        return nullptr;
    // A control index is 0 or more, while kCell and kRow are negative, so a cell, its controls and
    // its row never share a key.
    const Key key {cell, row ? kRow : part.index < 0 ? kCell : part.index};
    if (const QAccessible::Id id = m_children.value(key))
        return QAccessible::accessibleInterface(id);
    using Kind = RecordPartAccessible::Kind;
    auto *face = new RecordPartAccessible(view(), cell,
        row                  ? Kind::Row
            : part.index < 0 ? Kind::Cell
                             : Kind::Control,
        part.index);
    // The id is kept so that dropGone and the destructor can later delete this interface.
    m_children.insert(key, QAccessible::registerAccessibleInterface(face));
    return face;
}

QList<RecordControl> RecordTableAccessible::parts() const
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
        // The row's own part follows its cells' parts.
        all.append(rowPart(row));
    }
    return all;
}

void RecordTableAccessible::dropGone()
{
    for (auto it = m_children.begin(); it != m_children.end();) {
        // A still-valid persistent index means its record is still in the model.
        if (it.key().first.isValid()) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        // erase returns the next entry, so the loop continues without skipping any entry.
        it = m_children.erase(it);
    }
}

QAccessibleInterface *recordTableAccessibleFactory(const QString &className, QObject *object)
{
    // The class name check is what makes the static_cast below valid.
    if (className == QLatin1String("RecordTableView") && object && object->isWidgetType())
        return new RecordTableAccessible(static_cast<RecordTableView *>(object));
    return nullptr;
}
