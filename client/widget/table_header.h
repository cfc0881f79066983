#pragma once

#include "model/table_header_model.h"

#include <QList>
#include <QRect>
#include <QWidget>

// The header bar of a table: one cell per column, each as wide as its share
// of the flex weights. Rows of the table split their width with columnSpans
// so that they line up with the header.
class TableHeader : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<TableHeaderModel> columns {};
        bool shaded = true;
    };

    static constexpr int kHeight = 40;
    static constexpr int kLeftInset = 40;

    explicit TableHeader(Params params, QWidget *parent = nullptr);

    const QList<TableHeaderModel> &columns() const { return m_params.columns; }
    // The x ranges (left, width) of the cells over `width` pixels.
    static QList<QPair<int, int>> columnSpans(int width, const QList<int> &flexes);
    QRect cellRect(int column) const;
    // Where the column's title is drawn.
    QRect titleRect(int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> flexes() const;

    Params m_params;
};
