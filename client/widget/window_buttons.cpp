/*
 * Draws the frameless window's controls and its drag bar. WindowButton paints pixel-exact
 * minimize, maximize, restore and close glyphs, coloured by its pressed and hovered state.
 * WindowButtons puts three of them in a row, wires them to the window, and keeps the maximize face
 * matched to the window through an event filter installed on show. DragStrip hosts that row at its
 * top right; it hands a drag to the window manager when it can, moves the window by hand
 * otherwise, and toggles maximized on a double click.
 */
#include "widget/window_buttons.h"

#include "theme/kit_theme.h"

#include "widget/kit_focus.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

QString nameOf(WindowButton::Kind kind)
{
    // Close breaks out to the shared return, so any value not matched above also gets the close
    // name.
    switch (kind) {
    case WindowButton::Kind::Minimize:
        return QStringLiteral("最小化");
    case WindowButton::Kind::Maximize:
        return QStringLiteral("最大化");
    case WindowButton::Kind::Restore:
        return QStringLiteral("还原");
    case WindowButton::Kind::Close:
        break;
    }
    return QStringLiteral("关闭");
}

const QColor kIconRest = KitTheme::windowIcon;
const QColor kDarken = KitTheme::windowButtonHover;
const QColor kRed = KitTheme::windowCloseHover;

} // namespace

WindowButton::WindowButton(Kind kind, const Colors &colors, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind), m_colors(colors)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Fixed at its size hint, so layouts never stretch the button.
    setFixedSize(sizeHint());
    KitFocus::makeReachable(this, 0);
    setAccessibleName(nameOf(kind));
}

void WindowButton::setKind(Kind kind)
{
    // An unchanged kind returns early, with no rename and no repaint.
    if (m_kind == kind)
        return;
    m_kind = kind;
    setAccessibleName(nameOf(kind));
    update();
}

QColor WindowButton::currentBackground() const
{
    // Pressed beats hovered, and hovered beats rest; isDown() is true while the mouse is held on
    // the button.
    if (isDown())
        return m_colors.backgroundPressed;
    return m_hovered ? m_colors.backgroundHover : m_colors.background;
}

QColor WindowButton::currentIcon() const
{
    if (isDown())
        return m_colors.iconPressed;
    return m_hovered ? m_colors.iconHover : m_colors.icon;
}

// Hover is tracked by hand on enter and leave; the WA_Hover attribute set in the constructor makes
// the widget receive hover events.
void WindowButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QRect WindowButton::glyphRect() const
{
    // Whole pixels, so that every 1-px stroke covers one row or column.
    return QRect((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph);
}

void WindowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), currentBackground());
    const QColor ink = currentIcon();
    const QRect g = glyphRect();
    // Straight strokes are filled pixel rows and columns: no smoothing to
    // smear them over two.
    const auto frame = [&p, &ink](const QRect &box) {
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1), ink);
        // QRect::bottom() and right() are the last row and column inside the box, so all four
        // edges stay within it.
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), ink);
        p.fillRect(QRect(box.left(), box.top(), 1, box.height()), ink);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height()), ink);
    };
    switch (m_kind) {
    case Kind::Minimize:
        // The minimize stroke is a single row across the middle of the glyph.
        p.fillRect(QRect(g.left(), g.top() + kGlyph / 2, kGlyph, 1), ink);
        break;
    case Kind::Maximize:
        frame(g);
        break;
    case Kind::Restore: {
        // Two overlapping frames; the back one shows only its top and right.
        const QRect front(g.left(), g.top() + 2, kGlyph - 2, kGlyph - 2);
        frame(front);
        p.fillRect(QRect(g.left() + 2, g.top(), kGlyph - 2, 1), ink);
        p.fillRect(QRect(g.right(), g.top(), 1, kGlyph - 2), ink);
        p.fillRect(QRect(g.left() + 2, g.top(), 1, 2), ink);
        // One pixel between the back frame's right edge and the front frame's right edge, on the
        // back edge's last row, closes that corner.
        p.fillRect(QRect(front.right() + 1, front.bottom() - 2, 1, 1), ink);
        break;
    }
    case Kind::Close: {
        // Diagonals through pixel centres, smoothed.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap));
        // Inset by half a pixel so the line ends fall on pixel centres of the glyph's corner
        // pixels.
        const QRectF c = QRectF(g).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawLine(c.topLeft(), c.bottomRight());
        p.drawLine(c.topRight(), c.bottomLeft());
        break;
    }
    }
}

