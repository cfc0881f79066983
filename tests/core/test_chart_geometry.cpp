#include "common/doughnut_geometry.h"
#include "common/trend_chart_geometry.h"

#include <QTest>

#include <cmath>

// Where the trend chart and the doughnut put their parts. Texts are measured
// as 6 px a character, 16 px high, so that no font is needed.
namespace {

using namespace TrendChartGeometry;

constexpr double kCharWidth = 6;

double measure(const QString &text)
{
    return kCharWidth * double(text.size());
}

Input chartInput(const TrendChartSettings &settings, QList<double> income, QList<double> bookings = {},
    double step = 1000, double windowWidth = 1366, double viewWidth = 770)
{
    Input input;
    input.settings = settings;
    input.windowWidth = windowWidth;
    input.viewWidth = viewWidth;
    input.income = std::move(income);
    input.bookings = std::move(bookings);
    for (qsizetype i = 0; i < input.income.size(); ++i)
        input.dayLabels.append(QStringLiteral("03-%1").arg(i % 31 + 1, 2, 10, QLatin1Char('0')));
    input.axisStep = step;
    input.textWidth = measure;
    input.textHeight = 16;
    return input;
}

QList<double> points(int n, double value = 100)
{
    return QList<double>(n, value);
}

bool finite(const QRectF &rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

} // namespace

Q_DECLARE_METATYPE(TrendChartSettings)

class TestChartGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sideGaps_data()
    {
        QTest::addColumn<TrendChartSettings>("settings");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<double>("gap");
        QTest::addRow("finance, 7 points") << TrendChartSettings::finance() << 7 << false << (1366 - 585 - 210) / 14.0;
        QTest::addRow("dashboard, 7 points") << TrendChartSettings::home() << 7 << false << (1366 - 700) / 14.0;
        QTest::addRow("finance, 15 points")
            << TrendChartSettings::finance() << 15 << false << (1366 - 585 - 450) / 30.0;
        QTest::addRow("finance scrolling, 16 points")
            << TrendChartSettings::finance() << 16 << true << (1366 - 780) / 32.0;
        QTest::addRow("finance, 27 points across: never below nothing")
            << TrendChartSettings::finance() << 27 << false << 0.0;
        QTest::addRow("no points") << TrendChartSettings::home() << 0 << false << 0.0;
    }
    void sideGaps()
    {
        QFETCH(TrendChartSettings, settings);
        QFETCH(int, points);
        QFETCH(bool, scrolling);
        QFETCH(double, gap);
        QCOMPARE(sideGap(settings, 1366, points, scrolling), gap);
    }

    // Up to 15 points the finance chart fills its panel; from 16 it scrolls
    // with 21.72 px bars. The dashboard's never scrolls.
    void layoutForms_data()
    {
        QTest::addColumn<TrendChartSettings>("settings");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("scrolling");
        QTest::addRow("finance, 15") << TrendChartSettings::finance() << 15 << false;
        QTest::addRow("finance, 16") << TrendChartSettings::finance() << 16 << true;
        QTest::addRow("finance, 31") << TrendChartSettings::finance() << 31 << true;
        QTest::addRow("dashboard, 16") << TrendChartSettings::home() << 16 << false;
        QTest::addRow("dashboard, 31") << TrendChartSettings::home() << 31 << false;
    }
    void layoutForms()
    {
        QFETCH(TrendChartSettings, settings);
        QFETCH(int, points);
        QFETCH(bool, scrolling);
        const Layout chart = layout(chartInput(settings, ::points(points)));
        QCOMPARE(chart.scrolling, scrolling);
        QCOMPARE(chart.bars.size(), points);
        if (scrolling) {
            QCOMPARE(chart.barWidth, kScrollingBarWidth);
            for (const Bar &bar : chart.bars)
                QCOMPARE(bar.rect.width(), kScrollingBarWidth);
            // As wide as its slots and labels, whatever the panel.
            QVERIFY(chart.size.width() > 770);
        } else {
            QCOMPARE(chart.size.width(), 770.0);
            QCOMPARE(chart.plot.right() <= 770, true);
        }
        // Bars stand in the middle of their slots, side by side, none overlapping.
        for (qsizetype i = 0; i < chart.bars.size(); ++i) {
            const QRectF &bar = chart.bars[i].rect;
            QCOMPARE(bar.center().x(), chart.plot.left() + chart.slotWidth * (i + 0.5));
            if (i > 0)
                QVERIFY(bar.left() >= chart.bars[i - 1].rect.right() - 1e-9);
        }
    }

