#pragma once

#include "widget/record_table.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>

// Reaching the painted controls of the kit's tables as a user does.
namespace RecordTableDriver {

// Whether `view` shows `control` where it can be clicked.
inline bool shows(const RecordTableView *view, const RecordControl &control)
{
    if (!view || !view->isVisible())
        return false;
    const QRect rect = view->controlRect(control);
    return rect.isValid() && view->viewport()->rect().intersects(rect);
}
inline bool shows(const RecordTableView *view, int row, const QString &text)
{
    return view && shows(view, view->control(row, text));
}

// Clicks `control` in the middle of where it is painted, after scrolling it
// into view; false when the table has no such control.
inline bool click(RecordTableView *view, const RecordControl &control)
{
    if (!view || !view->controls(control.row).contains(control))
        return false;
    view->scrollTo(view->model()->index(control.row, control.column));
    if (!shows(view, control))
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->controlRect(control).center());
    return true;
}
inline bool click(RecordTableView *view, int row, const QString &text)
{
    return view && click(view, view->control(row, text));
}

// What row `row` of `view` says in words, left to right: each cell's text,
// or the texts of its links (a switch says none).
inline QStringList shownTexts(const RecordTableView *view, int row)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        const QStringList links = index.data(RecordTableModel::ActionsRole).toStringList();
        const QString text = index.data().toString();
        if (!links.isEmpty())
            texts += links;
        else if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// The position of the switch in `row`, `column`.
inline bool switchOn(const RecordTableView *view, int row, int column)
{
    return view->model()->index(row, column).data(RecordTableModel::SwitchRole).toBool();
}

// Where the view painted something in the cell `row`, `column` besides its
// ground and its lines: the bands of pixel rows holding ink, top to bottom,
// as (first, last) pixel rows counted from the row's top.
inline QList<QPair<int, int>> inkBands(RecordTableView *view, int row, int column)
{
    const QRect cell = view->visualRect(view->model()->index(row, column));
    const QRect inside = cell.adjusted(1, 0, -1, -1);
    const QImage image = view->viewport()->grab().toImage();
    const QColor ground = image.pixelColor(inside.topLeft());
    QList<QPair<int, int>> bands;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool ink = false;
        for (int x = inside.left(); x <= inside.right() && !ink; ++x)
            ink = image.pixelColor(x, y) != ground;
        if (!ink)
            continue;
        if (!bands.isEmpty() && bands.last().second == y - 1 - cell.top())
            bands.last().second = y - cell.top();
        else
            bands.append({y - cell.top(), y - cell.top()});
    }
    return bands;
}

} // namespace RecordTableDriver
