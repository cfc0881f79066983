#pragma once

#include "theme/theme_data.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QPainter;

// The radii of a box's four corners.
struct BorderRadius {
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomRight = 0;
    qreal bottomLeft = 0;

    static BorderRadius all(qreal r) { return {r, r, r, r}; }
    static BorderRadius left(qreal r) { return {r, 0, 0, r}; }
    static BorderRadius right(qreal r) { return {0, r, r, 0}; }
};

namespace KitPaint {

QPainterPath roundedRect(const QRectF &rect, const BorderRadius &radius);

// Fills `path` with a soft shadow: `spread` grows the shape, `blur` fades it out.
void shadow(
    QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal spread, qreal blur, QPointF offset);

// The three icon-font glyphs the designs use, drawn as paths so that no
// platform icon font is needed. `size` is the glyph's em size in pixels.
void chevronDown(QPainter &painter, const QRectF &box, const QColor &color);
void infoCircle(QPainter &painter, const QRectF &box, const QColor &color);
void closeCross(QPainter &painter, const QRectF &box, const QColor &color);
void magnifier(QPainter &painter, const QRectF &box, const QColor &color);
void calendarIcon(QPainter &painter, const QRectF &box, const QColor &color);

} // namespace KitPaint

// A small widget that draws one of the glyphs above, `size` × `size` pixels.
class KitGlyph : public QWidget {
    Q_OBJECT
public:
    enum class Kind { ChevronDown, Info, Close, Magnifier, Calendar };

    KitGlyph(Kind kind, int size, const QColor &color, QWidget *parent = nullptr);
    Kind kind() const { return m_kind; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_color;
};

// A one-line text cut with an ellipsis where it does not fit its contents
// rectangle, drawn in its alignment; it asks for no width of its own.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A text in the given style that lets clicks through to the control it sits in.
QLabel *kitText(const QString &text, const TextStyle &style, QWidget *parent = nullptr);
void applyTextStyle(QLabel *label, const TextStyle &style);

// An application image by its asset path ("assets/images/search.png"), or a null pixmap
// when the image is not compiled in.
QPixmap kitImage(const QString &assetPath);
