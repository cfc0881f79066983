#include "widget/no_data_list.h"

#include "theme/kit_theme.h"
#include "theme/theme_data.h"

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
        const QColor line(0xE2, 0xE9, 0xF7);
        painter.fillRect(QRect(0, 0, 1, height()), line);
        painter.fillRect(QRect(width() - 1, 0, 1, height()), line);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
        painter.setFont(appFont(QStringLiteral("PF-R"), 12));
        painter.setPen(KitTheme::textSecondary);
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
    column->addStretch(1);
}
