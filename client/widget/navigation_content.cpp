/*
 * Frames a page's content in an area with one rounded top-left corner and a soft shadow along its
 * top and left edges. NavigationContent paints the frame colour and the area shape beneath the
 * content. An Overlay child covering the whole widget then paints the shadow image and a corner
 * piece above the content and lets clicks pass through. resizeEvent keeps the Overlay at the
 * widget's size and on top, and the Overlay rebuilds the shadow only when its size changes.
 */
#include "widget/navigation_content.h"

#include "theme/kit_theme.h"
#include "widget/clippers.h"
#include "widget/kit_focus.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr int kShadowOffset = 5;
constexpr int kShadowBlur = 6;
constexpr int kShadowAlpha = 0x4D;

// The top-left corner is rounded with kCornerRadius; the other three corners are square.
QPainterPath areaPath(const QSizeF &size)
{
    const qreal r = NavigationContent::kCornerRadius;
    QPainterPath path;
    path.moveTo(0, r);
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
    path.lineTo(size.width(), 0);
    path.lineTo(size.width(), size.height());
    path.lineTo(0, size.height());
    path.closeSubpath();
    return path;
}

// One pass of a box blur over the alpha bytes, along rows or columns.
void boxBlur(std::vector<int> &alpha, int width, int height, int radius, bool alongRows)
{
    // Lines and stride are chosen so that one routine blurs rows (step 1) or columns (step width).
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int stride = alongRows ? 1 : width;
    std::vector<int> line(static_cast<size_t>(length));
    const int span = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const int base = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = alpha[size_t(base + i * stride)];
        // Beyond the ends the caster continues as it stands at the edge.
        int sum = 0;
        // This is the starting window for position 0, with indices clamped: with radius 4 it holds
        // line[0] five times plus line[1] to line[4].
        for (int k = -radius; k <= radius; ++k)
            sum += line[size_t(std::clamp(k, 0, length - 1))];
        for (int i = 0; i < length; ++i) {
            // A running sum over span = 2 * radius + 1 values. Each step writes the mean, then
            // adds the value entering on the right and drops the one leaving on the left, both
            // clamped at the ends.
            alpha[size_t(base + i * stride)] = sum / span;
            sum += line[size_t(std::min(i + radius + 1, length - 1))];
            sum -= line[size_t(std::max(i - radius, 0))];
        }
    }
}

// The inner shadow: the outside of the area, moved by the offset, blurred and
// seen through the area.
QImage innerShadow(const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    QImage caster(size, QImage::Format_Alpha8);
    // The caster is opaque everywhere at first. Clearing the moved area leaves opaque only the top
    // and left strips kShadowOffset px deep and the outside of the rounded corner.
    caster.fill(255);
    {
        QPainter painter(&caster);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.translate(kShadowOffset, kShadowOffset);
        // The area reaches past the right and bottom edges: only the top and
        // left edges cast a shadow inwards.
        painter.fillPath(areaPath(QSizeF(size) + QSizeF(2 * kShadowOffset, 2 * kShadowOffset)), KitTheme::mask);
    }
    const int w = size.width();
    const int h = size.height();
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar *row = caster.constScanLine(y);
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = row[x];
    }
    // Three box passes come close to a Gaussian of the blur's spread.
    const int radius = std::max(1, kShadowBlur * 2 / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, w, h, radius, true);
        boxBlur(alpha, w, h, radius, false);
    }
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = NavigationContent::kFrameColor;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Alpha is scaled by kShadowAlpha / 255, so a fully opaque caster pixel ends with
            // alpha kShadowAlpha.
            const int a = alpha[size_t(y) * size_t(w) + size_t(x)] * kShadowAlpha / 255;
            row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), a));
        }
    }
    QImage clipped(size, QImage::Format_ARGB32_Premultiplied);
    clipped.fill(KitTheme::none);
    QPainter painter(&clipped);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping to the unmoved area keeps the shadow inside the rounded shape and out of the
    // corner.
    painter.setClipPath(areaPath(QSizeF(size)));
    painter.drawImage(0, 0, shadow);
    return clipped;
}

} // namespace

// Lies over the page content: the shadow and the corner piece are drawn over
// whatever the page paints, and clicks pass through.
class NavigationContent::Overlay : public QWidget {
public:
    explicit Overlay(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The image is rebuilt only when the size changes; otherwise the cached image is
        // repainted, since the blur touches every pixel several times.
        if (m_shadow.size() != size())
            m_shadow = innerShadow(size());
        QPainter painter(this);
        painter.drawImage(0, 0, m_shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = NavigationContent::kCornerRadius;
        // Fills BottomClipper's path for an r by r square in the frame colour, above the content's
        // top-left corner.
        painter.fillPath(BottomClipper().getClip(QSizeF(r, r)), NavigationContent::kFrameColor);
    }

private:
    QImage m_shadow;
};

NavigationContent::NavigationContent(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("navigationContent"));
    KitFocus::makeScope(this, KitFocus::Scope::Page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The content fills the widget. The overlay is not in the layout; resizeEvent places it over
    // the content.
    if (m_content)
        layout->addWidget(m_content);
    m_overlay = new Overlay(this);
    m_overlay->raise();
}

bool NavigationContent::focusNextPrevChild(bool next)
{
    return KitFocus::moveWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void NavigationContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kFrameColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(areaPath(QSizeF(size())), kAreaColor);
}

void NavigationContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    // Raised again so that the overlay stays above the content after a resize.
    m_overlay->raise();
}
