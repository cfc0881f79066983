#include "widget/clippers.h"
#include "widget/gesture_tool.h"
#include "widget/toggle_switch.h"

#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

// Counts the presses that reach it, to show the click area lets them through.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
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
};

void TestPaintedPieces::gestureTapsAndPresses()
{
    PressCounter child;
    child.resize(100, 40);
    int taps = 0;
    int presses = 0;
    QCOMPARE(GestureTool::wrap(
                 &child, [&] { ++taps; }, [&] { ++presses; }),
        &child);
    QCOMPARE(child.cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(&child, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(presses, 1);
    QCOMPARE(taps, 0);
    QTest::mouseRelease(&child, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(taps, 1);
    // The child saw the press as well.
    QCOMPARE(child.presses, 1);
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
    QTest::mouseRelease(&child, Qt::LeftButton, {}, QPoint(150, 10));
    QCOMPARE(taps, 0);
}

void TestPaintedPieces::gestureTakesClicksOnTransparentLabels()
{
    QWidget row;
    row.resize(300, 40);
    auto *label = new QLabel(QStringLiteral("去设置"), &row);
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
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 37, 37));
    QVERIFY(!clipper.shouldReclip());
}

void TestPaintedPieces::sliderClipperShape_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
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
    QSignalSpy asked(toggle, &QAbstractButton::clicked);

    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!toggle->isOn());

    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    QCOMPARE(asked.size(), 2);
    QVERIFY(!toggle->isOn());

    toggle->setOn(true);
    QVERIFY(toggle->isOn());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(toggle->isOn());
}

QTEST_MAIN(TestPaintedPieces)
#include "test_painted_pieces.moc"
