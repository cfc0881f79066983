/*
 * Draws a trend chart inside a frame. TrendChartFrame builds the units row, a scroll area centred
 * in a stretchable room, and the legend. rebuild() turns the series, the settings and the present
 * widths into a TrendChartGeometry::Input; it runs on setSeries, on the frame's resize and show,
 * and when the watched window or the room is resized. The resulting Layout is handed to
 * TrendChart, which only paints it. The chart's accessible parts read m_figures and the chart's
 * current layout, so they reflect the latest rebuild.
 */
#include "widget/trend_chart.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"
#include "widget/legend_mark.h"
#include "widget/scroll_bar_shell.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const TextStyle kFrameText = TextStyles::caption.in(KitTheme::textSecondary);
const QString kNoData = QStringLiteral("无数据");

} // namespace

TrendChart::TrendChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trendChart"));
    // Not every pixel is painted here, so the viewport's surface fill must show through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QFont TrendChart::labelFont()
{
    return TextStyles::captionBold.font();
}

void TrendChart::setChartLayout(TrendChartGeometry::Layout layout)
{
    m_layout = std::move(layout);
    update();
}

void TrendChart::paintEvent(QPaintEvent *)
{
    // A blank layout paints nothing at all, not even the grid.
    if (m_layout.blank)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF &plot = m_layout.plot;

    // Drawn in order grid, bars, line, dots, labels, each over the one before, so the grid lies
    // under the bars.
    QPen grid(kGridColor, 1);
    grid.setDashPattern({5, 5});
    painter.setPen(grid);
    for (const TrendChartGeometry::GridLine &line : m_layout.grid)
        painter.drawLine(QPointF(plot.left(), line.y), QPointF(plot.right(), line.y));

    painter.setPen(Qt::NoPen);
    for (const TrendChartGeometry::Bar &bar : m_layout.bars) {
        // A bar with no height or no width is skipped rather than handed to roundedRect.
        if (bar.rect.height() <= 0 || bar.rect.width() <= 0)
            continue;
        painter.fillPath(KitPaint::roundedRect(bar.rect, {bar.topRadius, bar.topRadius, 0, 0}), kBarColor);
    }

    // The pen's dash pattern counts in pen widths: 5 of a 2-pixel pen is 10 pixels.
    QPen line(kLineColor, 2);
    line.setDashPattern({5, 5});
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(TrendChartGeometry::bookingCurve(m_layout.bookingPoints));
    // The dots are filled without an outline, in the line's colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLineColor);
    for (const QPointF &dot : m_layout.bookingDots)
        painter.drawEllipse(dot, TrendChartGeometry::kBookingDotRadius, TrendChartGeometry::kBookingDotRadius);

    painter.setFont(labelFont());
    painter.setPen(kLabelColor);
    const double labelHeight = QFontMetricsF(labelFont()).height();
    for (const TrendChartGeometry::GridLine &gridLine : m_layout.grid) {
        if (!gridLine.labelled)
            continue;
        // The label box is centred on its grid line: with y 100 and a text height of 16 it spans
        // 92 to 108.
        const double top = gridLine.y - labelHeight / 2;
        // Income figures are right-aligned in a box ending at incomeLabelRight; booking figures
        // are left-aligned from bookingLabelLeft to the widget's right edge.
        painter.drawText(QRectF(0, top, m_layout.incomeLabelRight, labelHeight), Qt::AlignRight | Qt::AlignVCenter,
            gridLine.incomeText);
        painter.drawText(QRectF(m_layout.bookingLabelLeft, top, width() - m_layout.bookingLabelLeft, labelHeight),
            Qt::AlignLeft | Qt::AlignVCenter, gridLine.bookingText);
    }
    for (const TrendChartGeometry::DayLabel &day : m_layout.days) {
        // Days with empty text get no label; TextDontClip lets a label run past its rect.
        if (!day.text.isEmpty())
            painter.drawText(day.rect, Qt::AlignCenter | Qt::TextDontClip, day.text);
    }
}

