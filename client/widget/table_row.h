#pragma once

#include <QList>
#include <QWidget>

// One row of a table under a TableHeader: its cells side by side in the same
// shares of the width as the header's columns (TableHeader::columnSpans),
// each cell filling its span, with the table's lines on the left, the right
// and the bottom. A cell that shows text centres it itself (tableCellText).
class TableRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 45;

    // Takes ownership of `cells`, one per column of `flexes`.
    TableRow(const QList<int> &flexes, const QList<QWidget *> &cells, QWidget *parent = nullptr);

    QWidget *cell(int column) const { return m_cells.value(column); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<int> m_flexes;
    QList<QWidget *> m_cells;
};

class QLabel;

// A cell's text, centred, in the caption style, cut with an
// ellipsis when it does not fit. Service texts show as they are, never as
// markup.
QLabel *tableCellText(const QString &text);
