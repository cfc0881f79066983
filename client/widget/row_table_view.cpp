/*
 * Builds a bare QTableView for rows that a delegate paints. It sets the fixed row height and turns
 * off the headers, grid, selection, editing and sideways scrolling. The view has no parent, so the
 * caller places it.
 */
#include "widget/row_table_view.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QTableView>

QTableView *makeRowTableView(
    const QString &objectName, QAbstractItemModel *model, QAbstractItemDelegate *delegate, int rowHeight)
{
    auto *view = new QTableView;
    view->setObjectName(objectName);
    view->setModel(model);
    // Parented to the view, the delegate is deleted with it.
    delegate->setParent(view);
    view->setItemDelegate(delegate);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->setShowGrid(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
    view->viewport()->setAutoFillBackground(false);
    return view;
}
