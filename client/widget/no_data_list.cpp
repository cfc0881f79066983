/*
 * Builds the placeholder a table shows when it has no rows. It is a zero-margin column holding one
 * fixed-height row and a stretch below it. The row paints its own edge lines and draws the caption
 * text in its centre.
 */
#include "widget/no_data_list.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// Lines on the left, the right and the bottom: the header above closes the top.
class NoDataRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Each line is a 1 px fill along an edge. The bottom line sits at height() - 1 so that it
        // stays inside the widget.
        painter.fillRect(QRect(0, 0, 1, height()), KitTheme::line);
        painter.fillRect(QRect(width() - 1, 0, 1, height()), KitTheme::line);
        painter.fillRect(QRect(0, height() - 1, width(), 1), KitTheme::line);
        const TextStyle style = TextStyles::caption.in(KitTheme::textSecondary);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(rect(), Qt::AlignCenter, NoDataList::kText);
    }
};

} // namespace

NoDataList::NoDataList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("noDataList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_row = new NoDataRow;
    m_row->setObjectName(QStringLiteral("noDataRow"));
    m_row->setAccessibleName(kText);
    m_row->setFixedHeight(kRowHeight);
    column->addWidget(m_row);
    // The stretch takes all spare height, so the row keeps kRowHeight at the top however tall the
    // list gets.
    column->addStretch(1);
}
