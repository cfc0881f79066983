/*
 * Places a table row's cells on the same spans as the header, recomputed from
 * TableHeader::columnSpans on every resize, and paints the table's left, right and bottom lines.
 * The constructor reparents each cell to the row, so the row owns them. tableCellText builds a
 * plain-text, centred, elided label for a cell.
 */
#include "widget/table_row.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_painting.h"
#include "widget/table_header.h"

#include <QLabel>
#include <QPainter>

TableRow::TableRow(const QList<int> &flexes, const QList<QWidget *> &cells, QWidget *parent)
    : QWidget(parent), m_flexes(flexes), m_cells(cells)
{
    setObjectName(QStringLiteral("tableRow"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (QWidget *cell : m_cells)
        cell->setParent(this);
}

void TableRow::resizeEvent(QResizeEvent *)
{
    const auto spans = TableHeader::columnSpans(width(), m_flexes);
    // Cells without a flex and flexes without a cell are skipped; height() - 1 leaves the bottom
    // line showing.
    for (qsizetype i = 0; i < m_cells.size() && i < spans.size(); ++i)
        m_cells.at(i)->setGeometry(spans.at(i).first, 0, spans.at(i).second, height() - 1);
}

void TableRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), KitTheme::line);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), KitTheme::line);
    painter.fillRect(QRect(0, height() - 1, width(), 1), KitTheme::line);
}

QLabel *tableCellText(const QString &text)
{
    auto *label = new ElidedLabel(text);
    label->setObjectName(QStringLiteral("tableCellText"));
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, TextStyles::caption);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(8, 0, 8, 0);
    return label;
}
