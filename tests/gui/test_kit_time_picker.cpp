/*
 * Tests the time picker card that opens under an anchor widget: the hour and minute rows it
 * offers, the time it preselects, where it sits, and how confirm, cancel, Esc, a click beside it
 * and the keyboard report a choice or drop it. Each test gets a fresh, exposed 1366×768 window
 * holding a 240×30 anchor at (100, 100). open() sends every reported time into m_picked, so a test
 * can compare exactly what was reported.
 */
#include "core/test_env.h"
#include "widget/common_button.h"
#include "widget/kit_flyout.h"
#include "widget/time_picker.h"

#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <memory>

class TestKitTimePicker : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before the application object exists, so the isolation covers the
    // whole run.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        m_anchor = new QWidget(m_window.get());
        m_anchor->setGeometry(100, 100, 240, 30);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Emptied per test so picks from an earlier test never show up in a later comparison.
        m_picked.clear();
    }
    // Resetting the window also deletes the anchor, which is its child.
    void cleanup() { m_window.reset(); }

    void offersTheGivenMinutes_data();
    void offersTheGivenMinutes();
    void confirmWritesTheTimeCancelNothing();
    void keyboardPicksToo();

private:
    TimePickerCard *open(TimePickerCard::Params params)
    {
        // Replaces whatever onPicked the caller set, so every card opened here records into
        // m_picked.
        params.onPicked = [this](const QString &time) { m_picked.append(time); };
        return showTimePicker(m_anchor, std::move(params));
    }

    std::unique_ptr<QWidget> m_window;
    QWidget *m_anchor = nullptr;
    QStringList m_picked;
};

void TestKitTimePicker::offersTheGivenMinutes_data()
{
    QTest::addColumn<QList<int>>("minutes");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QStringList>("minuteLabels");
    QTest::addColumn<QString>("opensAt");
    QTest::addRow("half hours, at midnight") << QList<int> {0, 30} << 0 << 0 << QStringList {"00", "30"} << "00:00";
    QTest::addRow("quarters, at a given time")
        << QList<int> {0, 15, 30, 45} << 9 << 45 << QStringList {"00", "15", "30", "45"} << "09:45";
    // A minute that is not offered opens on the first one.
    QTest::addRow("minute not offered") << QList<int> {0, 30} << 23 << 10 << QStringList {"00", "30"} << "23:00";
}

void TestKitTimePicker::offersTheGivenMinutes()
{
    QFETCH(QList<int>, minutes);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QStringList, minuteLabels);
    QFETCH(QString, opensAt);
    TimePickerCard *card = open({minutes, hour, minute});
    // The hour list is 24 rows, "00" to "23", whatever minutes are given.
    QCOMPARE(card->hours()->count(), 24);
    QCOMPARE(card->hours()->item(0)->text(), QStringLiteral("00"));
    QCOMPARE(card->hours()->item(23)->text(), QStringLiteral("23"));
    QStringList labels;
    for (int row = 0; row < card->minutes()->count(); ++row)
        labels.append(card->minutes()->item(row)->text());
    QCOMPARE(labels, minuteLabels);
    QCOMPARE(card->chosenTime(), opensAt);
    // As wide as what opened it, under it.
    QCOMPARE(card->width(), 240);
    // The anchor's bottom edge is 100 + 30 = 130 in window coordinates, so a top at or below 130
    // puts the card under it.
    QVERIFY(card->mapTo(m_window.get(), QPoint(0, 0)).y() >= 130);
}

void TestKitTimePicker::confirmWritesTheTimeCancelNothing()
{
    // A QPointer becomes null once the card is deleted, which is what the QTRY_VERIFY(!card)
    // checks wait for.
    QPointer<TimePickerCard> card = open({});
    card->hours()->setCurrentRow(8);
    // With the default minutes, hour row 8 reads "08" and minute row 1 reads "30", so confirm
    // reports "08:30".
    card->minutes()->setCurrentRow(1);
    QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
    QCOMPARE(m_picked, QStringList {"08:30"});
    QTRY_VERIFY(!card);

    card = open({});
    card->hours()->setCurrentRow(20);
    QTest::mouseClick(card->findChild<CommonButton *>("timePickerCancel"), Qt::LeftButton);
    QTRY_VERIFY(!card);
    // Esc and a click beside the card close it as "取消" does.
    card = open({});
    QTest::keyClick(KitFlyout::current(m_window.get()), Qt::Key_Escape);
    QTRY_VERIFY(!card);
    card = open({});
    QTest::mouseClick(KitFlyout::current(m_window.get()), Qt::LeftButton, {}, QPoint(1000, 600));
    QTRY_VERIFY(!card);
    // Only the confirmed time was reported; cancel, Esc and the click beside the card added
    // nothing.
    QCOMPARE(m_picked, QStringList {"08:30"});
}

void TestKitTimePicker::keyboardPicksToo()
{
    TimePickerCard *card = open({});
    QTRY_VERIFY(card->hours()->hasFocus());
    // The card opens at 00:00, so two Downs move the hours to "02".
    QTest::keyClick(card->hours(), Qt::Key_Down);
    QTest::keyClick(card->hours(), Qt::Key_Down);
    QTest::keyClick(card->hours(), Qt::Key_Tab);
    QTRY_VERIFY(card->minutes()->hasFocus());
    QTest::keyClick(card->minutes(), Qt::Key_Down);
    // Past the last minute nothing moves.
    QTest::keyClick(card->minutes(), Qt::Key_Down);
    // Return on the minutes confirms, as the button does: "02" and "30" give "02:30".
    QTest::keyClick(card->minutes(), Qt::Key_Return);
    QCOMPARE(m_picked, QStringList {"02:30"});
}

QTEST_MAIN(TestKitTimePicker)
#include "test_kit_time_picker.moc"
