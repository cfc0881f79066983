/*
 * Builds a section panel as a column: a fixed-height header row holding the title and a stretch,
 * so controls added through headerRow() after it sit at the right. Below it, a body layout takes
 * all the remaining height. paintEvent draws the rounded, bordered box behind both.
 */
#include "widget/panel_box.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PanelBox::PanelBox(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panelBox"));
    KitFocus::makeScope(this, KitFocus::Scope::Panel);
    auto *column = new QVBoxLayout(this);
    // Top and bottom margins are 12 px against 16 px at the sides.
    column->setContentsMargins(kPadding, kPadding - 4, kPadding, kPadding - 4);
    column->setSpacing(8);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("panelHeader"));
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_title = new QLabel(title);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    applyTextStyle(m_title, TextStyles::subtitle);
    row->addWidget(m_title);
    row->addStretch(1);
    m_header = row;
    column->addWidget(header);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addLayout(m_body, 1);
}

bool PanelBox::focusNextPrevChild(bool next)
{
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void PanelBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px antialiased border on whole pixels, so it is neither
    // blurred nor clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = KitPaint::roundedRect(box, BorderRadius::all(kRadius));
    painter.fillPath(path, KitTheme::surface);
    painter.setPen(QPen(KitTheme::line, 1));
    painter.drawPath(path);
}
