#pragma once

#include "widget/record_table.h"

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

} // namespace RecordTableDriver
