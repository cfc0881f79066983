#pragma once

#include "model/table_rows_model.h"
#include "theme/table_theme.h"
#include "theme/text_styles.h"
#include "widget/paginator.h"

#include <QPointer>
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
// reaches the table as one stop (while it has controls or rows that open a
// record); Up and Down move between rows, Left and Right between the
// controls of a row (and the row itself, where rows open a record:
// rowActivated()). A click on a row or a move to it chooses the whole row,
// painted in the chosen tint.
// Each control is exposed to accessibility as a button or a check box named
// by its text, or a radio button named by its row's texts, which a screen
// reader or an automation tool can press.
//
// A new table derives its model from RecordTableModel (or fills a
// RowTableModel row by row), gives it to RecordTable with a look
// (RecordTableLook::buttonRows() for 45-pixel rows of buttons, the default
// for the statements' 50-pixel rows of bare links, settingRows() for the
// settings' 45-pixel rows of bare links) and answers
// actionTriggered() and rowActivated() by row, column and text. Tests click
// a control where it is painted: RecordTableView::controlRect().

// How a table's rows are laid out; the colours are the theme's.
struct RecordTableLook {
    int rowHeight = 50;
    // A row's ground while it is neither chosen nor under the pointer.
    QColor rowColor = TableTheme::rowBackground;
    // The lines at each row's foot and down the table's outer edges; off
    // where one row stands under its header as a card's figures do.
    bool rowLines = true;
    // Space either side of a cell's centred text.
    int cellPadding = 5;
    TextStyle text = TextStyles::caption;
    // Where texts stand up and down: in the middle of the whole row, or of
    // the row above its bottom line, where a label filling the cell over the
    // line put them.
    bool textAboveLine = false;
    // The text after an avatar: where the avatar starts in its cell (by
    // default centred on the header's 40-pixel inset), the font, and the
    // space kept on the right; the avatar's side, and whether it and its
    // text stand together in the middle of the cell instead.
    int avatarLeft = 24;
    TextStyle avatarText = TextStyles::caption;
    int avatarTextRightPadding = 12;
    int avatarSize = 32;
    bool avatarCentred = false;
    // A link's font (its colour is its tone's), the least width of its click
    // area (0: the text's), the click area's height (0: the row's) and the
    // space between the links of a cell; how the text sits in its area.
    TextStyle link = TextStyles::caption;
    int linkMinimumWidth = 0;
    int linkHeight = 0;
    int linkSpacing = 10;
    Qt::Alignment linkAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Where a row of links leaves an odd pixel: on their left, as between
    // two stretches, or on their right, as a layout centres one control.
    bool oddPixelRight = false;
    // Below the last row the rows' ground goes on down the view, where by
    // default the page shows through.
    bool groundBelowRows = false;

    // 45-pixel rows whose links are buttons of at least 40 by 24 in the
    // medium font (the members' tables).
    static RecordTableLook buttonRows()
    {
        RecordTableLook look;
        look.rowHeight = 45;
        look.cellPadding = 8;
        look.link = TextStyles::captionMedium;
        look.linkMinimumWidth = 40;
        look.linkHeight = 24;
        look.linkSpacing = 0;
        look.linkAlignment = Qt::AlignCenter;
        return look;
    }

    // 45-pixel rows whose texts stand above the bottom line, 8 pixels in
    // from their cell's sides, with bare links 20 apart and a 24-pixel
    // avatar in the middle with its name, on a ground that goes on below
    // the rows (the settings' tables).
    static RecordTableLook settingRows()
    {
        RecordTableLook look;
        look.rowHeight = 45;
        look.cellPadding = 8;
        look.textAboveLine = true;
        look.avatarSize = 24;
        look.avatarCentred = true;
        look.linkSpacing = 20;
        look.groundBelowRows = true;
        return look;
    }
};

// One control of a row: a link, a switch or a radio mark, by column and place
// in the cell.
struct RecordControl {
    int row = -1;
    int column = -1;
    int index = -1;