TrendChartFrame::TrendChartFrame(TrendChartSettings settings, const QString &name, QWidget *parent)
    : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("trendChartFrame"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *units = new QHBoxLayout;
    units->setContentsMargins(0, 0, 0, 0);
    auto *incomeUnit = kitText(QStringLiteral("单位(元)"), kFrameText);
    incomeUnit->setObjectName(QStringLiteral("trendIncomeUnit"));
    auto *bookingUnit = kitText(QStringLiteral("单位(个)"), kFrameText);
    bookingUnit->setObjectName(QStringLiteral("trendBookingUnit"));
    units->addWidget(incomeUnit);
    units->addStretch(1);
    units->addWidget(bookingUnit);
    column->addLayout(units);

    // The chart has no parent until setWidget, which gives it to the area.
    m_chart = new TrendChart;
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("trendChartArea"));
    // The area does not size the chart itself; rebuild() sets the chart's size from each layout.
    area->setWidgetResizable(false);
    area->setWidget(m_chart);
    m_chart->setAccessibleName(name);
    // The area scrolls the chart (a Tab stop only then): to a reader a pane of
    // the chart's name, and so is the room inside it that holds the chart.
    KitAccessible::describe(area, QAccessible::Pane);
    area->setAccessibleName(name);
    KitAccessible::describe(area->viewport(), QAccessible::Grouping);
    area->viewport()->setAccessibleName(name);
    // The part count is the smaller of the figures and the bars, so at(index) never runs past
    // either list.
    KitAccessible::exposeParts(m_chart, QAccessible::Chart,
        {.count = [this] { return int(std::min(m_figures.size(), m_chart->chartLayout().bars.size())); },
            .part =
                [this](int index) {
                    const TrendChartGeometry::Layout &shown = m_chart->chartLayout();
                    // The day's whole column: its bar may be no higher than nought.
                    const double left = shown.plot.left() + shown.slotWidth * index;
                    const QRect column = QRectF(left, shown.plot.top(), shown.slotWidth, shown.plot.height()).toRect();
                    return KitAccessible::Part {
                        .name = m_figures.at(index), .rect = column, .role = QAccessible::StaticText};
                },
            .press = {}});
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The panels are white; so is the chart's ground.
    QPalette ground = area->viewport()->palette();
    ground.setColor(QPalette::Window, KitTheme::surface);
    area->viewport()->setPalette(ground);
    area->viewport()->setAutoFillBackground(true);
    // Both of the area's own bars start switched off; rebuild() turns the horizontal one on while
    // the chart scrolls.
    m_shell = new ScrollBarShell({.child = area});
    m_area = area;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chart keeps its height and stands in the middle of the room it is
    // given, its scrollbar right under it.
    m_room = new QWidget;
    m_room->setObjectName(QStringLiteral("trendChartRoom"));
    auto *room = new QVBoxLayout(m_room);
    room->setContentsMargins(0, 0, 0, 0);
    room->setSpacing(0);
    // Equal stretches above and below keep the shell vertically centred in the room.
    room->addStretch(1);
    room->addWidget(m_shell);
    room->addStretch(1);
    // Its own least height, so that the chart's present height never holds
    // the panel up when the window gets smaller.
    m_room->setMinimumHeight(int(TrendChartGeometry::kMinHeight) + ScrollBarShell::kThickness);
    // The room's resizes trigger rebuild(), because the view width and height are both read from
    // it.
    m_room->installEventFilter(this);
    column->addWidget(m_room, 1);

    auto *legend = new QHBoxLayout;
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(24);
    legend->addStretch(1);
    legend->addWidget(LegendMark::entry(
        LegendMark::Shape::Ring, TrendChart::kBarColor, QStringLiteral("收入"), QStringLiteral("trendLegendIncome")));
    legend->addWidget(LegendMark::entry(LegendMark::Shape::Ring, TrendChart::kLineColor, QStringLiteral("订场数"),
        QStringLiteral("trendLegendBookings")));
    legend->addStretch(1);
    column->addLayout(legend);
}

void TrendChartFrame::setSeries(const TrendSeries &series)
{
    m_series = series;
    rebuild();
}

void TrendChartFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void TrendChartFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The gaps follow the window's width; the window may change under us.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    rebuild();
}

bool TrendChartFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the watched window or the room matter. The event is passed on either way,
    // never swallowed here.
    if (event->type() == QEvent::Resize && (watched == m_watchedWindow || watched == m_room))
        rebuild();
    return QWidget::eventFilter(watched, event);
}

void TrendChartFrame::rebuild()
{
    // Every input is computed again from scratch, so no layout outlives a change of series or
    // size.
    TrendChartGeometry::Input input;
    input.settings = m_settings;
    input.windowWidth = window()->width();
    input.viewWidth = m_room->width();
    for (const IncomePoint &point : m_series.income)
        input.income.append(double(point.value.cents()) / 100);
    QStringList dates;
    for (const BookingPoint &point : m_series.bookings) {
        input.bookings.append(double(point.value));
        dates.append(point.date);
    }
    // The dates come from the booking points, but the number of labels follows the income points.
    input.dayLabels = TrendChartGeometry::dayLabels(dates, input.income.size());
    QStringList incomeTexts;
    QList<qint64> bookingCounts;
    for (const IncomePoint &point : m_series.income)
        incomeTexts.append(point.value.toString());
    for (const BookingPoint &point : m_series.bookings)
        bookingCounts.append(point.value);
    m_figures = TrendChartGeometry::figureTexts(input.dayLabels, incomeTexts, bookingCounts);
    // A chart without income is blank: it says it holds nothing.
    const QString description = m_figures.isEmpty() ? kNoData : m_figures.join(QStringLiteral("；"));
    m_chart->setAccessibleDescription(description);
    m_area->setAccessibleDescription(description);
    input.axisStep = m_series.axisStep;
    const QFontMetricsF metrics(TrendChart::labelFont());
    // The metrics are captured by value, so the lambda stays valid after rebuild returns.
    input.textWidth = [metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    input.textHeight = metrics.height();

    const bool scrolling = TrendChartGeometry::scrolls(m_settings, input.income.size());
    // A scrolling chart leaves room under it for the scrollbar's thickness.
    const int scrollBar = scrolling ? ScrollBarShell::kThickness : 0;
    // 240 high, unless the panel has less room than that.
    input.height
        = std::clamp(double(m_room->height() - scrollBar), TrendChartGeometry::kMinHeight, TrendChartGeometry::kHeight);
    m_area->setHorizontalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A chart that scrolls is reached with Tab and scrolled with the arrow
    // keys; one that does not has nothing to do with the keyboard.
    m_area->setFocusPolicy(scrolling ? Qt::StrongFocus : Qt::NoFocus);
    // The shell holds the chart plus the bar, so the two stand together in the middle of the room.
    m_shell->setFixedHeight(int(input.height) + scrollBar);
    TrendChartGeometry::Layout layout = TrendChartGeometry::layout(input);
    // Rounded up so a fractional size is not cut: 612.3 wide becomes 613.
    m_chart->resize(int(std::ceil(layout.size.width())), int(std::ceil(layout.size.height())));
    // The layout is moved only after its size has been read.
    m_chart->setChartLayout(std::move(layout));
}
