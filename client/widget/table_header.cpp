/*
 * Lays out and paints a table's header bar. Each column's cell gets its share of the width by flex
 * weight, computed by the static columnSpans, which TableRow also calls so that rows line up with
 * the header. cellRect and titleRect recompute the spans from the current width on each call.
 * paintEvent fills the bar (shaded or plain), draws its outline, then each title elided to its
 * cell, either inset kLeftInset from the left or centred.
 */
#include "widget/table_header.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"

#include <QFontMetrics>
#include <QPainter>

TableHeader::TableHeader(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("tableHeader"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<int> TableHeader::flexes() const
{
    QList<int> result;
    for (const TableHeaderModel &column : m_params.columns)
        result.append(column.flex);
    return result;
}

// Negative flexes count as zero. Each right edge is the running share of the width rounded to
// nearest, so the spans add up to the width exactly: flexes {1, 1, 1} over 100 px give edges 33,
// 67 and 100, widths 33, 34 and 33. When every flex is zero, every span is (0, 0).
QList<QPair<int, int>> TableHeader::columnSpans(int width, const QList<int> &flexes)
{
    QList<QPair<int, int>> spans;
    qint64 total = 0;
    for (int flex : flexes)
        total += qMax(0, flex);
    qint64 running = 0;
    int left = 0;
    for (int flex : flexes) {
        running += qMax(0, flex);
        // Cumulative rounding keeps the cells edge to edge over the full width.
        const int right = total > 0 ? int((running * width + total / 2) / total) : 0;
        spans.append({left, right - left});
        left = right;
    }
    return spans;
}

QRect TableHeader::cellRect(int column) const
{
    const auto spans = columnSpans(width(), flexes());
    // A column out of range gives a null rect, which titleRect passes on.
    if (column < 0 || column >= spans.size())
        return {};
    return QRect(spans[column].first, 0, spans[column].second, height());
}

QRect TableHeader::titleRect(int column) const
{
    const QRect cell = cellRect(column);
    if (cell.isNull())
        return {};
    const QFontMetrics metrics(TextStyles::captionBold.font());
    const QString &title = m_params.columns[column].title;
    const int textWidth = metrics.horizontalAdvance(title);
    // Left-aligned titles start kLeftInset in, as paintEvent draws them; the others centre on the
    // cell's width.
    const int x = m_params.columns[column].leftAligned ? cell.left() + kLeftInset
                                                       : cell.left() + (cell.width() - textWidth) / 2;
    return QRect(x, (height() - metrics.height()) / 2, textWidth, metrics.height());
}

void TableHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_params.shaded ? KitTheme::lineSoft : KitTheme::surface);
    painter.setPen(KitTheme::line);
    // The outline is drawn 1 px in from the right and the bottom so that it stays inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(TextStyles::captionBold.font());
    painter.setPen(TextStyles::captionBold.color);
    for (int i = 0; i < m_params.columns.size(); ++i) {
        const QRect cell = cellRect(i);
        const QString &title = m_params.columns[i].title;
        if (m_params.columns[i].leftAligned) {
            const QRect area = cell.adjusted(kLeftInset, 0, 0, 0);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(title, Qt::ElideRight, area.width()));
        } else {
            painter.drawText(
                cell, Qt::AlignCenter, painter.fontMetrics().elidedText(title, Qt::ElideRight, cell.width()));
        }
    }
}
