#pragma once

#include "model/table_rows_model.h"
#include "widget/paginator.h"

#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>

class NoDataList;
class ScrollBarShell;
class QHBoxLayout;

// Paints a cell of a table of records: centred texts cut with an ellipsis, the name and
// mobile lines in the link blue, the booking status in its colour, and the
// row's lines. Action cells hold link widgets of their own (RowTable).
class RowCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor toneColor(CellTone tone);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The rows of a table of records: fixed-height rows whose columns split the width
// as the header's weights do. Rows are not clickable.
class RowTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit RowTableView(QWidget *parent = nullptr);

    // Tints the row under the pointer (the bills' rows, which only
    // highlight); off unless asked for.
    void setHighlightRows(bool highlight);
    // The row under the pointer, -1 when none or not highlighting.
    int hoveredRow() const { return m_hoveredRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitColumns();
    void setHoveredRow(int row);

    bool m_highlightRows = false;
    int m_hoveredRow = -1;
};

// A table of records (the statements, the bills): its header, then its rows
// (or "未查询到数据"), then its pager. The links of action cells run
// `onAction` with the row and the link's text. Object names: "statementTable"
// (the view), "noDataList", "paginator"; links as `linkNames` says, followed
// by the row.
class RowTable : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<TableHeaderModel> columns {};
        Paginator::Params pager {};
        std::function<void(int row, const QString &action)> onAction {};
        bool highlightRows = false;
        // The object name of each action's links, before the row number.
        QHash<QString, QString> linkNames {};
    };

    explicit RowTable(Params params, QWidget *parent = nullptr);

    // The page just loaded and what the pager shows.
    void refresh(QList<RecordRow> rows, qint64 total, int currentPage);

    RowTableModel *model() const { return m_model; }
    RowTableView *view() const { return m_view; }
    NoDataList *noDataList() const { return m_noData; }
    Paginator *paginator() const { return m_paginator; }
    // The link of `action` in row `row`, or nullptr.
    QWidget *link(int row, const QString &action) const;
    QString linkName(const QString &action, int row) const;

private:
    void placeLinks();

    Params m_params;
    QHBoxLayout *m_headerRow = nullptr;
    RowTableModel *m_model = nullptr;
    RowTableView *m_view = nullptr;
    ScrollBarShell *m_shell = nullptr;
    // The links of the rows shown (the view deletes the old ones later).
    QHash<QString, QPointer<QWidget>> m_links;
    NoDataList *m_noData = nullptr;
    Paginator *m_paginator = nullptr;
};
