/*
 * Unit tests for small painted widgets and the helpers beside them: a gesture wrapper that turns
 * mouse input into tap and press callbacks, two clip-path shapes, a toggle switch that waits for
 * its owner, a captcha palette and a trend chart painted from a precomputed layout. Each slot
 * builds its own widget and checks it through events, paths or grabbed pixels. The data-driven
 * slots pair a `_data` table of rows with a slot that fetches one row at a time. The colour
 * helpers blend an ink over its card and measure the WCAG contrast ratio, so each ink's
 * readability is asserted on what actually shows.
 */
#include "pages/secondary/login/captcha_image.h"
#include "widget/clippers.h"
#include "widget/gesture_tool.h"
#include "widget/toggle_switch.h"
#include "widget/trend_chart.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of an opaque colour, as WCAG 2 defines it.
double luminance(const QColor &color)
{
    // Linearises one sRGB channel in 0..1: values up to 0.03928 are divided by 12.92, and higher
    // ones are gamma-expanded, e.g. 0.5 gives (0.555 / 1.055)^2.4 ≈ 0.214.
    const auto channel
        = [](double value) { return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    // The weights sum to 1, so white gives 1 and black gives 0; green counts most.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio is symmetric in its arguments and runs from 1 for equal colours to 21 for white
    // against black, which is (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `ink` as it shows over the opaque `ground`.
QColor over(const QColor &ink, const QColor &ground)
{
    // Blends each channel by the ink's alpha and drops the ground's alpha, so the result is
    // opaque. For example, black at alpha 0.54 over white gives 0 * 0.54 + 1 * 0.46 = 0.46 per
    // channel.
    const double a = ink.alphaF();
    return QColor::fromRgbF(float(ink.redF() * a + ground.redF() * (1 - a)),
        float(ink.greenF() * a + ground.greenF() * (1 - a)), float(ink.blueF() * a + ground.blueF() * (1 - a)));
}

// Counts the presses that reach it, to show the click area lets them through.
class PressCounter : public QWidget {
public:
    // Public so that the test can read how many presses the widget itself received.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepting the press stops it from propagating on to the parent widget.
        event->accept();
    }
};

} // namespace

class TestPaintedPieces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gestureTapsAndPresses();
    void gestureIgnoresReleaseOutside();
    void gestureTakesClicksOnTransparentLabels();
    void bottomClipperShape_data();
    void bottomClipperShape();
    void sliderClipperShape_data();
    void sliderClipperShape();
    void toggleSwitchMovesOnlyWhenTold();
    void oneDayTrendDrawsItsBookingMark();
    void captchaKeepsItsNamedPalette();
    void captchaInksReadOnTheirCard_data();
    void captchaInksReadOnTheirCard();
};

void TestPaintedPieces::gestureTapsAndPresses()
{
    PressCounter child;
    child.resize(100, 40);
    int taps = 0;
    int presses = 0;
    // wrap hands back the widget it was given. In these calls the first callback fires on a tap
    // and the second on a press, as the counts below show.
    QCOMPARE(GestureTool::wrap(
                 &child, [&] { ++taps; }, [&] { ++presses; }),
        &child);
    QCOMPARE(child.cursor().shape(), Qt::PointingHandCursor);
    // The press callback fires as soon as the button goes down, but the tap waits for the release.
    QTest::mousePress(&child, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(presses, 1);
    QCOMPARE(taps, 0);
    // A release 2 px from the press still counts as a tap.
    QTest::mouseRelease(&child, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(taps, 1);
    // The child saw the press as well.
    QCOMPARE(child.presses, 1);
    // A right-button click leaves the tap count unchanged.
    QTest::mouseClick(&child, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(taps, 1);
}

void TestPaintedPieces::gestureIgnoresReleaseOutside()
{
    QWidget child;
    child.resize(100, 40);
    int taps = 0;
    GestureTool::wrap(&child, [&] { ++taps; });
    QTest::mousePress(&child, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 150 lies outside the 100 px wide child, so this release ends the gesture without a tap.
    QTest::mouseRelease(&child, Qt::LeftButton, {}, QPoint(150, 10));
    QCOMPARE(taps, 0);
}

void TestPaintedPieces::gestureTakesClicksOnTransparentLabels()
{
    QWidget row;
    row.resize(300, 40);
    auto *label = new QLabel(QStringLiteral("去设置"), &row);
    // The label is made transparent to mouse events before wrapping, and wrap must clear that
    // attribute or the click would pass through to the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    int taps = 0;
    GestureTool::wrap(label, [&] { ++taps; });
    QVERIFY(!label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(taps, 1);
}

void TestPaintedPieces::bottomClipperShape_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // On a 37 × 37 box, the clip covers a band along the top and left edges, while the middle and
    // the far corner stay outside it.
    QTest::addRow("near the top-left corner") << QPointF(2, 2) << true;
    QTest::addRow("down the left edge") << QPointF(1, 30) << true;
    QTest::addRow("along the top edge") << QPointF(30, 1) << true;
    QTest::addRow("middle of the box") << QPointF(18, 18) << false;
    QTest::addRow("bottom-right corner") << QPointF(35, 35) << false;
}

void TestPaintedPieces::bottomClipperShape()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const BottomClipper clipper;
    const QPainterPath path = clipper.getClip(QSizeF(37, 37));
    QCOMPARE(path.contains(point), inside);
    // The bounding rect still spans the whole size, even though the middle is excluded.
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 37, 37));
    // shouldReclip is false for this clipper.
    QVERIFY(!clipper.shouldReclip());
}

void TestPaintedPieces::sliderClipperShape_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // On a 40 × 3 bar, both top corners are cut away, while the bottom-left corner and the middle
    // stay inside.
    QTest::addRow("middle of the bar") << QPointF(20, 1.5) << true;
    QTest::addRow("bottom-left corner") << QPointF(0.2, 2.9) << true;
    QTest::addRow("top-left corner is cut") << QPointF(0.5, 0.2) << false;
    QTest::addRow("top-right corner is cut") << QPointF(39.5, 0.2) << false;
}