    void scrollingWidthTakesTheGaps()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), points(31), {}, 20));
        const double gap = (1366 - 780) / 62.0;
        QCOMPARE(chart.slotWidth, kScrollingBarWidth + 2 * gap);
        QCOMPARE(chart.sideGap, gap);
        // Labels "0" to "100" on the left (3 characters), "0" to "5" on the right.
        QCOMPARE(chart.plot.left(), 3 * kCharWidth + kLabelGap);
        QCOMPARE(chart.size.width(), 3 * kCharWidth + kLabelGap + 31 * chart.slotWidth + kCharWidth + kLabelGap);
    }

    // A year of days: the slots widen for their labels rather than letting
    // them run into each other.
    void scrollingSlotsMakeRoomForTheirLabels()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), points(366)));
        QCOMPARE(chart.slotWidth, 5 * kCharWidth + kDayLabelGap);
        QCOMPARE(chart.barWidth, kScrollingBarWidth);
        for (const DayLabel &day : chart.days)
            QVERIFY(!day.text.isEmpty());
    }

    // The bar takes what its side gaps leave of the slot.
    void barsAcrossThePanel()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), points(7)));
        QCOMPARE(chart.sideGap, (1366 - 585 - 210) / 14.0);
        QCOMPARE(chart.barWidth, chart.slotWidth - 2 * chart.sideGap);
        QCOMPARE(chart.slotWidth, (770 - chart.plot.left() - (770 - chart.plot.right())) / 7);
    }

    // A series shorter than a week is drawn with a week's bars in the same
    // room, on both panels: the side gaps of a few points say nothing of
    // the bar (across the dashboard they leave a single day 165 px, on the
    // finance page next to nothing). In a panel too narrow for a week's
    // bars, the least width.
    void aShortSeriesTakesAWeeksBars_data()
    {
        QTest::addColumn<TrendChartSettings>("settings");
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("asWide");
        // The panels' widths in a window 1366 wide.
        for (int days : {1, 2, 3, 6}) {
            QTest::addRow("finance, %d day(s)", days) << TrendChartSettings::finance() << 770.0 << days << true;
            QTest::addRow("dashboard, %d day(s)", days) << TrendChartSettings::home() << 860.0 << days << true;
        }
        QTest::addRow("dashboard, one day in a narrow panel") << TrendChartSettings::home() << 300.0 << 1 << false;
    }
    void aShortSeriesTakesAWeeksBars()
    {
        QFETCH(TrendChartSettings, settings);
        QFETCH(double, viewWidth);
        QFETCH(int, days);
        QFETCH(bool, asWide);
        const Layout week = layout(chartInput(settings, points(7), {}, 1000, 1366, viewWidth));
        const Layout shorter = layout(chartInput(settings, points(days), {}, 1000, 1366, viewWidth));
        if (asWide) {
            QVERIFY2(week.barWidth > kMinBarWidth, qPrintable(QString::number(week.barWidth)));
            QCOMPARE(shorter.barWidth, week.barWidth);
        } else {
            QCOMPARE(shorter.barWidth, kMinBarWidth);
        }
        for (qsizetype i = 0; i < shorter.bars.size(); ++i) {
            QCOMPARE(shorter.bars.at(i).rect.width(), shorter.barWidth);
            QCOMPARE(shorter.bars.at(i).rect.center().x(), shorter.plot.left() + shorter.slotWidth * (i + 0.5));
        }
        QCOMPARE(shorter.sideGap, (shorter.slotWidth - shorter.barWidth) / 2);
    }

    // Round tops, square bottoms, standing on the zero line.
    void barsHaveRoundTops()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::home(), {4800, 2, 0}, {}, 1000));
        const Bar &tall = chart.bars[0];
        QCOMPARE(tall.topRadius, chart.barWidth / 2);
        QCOMPARE(tall.rect.bottom(), chart.plot.bottom());
        QCOMPARE(tall.rect.top(), chart.plot.top());
        // Lower than half its width: as round as its height allows.
        const Bar &low = chart.bars[1];
        QVERIFY(low.rect.height() < chart.barWidth / 2);
        QCOMPARE(low.topRadius, low.rect.height());
        QCOMPARE(chart.bars[2].rect.height(), 0.0);
        QCOMPARE(chart.bars[2].topRadius, 0.0);
    }

    // Largest income 4,800 and a day of 3 bookings, step 1000: the booking
    // line passes through 3000 that day, and the line at 3000 reads 3000 on
    // the left and 3 on the right.
    void bookingsOnTheIncomeScale()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), {1200, 4800, 300}, {1, 3, 0}, 1000));
        QCOMPARE(chart.axis.bottom, 0.0);
        QCOMPARE(chart.axis.top, 4800.0);
        QStringList left;
        QStringList right;
        double lineAt3000 = -1;
        for (const GridLine &line : chart.grid) {
            left.append(line.incomeText);
            right.append(line.bookingText);
            if (line.incomeText == QLatin1String("3000"))
                lineAt3000 = line.y;
        }
        QCOMPARE(left, (QStringList {"0", "1000", "2000", "3000", "4000"}));
        QCOMPARE(right, (QStringList {"0", "1", "2", "3", "4"}));
        QCOMPARE(chart.bookingPoints.size(), 3);
        QCOMPARE(chart.bookingPoints[1].y(), lineAt3000);
        QCOMPARE(chart.bookingPoints[1].x(), chart.bars[1].rect.center().x());
        QCOMPARE(chart.bookingPoints[2].y(), chart.plot.bottom());
    }

    // No income and no bookings: a span of nought is drawn as one step, with
    // every coordinate a number.
    void zeroSpanIsOneStep()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), points(7, 0), points(7, 0), 1000));
        QCOMPARE(chart.axis.bottom, 0.0);
        QCOMPARE(chart.axis.top, 1000.0);
        QCOMPARE(chart.grid.size(), 2);
        QCOMPARE(chart.grid[0].y, chart.plot.bottom());
        QCOMPARE(chart.grid[1].y, chart.plot.top());
        QCOMPARE(chart.grid[1].bookingText, QStringLiteral("1"));
        for (const Bar &bar : chart.bars) {
            QVERIFY(finite(bar.rect));
            QCOMPARE(bar.rect.height(), 0.0);
        }
        for (const QPointF &point : chart.bookingPoints)
            QCOMPARE(point.y(), chart.plot.bottom());
    }

    void negativeIncomeLowersTheAxis()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::home(), {-300, 700}, {}, 200));
        QCOMPARE(chart.axis.bottom, -300.0);
        QCOMPARE(chart.grid.first().incomeText, QStringLiteral("-200"));
        // The loss hangs under the zero line, square at its end.
        const Bar &loss = chart.bars[0];
        QCOMPARE(loss.topRadius, 0.0);
        QCOMPARE(loss.rect.bottom(), chart.plot.bottom());
        QVERIFY(loss.rect.top() > chart.plot.top());
    }

    void blankWithoutIncome()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), {}, {1, 2, 3}));
        QVERIFY(chart.blank);
        QVERIFY(chart.bars.isEmpty());
        QVERIFY(chart.grid.isEmpty());
        QVERIFY(chart.days.isEmpty());
    }

    // Many bookings on a small step would ask for a line every few pixels:
    // lines are kept apart and their labels do not overlap.
    void gridLinesKeepApart()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), {5, 5}, {400, 1000}, 2));
        QVERIFY(chart.grid.size() > 2);
        for (qsizetype i = 1; i < chart.grid.size(); ++i)
            QVERIFY(chart.grid[i - 1].y - chart.grid[i].y >= kMinGridSpacing - 1e-9);
        double lastLabel = std::numeric_limits<double>::infinity();
        for (const GridLine &line : chart.grid) {
            if (!line.labelled)
                continue;
            QVERIFY(lastLabel - line.y >= 16);
            lastLabel = line.y;
        }
    }

    // One day: the line has nothing to run to, so its one point is a dot; from
    // two days on the line runs through every point.
    void aSingleDayStillShowsItsBookings()
    {
        const Layout one = layout(chartInput(TrendChartSettings::home(), {300}, {2}, 100));
        QCOMPARE(one.bookingPoints.size(), 1);
        QCOMPARE(one.bookingDots, one.bookingPoints);
        QCOMPARE(one.bookingDots.first().x(), one.bars.first().rect.center().x());
        QCOMPARE(one.bookingDots.first().y(), one.grid.at(2).y);
        const Layout two = layout(chartInput(TrendChartSettings::home(), {300, 100}, {2, 1}, 100));
        QCOMPARE(two.bookingPoints.size(), 2);
        QVERIFY(two.bookingDots.isEmpty());
    }

    void valueLabelsStayFewAndApart_data()
    {
        QTest::addColumn<QList<double>>("income");
        QTest::addColumn<QList<double>>("bookings");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("lines");
        // 40,000 yuan at most and 24 bookings on a day: 240,000 on the axis.
        QTest::addRow("24 bookings over a 10,000 step")
            << QList<double> {40000, 12000} << QList<double> {24, 3} << 10000.0 << 25;
        QTest::addRow("9 bookings over a 2 step") << QList<double> {5, 5} << QList<double> {9, 1} << 2.0 << 10;
        QTest::addRow("income alone, 5 lines") << QList<double> {4800, 1200} << QList<double> {} << 1000.0 << 5;
        QTest::addRow("400 bookings over a 2 step, lines thinned too")
            << QList<double> {5, 5} << QList<double> {400, 1000} << 2.0 << -1;
    }

    // However many lines the step gives, at most eight carry their values,
    // every k-th from the bottom, clear of each other; the axis and the lines
    // stay where the step puts them.
    void valueLabelsStayFewAndApart()
    {
        QFETCH(QList<double>, income);
        QFETCH(QList<double>, bookings);
        QFETCH(double, step);
        QFETCH(int, lines);
        const Layout chart = layout(chartInput(TrendChartSettings::finance(), income, bookings, step));
        if (lines >= 0) {
            QCOMPARE(chart.grid.size(), qsizetype(lines));
            for (qsizetype i = 0; i < chart.grid.size(); ++i)
                QCOMPARE(chart.grid.at(i).incomeText, QString::number(qint64(step) * i));
        }
        QList<qsizetype> labelled;
        for (qsizetype i = 0; i < chart.grid.size(); ++i) {
            if (chart.grid.at(i).labelled)
                labelled.append(i);
        }
        QVERIFY(!labelled.isEmpty());
        QCOMPARE(labelled.first(), 0);
        QVERIFY2(labelled.size() <= kMaxLabelledLines, qPrintable(QString::number(labelled.size())));
        for (qsizetype i = 1; i < labelled.size(); ++i) {
            QCOMPARE(labelled.at(i) - labelled.at(i - 1), labelled.at(1) - labelled.at(0));
            QVERIFY(chart.grid.at(labelled.at(i - 1)).y - chart.grid.at(labelled.at(i)).y >= 16 + kLabelLeading - 1e-9);
        }
        if (chart.grid.size() <= kMaxLabelledLines && chart.grid.size() > 1
            && chart.grid.at(0).y - chart.grid.at(1).y >= 16 + kLabelLeading)
            QCOMPARE(labelled.size(), chart.grid.size());
    }

    // Across a narrow panel, day labels that would touch are thinned.
    void dayLabelsDoNotRunIntoEachOther()
    {
        const Layout chart = layout(chartInput(TrendChartSettings::home(), points(31), {}, 1000, 1366, 600));
        double lastRight = -std::numeric_limits<double>::infinity();
        int shown = 0;
        for (const DayLabel &day : chart.days) {
            if (day.text.isEmpty())
                continue;
            const double width = kCharWidth * day.text.size();
            const double left = day.rect.center().x() - width / 2;
            QVERIFY(left >= lastRight);
            lastRight = left + width;
            ++shown;
        }
        QVERIFY(shown > 1 && shown < 31);
        QCOMPARE(chart.days.first().text, QStringLiteral("03-01"));
    }

    void dayLabelsFromTheBookingSeries_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("labels");
        QTest::addRow("dates") << QStringList {"2024-03-15", "2024-03-16"} << QStringList {"03-15", "03-16", ""};
        QTest::addRow("a date with its time") << QStringList {"2024-03-05 00:00:00"} << QStringList {"03-05", "", ""};
        QTest::addRow("a date under ten characters")
            << QStringList {"2024-3-5", "2024-03-06"} << QStringList {"", "03-06", ""};
        QTest::addRow("no date") << QStringList {"", ""} << QStringList {"", "", ""};
        QTest::addRow("more bookings than slots") << QStringList {"2024-03-01", "2024-03-02", "2024-03-03",
            "2024-03-04"} << QStringList {"03-01", "03-02", "03-03"};
    }
    void dayLabelsFromTheBookingSeries()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, labels);
        QCOMPARE(dayLabels(dates, 3), labels);
    }

    // The booking line is smooth but never swings past the points it joins,
    // so that it stays inside the plot.
    void bookingCurveStaysBetweenItsPoints()
    {
        const QList<QPointF> zigzag {{0, 200}, {40, 10}, {80, 200}, {120, 200}, {160, 10}, {200, 150}};
        const QPainterPath path = bookingCurve(zigzag);
        const QRectF bounds = path.boundingRect();
        QVERIFY2(bounds.top() >= 10 - 1e-6, qPrintable(QString::number(bounds.top())));
        QVERIFY2(bounds.bottom() <= 200 + 1e-6, qPrintable(QString::number(bounds.bottom())));
        for (const QPointF &point : zigzag) {
            bool passes = false;
            for (int i = 0; i < path.elementCount(); ++i)
                passes = passes || QPointF(path.elementAt(i)) == point;
            QVERIFY(passes);
        }
        // Flat between the two equal days at 80 and 120: both control points
        // of that stretch lie on their line.
        QCOMPARE(path.elementAt(7).y, 200.0);
        QCOMPARE(path.elementAt(8).y, 200.0);
        QVERIFY(bookingCurve({}).isEmpty());
        QCOMPARE(bookingCurve({{5, 5}}).elementCount(), 1);
    }

    // The parts follow one another clockwise from three o'clock, each its
    // weight's share of the ring.
    void doughnutParts()
    {
        const QList<DoughnutSlice> slices {{1, Qt::red, "a"}, {1, Qt::green, "b"}, {2, Qt::blue, "c"}};
        const DoughnutGeometry::Layout ring = DoughnutGeometry::layout(slices, QSizeF(260, 180), measure, 16);
        QCOMPARE(ring.ring, QRectF(65, 25, 130, 130));
        QCOMPARE(ring.innerRadius, 35.0);
        QCOMPARE(ring.segments.size(), 3);
        QCOMPARE(ring.segments[0].startAngle, 0.0);
        QCOMPARE(ring.segments[0].sweep, 90.0);
        QCOMPARE(ring.segments[1].startAngle, 90.0);
        QCOMPARE(ring.segments[2].startAngle, 180.0);
        QCOMPARE(ring.segments[2].sweep, 180.0);
        // The first part lies under three o'clock, clockwise: its leader
        // leaves the ring at the lower right.
        const QPointF from = ring.segments[0].leader.first();
        const QPointF centre = ring.ring.center();
        QCOMPARE(QLineF(centre, from).length(), 65.0);
        QVERIFY(from.x() > centre.x() && from.y() > centre.y());
        QVERIFY(ring.segments[0].labelOnRight);
        QVERIFY(!ring.segments[1].labelOnRight);
        QCOMPARE(ring.segments[0].color, QColor(Qt::red));
    }

    void doughnutWeights_data()
    {
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<QList<double>>("sweeps");
        QTest::addRow("every weight nought: no ring") << QList<double> {0, 0, 0, 0} << QList<double> {};
        QTest::addRow("weights summing below nought") << QList<double> {-5, 2} << QList<double> {};
        QTest::addRow("a negative weight takes no room") << QList<double> {-1, 3} << QList<double> {360};
        QTest::addRow("only negative weights") << QList<double> {-1, -2} << QList<double> {};
        QTest::addRow("a part of no weight takes no room") << QList<double> {3, 0, 1} << QList<double> {270, 90};
        QTest::addRow("not a number") << QList<double> {std::numeric_limits<double>::quiet_NaN(), 1}
                                      << QList<double> {360};
    }
    void doughnutWeights()
    {
        QFETCH(QList<double>, weights);
        QFETCH(QList<double>, sweeps);
        QList<DoughnutSlice> slices;
        for (double weight : weights)
            slices.append({weight, Qt::black, QStringLiteral("x")});
        const DoughnutGeometry::Layout ring = DoughnutGeometry::layout(slices, QSizeF(260, 180), measure, 16);
        QList<double> got;
        for (const DoughnutGeometry::Segment &segment : ring.segments) {
            got.append(segment.sweep);
            QVERIFY(std::isfinite(segment.startAngle));
        }
        QCOMPARE(got, sweeps);
    }

    // Many thin parts: their labels on one side are moved apart and stay in
    // the area; an empty label has no leader.
    void doughnutLabelsKeepApart()
    {
        QList<DoughnutSlice> slices {{100, Qt::black, QStringLiteral("big")}};
        for (int i = 0; i < 6; ++i)
            slices.append({1, Qt::black, QStringLiteral("%1").arg(i)});
        slices.append({1, Qt::black, QString()});
        const QSizeF area(260, 180);
        const DoughnutGeometry::Layout ring = DoughnutGeometry::layout(slices, area, measure, 16);
        QList<QRectF> right;
        QList<QRectF> left;
        for (const DoughnutGeometry::Segment &segment : ring.segments) {
            if (segment.label.isEmpty()) {
                QVERIFY(segment.leader.isEmpty());
                continue;
            }
            QVERIFY(QRectF(QPointF(0, 0), area).contains(segment.labelRect));
            QCOMPARE(segment.leader.size(), 3);
            QCOMPARE(segment.leader.last().y(), segment.labelRect.center().y());
            (segment.labelOnRight ? right : left).append(segment.labelRect);
        }
        for (const QList<QRectF> &side : {right, left}) {
            for (qsizetype i = 0; i < side.size(); ++i)
                for (qsizetype j = i + 1; j < side.size(); ++j)
                    QVERIFY(!side[i].intersects(side[j]));
        }
    }
};

QTEST_APPLESS_MAIN(TestChartGeometry)
#include "test_chart_geometry.moc"
