/*
 * A fixed 16 px button that paints the shared close cross in the muted text colour over its whole
 * rect and is named 关闭 to assistive technology.
 */
#include "widget/close_icon.h"

#include "theme/kit_theme.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"

#include <QPainter>

CloseIcon::CloseIcon(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    KitFocus::makeReachable(this, 2);
    setAccessibleName(QStringLiteral("关闭"));
}

void CloseIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::closeCross(painter, QRectF(rect()), KitTheme::textMuted);
}