void TestPaintedPieces::sliderClipperShape()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    const QPainterPath path = SliderClipper().getClip(QSizeF(40, 3));
    QCOMPARE(path.contains(point), inside);
}

// A click or Space asks for the change; the switch stays until its owner
// says the change was accepted.
void TestPaintedPieces::toggleSwitchMovesOnlyWhenTold()
{
    QWidget window;
    auto *toggle = new ToggleSwitch(false, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The clicked signal counts each request to change; isOn shows whether the switch actually
    // changed.
    QSignalSpy asked(toggle, &QAbstractButton::clicked);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!toggle->isOn());

    // The switch needs keyboard focus for the Space key to reach it.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    QCOMPARE(asked.size(), 2);
    QVERIFY(!toggle->isOn());

    // setOn stands for the owner accepting the change, and a later click leaves it on until the
    // owner says otherwise.
    toggle->setOn(true);
    QVERIFY(toggle->isOn());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isOn());
}

void TestPaintedPieces::captchaKeepsItsNamedPalette()
{
    QStringList names;
    for (const CaptchaImage::Ink &ink : CaptchaImage::inks())
        names.append(ink.name);
    // Pins both the names and their order; the data table below uses these names as row tags.
    QCOMPARE(names, QStringList({"black at 54 %", "grey", "blue-grey", "red accent", "teal", "amber", "brown"}));
    QCOMPARE(CaptchaImage::kBackground, QColor(0xBE, 0xE0, 0xF3));
}

void TestPaintedPieces::captchaInksReadOnTheirCard_data()
{
    QTest::addColumn<QColor>("ink");
    // Adds one row per ink, tagged with the ink's name, so a failure names the ink that failed.
    for (const CaptchaImage::Ink &ink : CaptchaImage::inks())
        QTest::addRow("%s", qPrintable(ink.name)) << ink.color;
}

void TestPaintedPieces::captchaInksReadOnTheirCard()
{
    QFETCH(QColor, ink);
    // The ink is first blended over the card because it may be translucent; the failure message
    // prints the ratio to two decimals.
    const double ratio = contrast(over(ink, CaptchaImage::kBackground), CaptchaImage::kBackground);
    QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("contrast %1:1").arg(ratio, 0, 'f', 2)));
}

// A trend of one day: its income bar and, in the line's colour, the mark of
// its bookings where the line would pass.
void TestPaintedPieces::oneDayTrendDrawsItsBookingMark()
{
    // The layout is computed apart from any widget; with one day of data it holds one bar and one
    // booking dot.
    TrendChartGeometry::Input input;
    input.settings = TrendChartSettings::home();
    input.windowWidth = 1366;
    input.viewWidth = 600;
    input.income = {300};
    input.bookings = {2};
    input.dayLabels = {QStringLiteral("03-15")};
    input.axisStep = 100;
    const QFontMetricsF metrics(TrendChart::labelFont());
    // Text is measured with the chart's own label font, so the layout agrees with what the chart
    // paints.
    input.textWidth = [metrics](const QString &text) { return metrics.horizontalAdvance(text); };
    input.textHeight = metrics.height();
    TrendChartGeometry::Layout layout = TrendChartGeometry::layout(input);
    QCOMPARE(layout.bookingDots.size(), 1);
    // The dot's position comes from the layout and is rounded to a whole pixel for sampling.
    const QPoint dot = layout.bookingDots.first().toPoint();
    TrendChart chart;
    // The sizes are rounded up so the widget is never smaller than the layout.
    chart.resize(int(std::ceil(layout.size.width())), int(std::ceil(layout.size.height())));
    chart.setChartLayout(std::move(layout));
    // grab renders the widget into a pixmap even when it is not shown, so the pixels can be read
    // back.
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.pixelColor(dot), TrendChart::kLineColor);
    // Beside it lies the bar, in its own colour.
    QCOMPARE(image.pixelColor(dot + QPoint(0, 12)), TrendChart::kBarColor);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestPaintedPieces)
#include "test_painted_pieces.moc"