    bool isValid() const { return row >= 0 && column >= 0 && index >= 0; }
    bool operator==(const RecordControl &) const = default;
};

class RecordTableView;

// Paints every cell of a RecordTableView: the row's ground (chosen, under
// the pointer or plain) and lines, then the cell's text, tag, switch, radio
// mark or links, and the focus ring of the control that has the keyboard.
class RecordDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordDelegate(RecordTableLook look, QObject *parent = nullptr);

    static QColor toneColor(CellTone tone);
    const RecordTableLook &look() const { return m_look; }

    // Where the controls of `index` sit within `cell`, left to right.
    QList<QRect> controlRects(const QModelIndex &index, const QRect &cell) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintText(QPainter *painter, const QRect &cell, const QModelIndex &index) const;
    // An avatar and its text within `row` (the cell, or its part above the line).
    void paintAvatarText(
        QPainter *painter, const QRect &row, const QString &icon, const QString &text, const QColor &color) const;
    // False when the cell has no controls.
    bool paintControls(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    RecordTableLook m_look;
};

// The rows of a table of records: fixed-height rows whose columns split the
// width as the header's flex weights do (RecordTableModel::columns()).
class RecordTableView : public QTableView {
    Q_OBJECT
public:
    RecordTableView(RecordTableModel *model, RecordTableLook look, QWidget *parent = nullptr);

    RecordTableModel *recordModel() const { return m_model; }
    RecordDelegate *delegate() const { return m_delegate; }

    // Tints the row under the pointer as well (the bills); off by default.
    void setHighlightHoveredRow(bool highlight);
    int hoveredRow() const { return m_hoveredRow; }
    // Whether a row itself opens its record (rowActivated); off by default.
    void setRowsActivate(bool activate);
    bool rowsActivate() const { return m_rowsActivate; }

    // The controls of `row`, left to right.
    QList<RecordControl> controls(int row) const;
    // The control whose text is `text` in `row`, or an invalid one.
    RecordControl control(int row, const QString &text) const;
    // Where `control` is painted, in viewport coordinates (to click it).
    QRect controlRect(const RecordControl &control) const;
    QRect actionRect(int row, const QString &text) const { return controlRect(control(row, text)); }
    // The text a control shows, its accessible name; a radio mark's is its
    // row's (the model may say it in words: Qt::AccessibleTextRole).
    QString controlText(const RecordControl &control) const;
    bool isSwitch(const RecordControl &control) const;
    bool isRadio(const RecordControl &control) const;
    RecordControl controlAt(const QPoint &viewportPos) const;

    // What has the keyboard in the table: a control, or (control invalid)
    // the row focusedRow() itself.
    RecordControl focusedControl() const { return m_focused; }
    int focusedRow() const { return m_focusedRow; }
    // Runs `control` as a click would.
    void trigger(const RecordControl &control);

Q_SIGNALS:
    void actionTriggered(int row, int column, const QString &text);
    // A click on a row outside its controls, or Space or Enter on the row.
    void rowActivated(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fitColumns();
    void followControls();
    void setHoveredRow(int row);
    void focusRow(int row, int controlPlace);
    void chooseRow(int row);
    void forgetRows();
    void announceFocus();

    RecordTableModel *m_model;
    RecordDelegate *m_delegate;
    bool m_highlightHovered = false;
    bool m_rowsActivate = false;
    int m_hoveredRow = -1;
    int m_focusedRow = -1;
    RecordControl m_focused;
    RecordControl m_pressed;
};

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
    // The table comes after `widget` in Tab order (once both are in one window).
    void setTabPredecessor(QWidget *widget);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followRowCount();
    void chainTabOrder();

    Params m_params;
    QHBoxLayout *m_headerRow = nullptr;
    TableHeader *m_header = nullptr;
    RecordTableView *m_view = nullptr;
    ScrollBarShell *m_shell = nullptr;
    NoDataList *m_noData = nullptr;
    Paginator *m_paginator = nullptr;
    QPointer<QWidget> m_tabPredecessor;
};
