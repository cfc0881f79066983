/*
 * Keeps one widget per top-level row of a model in a vertical column, in step with the model's
 * inserts, removes, moves, data changes and resets. The caller's Params supply `make` to build a
 * row widget, `fits` to check whether a widget still suits its row, and `show` to fill it. The
 * stretch added first stays after every row widget, so the layout index of a widget equals its
 * row. m_rows and the layout must stay in that same order.
 */
#include "pages/primary/setting/content/editor_rows.h"

#include "theme/kit_theme.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>

// The window colour is the surface colour, so the area under the last row stays white too.
EditorRows::EditorRows(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    // White as the dialog, under the rows too.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    setPalette(white);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);

    QAbstractItemModel *model = m_params.model;
    // Changes to child rows (a valid parent) are ignored; only top-level rows get widgets.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid())
            insertRows(first, last);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid())
            removeRows(first, last);
    });
    connect(model, &QAbstractItemModel::rowsMoved, this,
        [this](const QModelIndex &parent, int first, int last, const QModelIndex &, int to) {
            if (!parent.isValid())
                showRows(moveRowWidgets(m_rows, m_column, 0, first, last, to), int(m_rows.size()) - 1);
        });
    connect(model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) { showRows(from.row(), to.row()); });
    connect(model, &QAbstractItemModel::modelReset, this, &EditorRows::resetRows);
    // Builds the widgets for whatever rows the model already holds.
    resetRows();
}

void EditorRows::insertRows(int first, int last)
{
    // Each new widget goes in at its row's index, before the trailing stretch.
    for (int row = first; row <= last; ++row) {
        QWidget *widget = m_params.make(row);
        m_rows.insert(row, widget);
        m_column->insertWidget(row, widget);
    }
    // Later widgets have moved down, so they are shown again with their new indices. For example,
    // inserting rows 2 to 3 into 5 rows gives 7 widgets, and rows 2 to 6 are shown.
    showRows(first, int(m_rows.size()) - 1);
}

void EditorRows::removeRows(int first, int last)
{
    // Removing from the last row back keeps the lower indices valid while taking them out.
    for (int row = last; row >= first; --row)
        drop(m_rows.takeAt(row));
    // The widgets after the gap moved up, so from `first` to the end they are shown again.
    showRows(first, int(m_rows.size()) - 1);
}

void EditorRows::showRows(int first, int last)
{
    // The range is clamped to 0 and to the widget count, so a stale or negative index is skipped.
    for (int row = qMax(first, 0); row <= last && row < m_rows.size(); ++row) {
        // A widget that no longer fits its row is replaced in place: the new widget is inserted at
        // the same layout index the old one left.
        if (!m_params.fits(m_rows.at(row), row)) {
            drop(m_rows.at(row));
            m_rows[row] = m_params.make(row);
            m_column->insertWidget(row, m_rows.at(row));
        }
        m_params.show(m_rows.at(row), row);
    }
}

void EditorRows::resetRows()
{
    for (QWidget *row : std::as_const(m_rows))
        drop(row);
    m_rows.clear();
    // A reset rebuilds every widget from the model's current row count; zero rows leave only the
    // stretch.
    const int rows = m_params.model->rowCount();
    if (rows > 0)
        insertRows(0, rows - 1);
}

void EditorRows::drop(QWidget *row)
{
    // The widget is taken out of the layout and hidden at once, but deleteLater defers its
    // deletion to the event loop.
    m_column->removeWidget(row);
    row->hide();
    row->deleteLater();
}
