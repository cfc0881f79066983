/*
 * Paints a fixed-size legend mark: either a filled square with 2 px corners, or a ring stroked
 * with a 2 px pen in the mark's colour and filled with the surface colour. entry builds a
 * parentless widget holding the mark and a caption label in a margin-free row.
 */
#include "widget/legend_mark.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

LegendMark::LegendMark(Shape shape, const QColor &color, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_color(color)
{
    setObjectName(QStringLiteral("legendMark"));
    setFixedSize(kSize, kSize);
}

QWidget *LegendMark::entry(Shape shape, const QColor &color, const QString &name, const QString &objectName)
{
    // Returned without a parent; the caller owns it.
    auto *entry = new QWidget;
    entry->setObjectName(objectName);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(shape == Shape::Ring ? 6 : 8);
    row->addWidget(new LegendMark(shape, color), 0, Qt::AlignVCenter);
    auto *label = kitText(name, TextStyles::caption.in(KitTheme::textSecondary));
    label->setObjectName(QStringLiteral("legendName"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label, 1);
    return entry;
}

void LegendMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_shape == Shape::Square) {
        painter.fillPath(KitPaint::roundedRect(rect(), BorderRadius::all(2)), m_color);
        return;
    }
    painter.setPen(QPen(m_color, 2));
    painter.setBrush(KitTheme::surface);
    // Inset by 1 px, half the 2 px pen, so the stroke stays inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}
