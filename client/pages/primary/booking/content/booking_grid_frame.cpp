#include "pages/primary/booking/content/booking_grid_frame.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_painting.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_painting.h"
#include "widget/scroll_bar_shell.h"

#include <QLabel>
#include <QScrollBar>

#include <algorithm>

using namespace BookingGridPainting;

BookingGridFrame::BookingGridFrame(
    BookingController *controller, std::function<void(int row)> onLockTap, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_model(new BookingGridModel(controller, this))
{
    setObjectName(QStringLiteral("bookingGrid"));

    m_corner = new QLabel(QStringLiteral("场地/时间"), this);
    m_corner->setObjectName(QStringLiteral("bookingGridCorner"));
    auto *corner = static_cast<QLabel *>(m_corner);
    corner->setAlignment(Qt::AlignCenter);
    corner->setStyleSheet(QStringLiteral("QLabel#bookingGridCorner { background: %1; border: 0.5px solid %2; %3 }")
                              .arg(cssColor(kHeaderFill), cssColor(KitTheme::line),
                                  TextStyles::bodyBold.in(KitTheme::frame).toStyleSheet()));

    m_header = new BookingGridHeader(Qt::Horizontal, m_model, &m_horizontal, {}, this);
    m_column = new BookingGridHeader(Qt::Vertical, m_model, &m_vertical, std::move(onLockTap), this);
    m_body = new BookingGridBody(m_model);
    m_bodyShell = new ScrollBarShell({m_body, KitTheme::frame, nullptr}, this);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The body's bars and the header row and ground column move one position
    // each way, whichever of them is scrolled. The positions are the context
    // of what moves them: they go first when the frame does.
    QScrollBar *horizontal = m_body->horizontalScrollBar();
    QScrollBar *vertical = m_body->verticalScrollBar();
    connect(horizontal, &QScrollBar::valueChanged, &m_horizontal, &ScrollOffset::jumpTo);
    connect(vertical, &QScrollBar::valueChanged, &m_vertical, &ScrollOffset::jumpTo);
    connect(&m_horizontal, &ScrollOffset::moved, horizontal, [horizontal](int v) {
        if (horizontal->value() != v)
            horizontal->setValue(v);
    });
    connect(&m_vertical, &ScrollOffset::moved, vertical, [vertical](int v) {
        if (vertical->value() != v)
            vertical->setValue(v);
    });
    // A bar's range follows the rows and columns; the positions it clamps
    // are told on.
    connect(horizontal, &QScrollBar::rangeChanged, &m_horizontal,
        [this, horizontal] { m_horizontal.jumpTo(horizontal->value()); });
    connect(
        vertical, &QScrollBar::rangeChanged, &m_vertical, [this, vertical] { m_vertical.jumpTo(vertical->value()); });

    m_empty = new QLabel(QStringLiteral("该项目无可用场地"), this);
    m_empty->setObjectName(QStringLiteral("bookingNoGround"));
    static_cast<QLabel *>(m_empty)->setAlignment(Qt::AlignCenter);
    applyTextStyle(static_cast<QLabel *>(m_empty), TextStyles::bodyMedium.in(KitTheme::textMuted));

    connect(controller, &BookingController::groundsChanged, this, &BookingGridFrame::showEmptyOrGrid);
    connect(controller, &Controller::accountStateCleared, this, &BookingGridFrame::showEmptyOrGrid);
    showEmptyOrGrid();
}

void BookingGridFrame::showEmptyOrGrid()
{
    // Grounds on their way are no reason to say there are none.
    const bool none = m_controller->isGroundListLoaded() && m_controller->groundList().isEmpty();
    m_empty->setVisible(none);
    for (QWidget *piece : {m_corner, static_cast<QWidget *>(m_header), static_cast<QWidget *>(m_column), m_bodyShell})
        piece->setVisible(!none);
}

void BookingGridFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void BookingGridFrame::place()
{
    // The pieces take the window's measures: the body is the window less the
    // shell's pane, the page's margins and the ground column wide, and the
    // window less the rows above and below high; never past this block.
    const QSize window = this->window()->size();
    const int bodyWidth = std::clamp(window.width() - 76 - 70 - kColumnWidth, 0, std::max(0, width() - kColumnWidth));
    const int bodyHeight = std::clamp(window.height() - 333 - kHeaderHeight, 0, std::max(0, height() - kHeaderHeight));
    m_corner->setGeometry(0, 0, kColumnWidth, kHeaderHeight);
    // The header row and the ground column end where the body's bars begin,
    // so that all three scroll just as far.
    const int bar = ScrollBarShell::kThickness;
    m_header->setGeometry(kColumnWidth, 0, std::max(0, bodyWidth - bar), kHeaderHeight);
    m_column->setGeometry(0, kHeaderHeight, kColumnWidth, std::max(0, bodyHeight - bar));
    m_bodyShell->setGeometry(kColumnWidth, kHeaderHeight, bodyWidth, bodyHeight);
    m_empty->setGeometry(rect());
}
