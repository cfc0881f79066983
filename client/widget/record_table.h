#pragma once

#include "model/table_rows_model.h"
#include "theme/table_theme.h"
#include "theme/text_styles.h"
#include "widget/paginator.h"
#include "widget/record_control.h"
#include "widget/record_delegate.h"
#include "widget/record_table_look.h"
#include "widget/record_table_view.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <optional>

class NoDataList;
class QHBoxLayout;
class ScrollBarShell;
class TableHeader;

// The kit's tables of records. A table is a RecordTableModel (what each
// cell says, in its roles), drawn by one RecordTableView with the one
// RecordDelegate, under a TableHeader, with NoDataList in place of the rows
// of an empty page and, if asked for, a Paginator below. No widget is made
// per row or per cell: texts (one or two lines, an avatar before them),
// tags, switches, radio marks and links are painted.
//
// A model's cell is
//   - a text: Qt::DisplayRole, coloured by ToneRole; SecondLineRole adds a
//     second line; LinesRole lets it run over several lines; IconRole puts
//     an avatar before it;
//   - a tag: TagRole with its text, coloured by ToneRole;
//   - a switch: SwitchRole with its position;
//   - a radio mark: RadioRole, whether its row is the one chosen;
//   - links: ActionsRole with their texts, ActionTonesRole with their colours.
//
// Links, switches and radio marks are the table's controls. A click on one,
// or Space or Enter while it has the keyboard, emits actionTriggered() (a
// switch or a radio mark only asks: its position is the model's). Tab
// reaches the table as one stop while it has rows, also rows that only show;
// Up and Down move between rows, Left and Right between the controls of a
// row (and the row itself, where rows open a record: rowActivated()). A
// click on a row or a move to it chooses the whole row, painted in the
// chosen tint. The keyboard's place is kept by the record's identity
// through every change of the model (PaintedFocus): a reload leaves it on
// the same record's same control, and when its record goes the row that
// takes its position has it.
// Each control is exposed to accessibility as a button or a check box named
// by its row's name (the model's identifyingColumn()) and its text, or a
// radio button named by its row's texts, which a screen
// reader or an automation tool can press; each row as a row named by its
// texts, which a screen reader reads when the row itself has the keyboard.
// The table is named by Params::accessibleName, else by its columns' titles.
//
// A new table derives its model from RecordListModel, saying what
// identifies a record (or fills a RowTableModel row by row, each row with
// its record's identity), gives it to RecordTable with a look
// (RecordTableLook::buttonRows() for 45-pixel rows of buttons, the default
// for the statements' 50-pixel rows of bare links, settingRows() for the
// settings' 45-pixel rows of bare links) and answers
// actionTriggered() and rowActivated() by row, column and text. Tests click
// a control where it is painted: RecordTableView::controlRect().

// A whole table of records: its header, its rows (or "未查询到数据") and,
// if given one, its pager. Object names: the view as Params::viewName,
// "noDataList" (none for a table that fits its rows), "paginator".
class RecordTable : public QWidget {
    Q_OBJECT
public:
    struct Params {
        // Taken over by the table; its columns are the header's.
        RecordTableModel *model = nullptr;
        RecordTableLook look {};
        QString viewName = QStringLiteral("statementTable");
        // What assistive tools call the table (by default its columns' titles).
        QString accessibleName {};
        // Below the rows, 20 px under them.
        std::optional<Paginator::Params> pager {};
        bool highlightHoveredRow = false;
        bool rowsActivate = false;
        // The header stops short of the rows' scrollbar also over an empty list.
        bool headerClearsScrollBarWhenEmpty = false;
        // The header runs over the rows' scrollbar too, whose room stays
        // beside the rows and beside the empty list (the settings' tables).
        bool headerOverScrollBar = false;
        // The rows take the height they need, with no scrollbar of their own
        // and nothing in place of no rows: a table inside a page that
        // scrolls as a whole.
        bool fitRows = false;
    };

    explicit RecordTable(Params params, QWidget *parent = nullptr);

    RecordTableModel *model() const { return m_view->recordModel(); }
    RecordTableView *view() const { return m_view; }
    TableHeader *header() const { return m_header; }
    NoDataList *noDataList() const { return m_noData; }
    Paginator *paginator() const { return m_paginator; }

    // What the pager shows.
    void showPage(qint64 total, int currentPage);

private:
    void followRowCount();

    Params m_params;
    QHBoxLayout *m_headerRow = nullptr;
    TableHeader *m_header = nullptr;
    RecordTableView *m_view = nullptr;
    ScrollBarShell *m_shell = nullptr;
    NoDataList *m_noData = nullptr;
    Paginator *m_paginator = nullptr;
};
