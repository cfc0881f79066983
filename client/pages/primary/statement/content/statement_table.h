#pragma once

#include "pages/primary/statement/statement_logic.h"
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

// Paints a statement cell: centred texts cut with an ellipsis, the name and
// mobile lines in the link blue, the booking status in its colour, and the
// row's lines. Action cells hold link widgets of their own (StatementTable).
class StatementCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor toneColor(StatementTone tone);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The rows of a statement: fixed-height rows whose columns split the width
// as the header's weights do. Rows are not clickable.
class StatementTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit StatementTableView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
};

// A statement's table: its header, then its rows (or "未查询到数据"), then
// its pager. The links of action cells run `onAction` with the row and the
// link's text. Object names: "statementTable" (the view), "noDataList",
// "paginator"; links "cancelBookingLink<row>", "revokeExtensionLink<row>",
// "extensionDetailsLink<row>".
class StatementTable : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<TableHeaderModel> columns {};
        Paginator::Params pager {};
        std::function<void(int row, const QString &action)> onAction {};
    };

    explicit StatementTable(Params params, QWidget *parent = nullptr);

    // The page just loaded and what the pager shows.
    void refresh(QList<StatementRow> rows, qint64 total, int currentPage);

    StatementTableModel *model() const { return m_model; }
    StatementTableView *view() const { return m_view; }
    NoDataList *noDataList() const { return m_noData; }
    Paginator *paginator() const { return m_paginator; }
    // The link of `action` in row `row`, or nullptr.
    QWidget *link(int row, const QString &action) const;
    static QString linkName(const QString &action, int row);

private:
    void placeLinks();

    Params m_params;
    QHBoxLayout *m_headerRow = nullptr;
    StatementTableModel *m_model = nullptr;
    StatementTableView *m_view = nullptr;
    ScrollBarShell *m_shell = nullptr;
    // The links of the rows shown (the view deletes the old ones later).
    QHash<QString, QPointer<QWidget>> m_links;
    NoDataList *m_noData = nullptr;
    Paginator *m_paginator = nullptr;
};
