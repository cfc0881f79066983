#pragma once

#include <QString>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QTableView;

// A table view for lists whose rows a delegate paints whole: no headers of
// its own (the page draws them above), rows of a fixed `rowHeight`, no grid,
// no selection or editing, no horizontal scrolling, smooth vertical
// scrolling and a background left to the page. The view takes the delegate.
QTableView *makeRowTableView(
    const QString &objectName, QAbstractItemModel *model, QAbstractItemDelegate *delegate, int rowHeight);