const WindowButton::Colors &WindowButtons::buttonColors()
{
    // The plain and close sets differ only in their hover and press background, red for close.
    static const WindowButton::Colors colors {
        KitTheme::none, kDarken, kDarken, kIconRest, KitTheme::textOnFill, KitTheme::textOnFill};
    return colors;
}

const WindowButton::Colors &WindowButtons::closeButtonColors()
{
    static const WindowButton::Colors colors {
        KitTheme::none, kRed, kRed, kIconRest, KitTheme::textOnFill, KitTheme::textOnFill};
    return colors;
}

WindowButtons::WindowButtons(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("windowButtons"));
    // At the top of every screen, and last for Tab.
    KitFocus::placeLast(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    m_minimize = new WindowButton(WindowButton::Kind::Minimize, buttonColors(), this);
    m_minimize->setObjectName(QStringLiteral("windowMinimize"));
    m_maximize = new WindowButton(WindowButton::Kind::Maximize, buttonColors(), this);
    m_maximize->setObjectName(QStringLiteral("windowMaximize"));
    m_close = new WindowButton(WindowButton::Kind::Close, closeButtonColors(), this);
    m_close->setObjectName(QStringLiteral("windowClose"));
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);

    connect(m_minimize, &QAbstractButton::clicked, this, [this] { window()->showMinimized(); });
    // The face is set again straight away, alongside any state-change event that arrives later.
    connect(m_maximize, &QAbstractButton::clicked, this, [this] {
        toggleMaximized(window());
        rebuildFace();
    });
    // Closing the window ends the program; nothing is asked or saved first.
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void WindowButtons::toggleMaximized(QWidget *window)
{
    // This is static so the drag strip's double click uses the same toggle.
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void WindowButtons::showEvent(QShowEvent *event)
{
    // The window this row lives in is known once it is shown.
    if (window() != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window();
        m_watched->installEventFilter(this);
    }
    rebuildFace();
    QWidget::showEvent(event);
}

bool WindowButtons::eventFilter(QObject *watched, QEvent *event)
{
    // Only state changes of the watched window redraw the face. The event is passed on, never
    // consumed.
    if (watched == m_watched && event->type() == QEvent::WindowStateChange)
        rebuildFace();
    return QWidget::eventFilter(watched, event);
}

void WindowButtons::rebuildFace()
{
    // While the window is maximized the middle button shows Restore; otherwise it shows Maximize.
    m_maximize->setKind(window()->isMaximized() ? WindowButton::Kind::Restore : WindowButton::Kind::Maximize);
}

DragStrip::DragStrip(int height, const QColor &background, QWidget *parent) : QWidget(parent), m_background(background)
{
    setObjectName(QStringLiteral("dragStrip"));
    setFixedHeight(height);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    m_buttons = new WindowButtons(this);
    // At the window's top edge whatever the strip's height, as on every screen.
    row->addWidget(m_buttons, 0, Qt::AlignRight | Qt::AlignTop);
}

void DragStrip::paintEvent(QPaintEvent *)
{
    // A fully transparent background paints nothing, so whatever is behind the strip shows
    // through.
    if (m_background.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

void DragStrip::mousePressEvent(QMouseEvent *event)
{
    // Buttons other than the left one go to the base class and start no drag.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_systemMove = false;
    // The press point and the window position are the base for any move made by hand.
    m_pressPos = event->globalPosition().toPoint();
    m_windowPos = window()->pos();
    event->accept();
}

void DragStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressPos;
    // Below the drag distance nothing moves, so a click or a double click is not taken for a drag.
    if (!m_systemMove && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    // The window manager moves the window where it can (with its snapping);
    // the move is only done by hand where it cannot. Starting it on the first
    // real drag keeps double clicks working.
    if (!m_systemMove) {
        m_systemMove = true;
        // Once the window manager has taken the move, m_pressed is cleared so later move events
        // are ignored. If it refuses, m_systemMove stays true, so the distance check is skipped
        // and the move by hand continues.
        if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            m_pressed = false;
            return;
        }
    }
    // A maximized window is not moved by hand.
    if (!window()->isMaximized())
        window()->move(m_windowPos + delta);
    event->accept();
}

void DragStrip::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    event->accept();
}

void DragStrip::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Clearing the press stops a following move from dragging the window that was just
        // resized.
        m_pressed = false;
        WindowButtons::toggleMaximized(window());
    }
    event->accept();
}
