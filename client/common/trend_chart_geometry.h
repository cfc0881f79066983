#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

// What differs between the panels that draw the income and booking trend:
// when the chart scrolls instead of filling its panel, and the gap on each
// side of a bar, which both panels take from the width W of the window and
// the number n of points.
struct TrendChartSettings {
    // Up to this many points the chart fills its panel; from one more it
    // scrolls with bars of a fixed width.
    int maxFixedPoints = std::numeric_limits<int>::max();
    // Side gap across the panel: (W - fixedReserve - fixedBarShare * n) / (2 * n).
    double fixedReserve = 0;
    double fixedBarShare = 0;
    // Side gap when scrolling: (W - scrollReserve) / (2 * n).
    double scrollReserve = 0;

    // The finance page's trend panel: scrolls from 16 points,
    // (W - 585 - 30n) / 2n across the panel, (W - 780) / 2n scrolling.
    static TrendChartSettings finance();
    // The dashboard's seven-day panel: never scrolls, (W - 700) / 2n.
    static TrendChartSettings home();
};

// Where everything of the trend chart goes, worked out from the data, the
// caller's settings and the room on screen. The widget that paints it
// (widget/trend_chart.h) measures the label texts and draws what this says.
namespace TrendChartGeometry {

inline constexpr double kHeight = 240;
// The least height the chart is drawn in, however little room it has.
inline constexpr double kMinHeight = 120;
// The width of every bar of the scrolling form.
inline constexpr double kScrollingBarWidth = 21.72;
// Room above and below the day labels.
inline constexpr double kDayLabelSpace = 10;
// A series of fewer points than this is drawn with the bars this many would
// have in the same room; no bar is less than kMinBarWidth (a very narrow panel).
inline constexpr int kReferencePoints = 7;
inline constexpr double kMinBarWidth = 4;
// Between a label and the grid line it names.
inline constexpr double kLabelGap = 6;
// Between two day labels side by side.
inline constexpr double kDayLabelGap = 6;
// Grid lines keep at least this far apart; closer multiples of the step are
// thinned to every k-th one.
inline constexpr double kMinGridSpacing = 4;
// At most this many grid lines carry their values, every k-th from the
// bottom, with at least kLabelLeading between two labels; the others are
// drawn without.
inline constexpr int kMaxLabelledLines = 8;
inline constexpr double kLabelLeading = 4;
// The mark of a booking point that no line runs through (a single day).
inline constexpr double kBookingDotRadius = 3;

bool scrolls(const TrendChartSettings &settings, qsizetype points);
// The caller's side gap of each bar, never negative (no points: 0).
double sideGap(const TrendChartSettings &settings, double windowWidth, qsizetype points, bool scrolling);

// The value axis: from 0 (or the smallest value when one is negative) to the
// largest value of both series. A span of zero (no income and no bookings)
// is one step high, so that the chart has a scale to draw on.
struct Axis {
    double bottom = 0;
    double top = 0;
    double step = 1;
};
Axis valueAxis(const QList<double> &values, double step);

// The heights of the grid lines: every multiple of the step from the bottom
// up to the top, or every k-th one when there would be more than `maxLines`.
QList<double> gridValues(const Axis &axis, int maxLines);
// The left label of a grid line: its value as a whole number.
QString incomeLabel(double value);
// The right label: the bookings at that height (the value over the step).
QString bookingLabel(double value, double step);
// The day labels under `slots` slots: characters six to ten of the date of
// the booking point at the same position ("2024-03-15" gives "03-15"); empty
// where there is no such point or its date is shorter than ten characters.
QStringList dayLabels(const QStringList &dates, qsizetype slots);

// The figures of each slot in the chart's own words, for a reader that
// cannot see the bars: the day label under the slot, then the income in
// yuan and the bookings in their unit, as the legend and the units row name
// them ("03-15 收入 1200.00元 订场数 3个"). One text per income point; a slot
// without a booking point tells its income alone.
QStringList figureTexts(const QStringList &dayLabels, const QStringList &income, const QList<qint64> &bookings);

struct Input {
    TrendChartSettings settings {};
    double windowWidth = 0;
    // The width the chart has on screen: all of it across the panel, the
    // visible part when it scrolls.
    double viewWidth = 0;
    // The chart's height: kHeight, or less where the panel has less room.
    double height = kHeight;
    QList<double> income {};
    // Booking counts; each is drawn as that many steps.
    QList<double> bookings {};
    QStringList dayLabels {};
    double axisStep = 1000;
    // The width of a text in the labels' font, and the labels' height.
    std::function<double(const QString &)> textWidth {};
    double textHeight = 16;
};

struct Bar {
    QRectF rect;
    // Both top corners; the bottom corners are square.
    double topRadius = 0;
};

struct GridLine {
    double y = 0;
    QString incomeText;
    QString bookingText;
    // False for the lines between two labelled ones.
    bool labelled = true;
};

struct DayLabel {
    QRectF rect;
    QString text;
};

struct Layout {
    // Nothing to draw: no income points.
    bool blank = true;
    bool scrolling = false;
    QSizeF size;
    QRectF plot;
    double slotWidth = 0;
    double barWidth = 0;
    double sideGap = 0;
    Axis axis;
    // The left labels end here (right-aligned), the right ones start there.
    double incomeLabelRight = 0;
    double bookingLabelLeft = 0;
    QList<Bar> bars;
    QList<QPointF> bookingPoints;
    // The booking points drawn as a dot: the point of a one-day series,
    // which the line cannot show.
    QList<QPointF> bookingDots;
    QList<GridLine> grid;
    QList<DayLabel> days;
};

Layout layout(const Input &input);

// A smooth line through `points` (left to right) that never swings above or
// below its neighbouring points, so that it stays inside the plot.
QPainterPath bookingCurve(const QList<QPointF> &points);

} // namespace TrendChartGeometry
