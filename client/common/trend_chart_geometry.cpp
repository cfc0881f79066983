/*
 * Works out the trend chart's geometry as plain arithmetic on the caller's Input. layout() puts
 * both series on one value axis and picks the grid lines and which of them carry labels. It then
 * sizes the slots and bars, either across the panel or in the scrolling form, and places the bars,
 * booking points and day labels. The widest grid labels set the side columns, and those columns
 * fix the plot rect that every later position depends on. bookingCurve() draws a path through the
 * booking points that layout() placed.
 */
#include "common/trend_chart_geometry.h"

#include <algorithm>
#include <cmath>

TrendChartSettings TrendChartSettings::finance()
{
    TrendChartSettings settings;
    settings.maxFixedPoints = 15;
    // Gives the side gap (W - 585 - 30n) / 2n; with W = 1200 and seven points that is 405 / 14,
    // about 28.9.
    settings.fixedReserve = 480 + 70 + 35;
    settings.fixedBarShare = 30;
    settings.scrollReserve = 780;
    return settings;
}

TrendChartSettings TrendChartSettings::home()
{
    TrendChartSettings settings;
    settings.fixedReserve = 700;
    return settings;
}

namespace TrendChartGeometry {

namespace {

// Rounding slack when comparing values built from multiples of a step.
constexpr double kEpsilon = 1e-9;

double valueToY(const Axis &axis, const QRectF &plot, double value)
{
    // Linear: axis.bottom lands on plot.bottom() and axis.top on plot.top(); in layout() the axis
    // comes from valueAxis(), which leaves top above bottom, so the divisor is not zero.
    return plot.bottom() - (value - axis.bottom) / (axis.top - axis.bottom) * plot.height();
}

double widest(const QStringList &texts, const std::function<double(const QString &)> &width)
{
    double most = 0;
    for (const QString &text : texts) {
        // Empty texts are skipped and a missing measure counts as 0 wide, so a list with no labels
        // gives 0.
        if (!text.isEmpty())
            most = std::max(most, width ? width(text) : 0.0);
    }
    return most;
}

} // namespace

bool scrolls(const TrendChartSettings &settings, qsizetype points)
{
    return points > settings.maxFixedPoints;
}

double sideGap(const TrendChartSettings &settings, double windowWidth, qsizetype points, bool scrolling)
{
    if (points <= 0)
        return 0;
    const double n = double(points);
    const double gap = scrolling ? (windowWidth - settings.scrollReserve) / (2 * n)
                                 : (windowWidth - settings.fixedReserve - settings.fixedBarShare * n) / (2 * n);
    return std::max(0.0, gap);
}

Axis valueAxis(const QList<double> &values, double step)
{
    Axis axis;
    // A step that is zero, negative, infinite or NaN falls back to 1000.
    axis.step = step > 0 && std::isfinite(step) ? step : 1000;
    if (values.isEmpty()) {
        axis.top = axis.step;
        return axis;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    axis.bottom = std::min(0.0, *low);
    axis.top = *high;
    if (!(axis.top - axis.bottom > 0))
        axis.top = axis.bottom + axis.step;
    return axis;
}

QList<double> gridValues(const Axis &axis, int maxLines)
{
    QList<double> values;
    // The epsilon keeps a bound that lies a hair off a multiple, such as 2.9999999999 steps, from
    // losing that multiple.
    const double first = std::ceil(axis.bottom / axis.step - kEpsilon);
    const double last = std::floor(axis.top / axis.step + kEpsilon);
    if (!(last >= first))
        return values;
    const double count = last - first + 1;
    // Example: bottom 0, top 2500, step 1000 gives multiples 0 to 2, three lines; with maxLines 2
    // every second one is kept, giving 0 and 2000.
    const double every = std::max(1.0, std::ceil(count / std::max(1, maxLines)));
    for (double multiple = first; multiple <= last; multiple += every)
        values.append(multiple * axis.step);
    return values;
}

QString incomeLabel(double value)
{
    return QString::number(std::llround(value));
}

QString bookingLabel(double value, double step)
{
    return QString::number(std::llround(value / step));
}

QStringList dayLabels(const QStringList &dates, qsizetype slots)
{
    QStringList labels;
    for (const QString &date : dates) {
        // Stops once `slots` dates have been read; the padding below fills any slots left over.
        if (labels.size() == slots)
            break;
        labels.append(date.size() >= 10 ? date.mid(5, 5) : QString());
    }
    while (labels.size() < slots)
        labels.append(QString());
    return labels;
}

QStringList figureTexts(const QStringList &dayLabels, const QStringList &income, const QList<qint64> &bookings)
{
    QStringList texts;
    for (qsizetype i = 0; i < income.size(); ++i) {
        QStringList parts;
        if (!dayLabels.value(i).isEmpty())
            parts.append(dayLabels.at(i));
        parts.append(QStringLiteral("收入 %1元").arg(income.at(i)));
        if (i < bookings.size())
            parts.append(QStringLiteral("订场数 %1个").arg(bookings.at(i)));
        texts.append(parts.join(QLatin1Char(' ')));
    }
    return texts;
}

Layout layout(const Input &input)
{
    Layout out;
    const double height = std::max(kMinHeight, input.height);
    const qsizetype n = input.income.size();
    if (n == 0) {
        out.size = QSizeF(std::max(0.0, input.viewWidth), height);
        return out;
    }
    out.blank = false;
    out.scrolling = scrolls(input.settings, n);

    // Only the bookings that have a slot take part.
    const qsizetype bookingCount = std::min(n, input.bookings.size());
    QList<double> values = input.income;
    for (qsizetype i = 0; i < bookingCount; ++i)
        values.append(input.bookings.at(i) * input.axisStep);
    out.axis = valueAxis(values, input.axisStep);

    const double textHeight = std::max(1.0, input.textHeight);
    // Half a text height of room is left above the plot, and below it room for the day labels with
    // kDayLabelSpace on both sides: height 240 and text 16 give a plot from 8 to 204.
    const double plotTop = std::ceil(textHeight / 2);
    const double plotBottom = height - (2 * kDayLabelSpace + textHeight);
    const double plotHeight = std::max(1.0, plotBottom - plotTop);

    // At least two lines are asked for; a 196-high plot allows int(196 / 4) = 49.
    const QList<double> lineValues = gridValues(out.axis, std::max(2, int(plotHeight / kMinGridSpacing)));
    QStringList incomeTexts;
    QStringList bookingTexts;
    for (double value : lineValues) {
        incomeTexts.append(incomeLabel(value));
        bookingTexts.append(bookingLabel(value, out.axis.step));
    }
    const double incomeColumn = widest(incomeTexts, input.textWidth) + kLabelGap;
    const double bookingColumn = widest(bookingTexts, input.textWidth) + kLabelGap;

    QStringList days = input.dayLabels.mid(0, n);
    while (days.size() < n)
        days.append(QString());
    const double dayWidth = widest(days, input.textWidth);

    if (out.scrolling) {
        out.barWidth = kScrollingBarWidth;
        const double gap = sideGap(input.settings, input.windowWidth, n, true);
        // A scrolling slot is wide enough for its bar with both gaps and for the widest day label,
        // and the chart's width grows with n.
        out.slotWidth = std::max(out.barWidth + 2 * gap, dayWidth + kDayLabelGap);
        out.size = QSizeF(incomeColumn + out.slotWidth * double(n) + bookingColumn, height);
    } else {
        out.size = QSizeF(std::max(0.0, input.viewWidth), height);
        out.slotWidth = std::max(0.0, out.size.width() - incomeColumn - bookingColumn) / double(n);
        // The side gaps are shares of the window per point: for fewer points
        // than a week they leave a bar anything from nothing (the finance
        // page) to a block a panel wide (the dashboard). Such a series is drawn
        // with a week's bars in the same room, so that the chart looks like
        // itself whatever the period.
        const qsizetype barPoints = std::max<qsizetype>(n, kReferencePoints);
        const double barSlot = out.slotWidth * double(n) / double(barPoints);
        const double bar = barSlot - 2 * sideGap(input.settings, input.windowWidth, barPoints, false);
        // Example, dashboard with three points: a 1000-wide view with 60 of label columns gives
        // slots of 313.3, or 134.3 when spread over seven; with W = 1400 each side gap is 50, so
        // the bars are 34.3 wide.
        out.barWidth = std::min(std::max(kMinBarWidth, bar), out.slotWidth);
    }
    out.sideGap = (out.slotWidth - out.barWidth) / 2;
    out.plot = QRectF(incomeColumn, plotTop, out.slotWidth * double(n), plotHeight);
    out.incomeLabelRight = out.plot.left() - kLabelGap;
    out.bookingLabelLeft = out.plot.right() + kLabelGap;

    // Every k-th line from the bottom is labelled: no more than
    // kMaxLabelledLines labels, each clear of the next.
    const qsizetype lineCount = lineValues.size();
    const double lineSpacing = lineCount > 1
        ? std::abs(valueToY(out.axis, out.plot, lineValues.at(0)) - valueToY(out.axis, out.plot, lineValues.at(1)))
        : 0;
    qsizetype labelEvery = std::max<qsizetype>(1, (lineCount + kMaxLabelledLines - 1) / kMaxLabelledLines);
    if (lineSpacing > 0)
        labelEvery = std::max(labelEvery, qsizetype(std::ceil((textHeight + kLabelLeading) / lineSpacing - kEpsilon)));
    for (qsizetype i = 0; i < lineCount; ++i) {
        GridLine line;
        line.y = valueToY(out.axis, out.plot, lineValues.at(i));
        line.incomeText = incomeTexts.at(i);
        line.bookingText = bookingTexts.at(i);
        line.labelled = i % labelEvery == 0;
        out.grid.append(line);
    }

    // The baseline is 0 unless every value is negative, in which case it is the axis top, so bars
    // grow from it upward or downward.
    const double baseline = std::clamp(0.0, out.axis.bottom, out.axis.top);
    const double baseY = valueToY(out.axis, out.plot, baseline);
    for (qsizetype i = 0; i < n; ++i) {
        const double left = out.plot.left() + out.slotWidth * double(i);
        const double centre = left + out.slotWidth / 2;
        const double value = input.income.at(i);
        const double valueY = valueToY(out.axis, out.plot, value);
        Bar bar;
        bar.rect = QRectF(QPointF(centre - out.barWidth / 2, std::min(baseY, valueY)),
            QPointF(centre + out.barWidth / 2, std::max(baseY, valueY)));
        // A fully rounded top, as round as the bar's width and height allow.
        if (value > baseline)
            bar.topRadius = std::min(out.barWidth / 2, bar.rect.height());
        out.bars.append(bar);
        // Only bookings with an income slot get a point, so the curve never runs past the bars.
        if (i < bookingCount)
            out.bookingPoints.append(
                QPointF(centre, valueToY(out.axis, out.plot, input.bookings.at(i) * input.axisStep)));
    }

    // bookingCurve() of a single point is a bare moveTo that paints nothing, so that point is also
    // drawn as a dot.
    if (out.bookingPoints.size() == 1)
        out.bookingDots = out.bookingPoints;

    // Day labels that would run into each other are thinned to every k-th.
    const double room = dayWidth + kDayLabelGap;
    const qsizetype every
        = out.slotWidth > 0 && room > out.slotWidth ? qsizetype(std::ceil(room / out.slotWidth)) : qsizetype(1);
    for (qsizetype i = 0; i < n; ++i) {
        const double centre = out.plot.left() + out.slotWidth * (double(i) + 0.5);
        // A label box is at least a slot wide and centred under its slot; a longer text gets a
        // wider box that reaches over its neighbours.
        const double width = std::max(out.slotWidth, input.textWidth ? input.textWidth(days.at(i)) : 0.0);
        DayLabel label;
        label.rect = QRectF(centre - width / 2, out.plot.bottom() + kDayLabelSpace, width, textHeight);
        label.text = i % every == 0 ? days.at(i) : QString();
        out.days.append(label);
    }
    return out;
}

QPainterPath bookingCurve(const QList<QPointF> &points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    const qsizetype n = points.size();
    if (n == 1)
        return path;
    // Monotone cubic interpolation (Fritsch and Carlson): the slope at each
    // point is zero where the line turns, so no stretch of the line overshoots its ends.
    QList<double> secants(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = points[i + 1].x() - points[i].x();
        secants[i] = dx != 0 ? (points[i + 1].y() - points[i].y()) / dx : 0;
    }
    QList<double> slopes(n);
    slopes[0] = secants[0];
    slopes[n - 1] = secants[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i)
        slopes[i] = secants[i - 1] * secants[i] <= 0 ? 0 : (secants[i - 1] + secants[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (secants[i] == 0) {
            slopes[i] = 0;
            slopes[i + 1] = 0;
            continue;
        }
        const double a = slopes[i] / secants[i];
        const double b = slopes[i + 1] / secants[i];
        const double length = a * a + b * b;
        // Slope pairs outside the circle of radius 3, measured in units of the secant, are scaled
        // back onto it, which keeps the segment monotone.
        if (length > 9) {
            const double scale = 3 / std::sqrt(length);
            slopes[i] = scale * a * secants[i];
            slopes[i + 1] = scale * b * secants[i];
        }
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF &from = points[i];
        const QPointF &to = points[i + 1];
        // Each segment is a cubic Hermite piece in Bézier form: the control points sit a third of
        // the way along x, moved by the slope times that third.
        const double third = (to.x() - from.x()) / 3;
        path.cubicTo(QPointF(from.x() + third, from.y() + slopes[i] * third),
            QPointF(to.x() - third, to.y() - slopes[i + 1] * third), to);
    }
    return path;
}

} // namespace TrendChartGeometry
