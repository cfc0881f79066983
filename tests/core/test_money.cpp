/*
 * Data-driven Qt tests that pin down Money: parse turns text into a whole count of cents or
 * nothing, fromJson accepts JSON numbers and strings only, toString rounds to a chosen number of
 * decimals, and sums stay exact. Each _data slot builds a table whose rows Qt's test runner feeds
 * one at a time to the slot of the same name without the suffix, which reads the columns back with
 * QFETCH.
 */
#include "common/json.h"
#include "common/money.h"

#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesToTheCent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("cents");
        QTest::addRow("whole") << "12" << true << qint64(1200);
        QTest::addRow("one decimal") << "12.5" << true << qint64(1250);
        // 0.07 has no exact binary double, so expecting exactly 7 cents checks that parse does not
        // go through a double.
        QTest::addRow("a binary double would miss it") << "0.07" << true << qint64(7);
        // Ties round away from zero: 1.005 is 100.5 cents, which becomes 101, and -1.005 becomes
        // -101 in the next row.
        QTest::addRow("half a cent rounds away from nought") << "1.005" << true << qint64(101);
        QTest::addRow("negative half rounds away from nought") << "-1.005" << true << qint64(-101);
        // -0.004 is -0.4 cents, which rounds to zero rather than to a negative cent.
        QTest::addRow("below half a cent is nothing") << "-0.004" << true << qint64(0);
        QTest::addRow("exponent") << "1e2" << true << qint64(10000);
        QTest::addRow("blanks around") << " 3.10 " << true << qint64(310);
        QTest::addRow("empty") << "" << false << qint64(0);
        QTest::addRow("no digits") << "." << false << qint64(0);
        QTest::addRow("words") << "十元" << false << qint64(0);
        // Thirty nines times a hundred cannot fit in the qint64 that holds cents, so parse must
        // report failure instead of wrapping.
        QTest::addRow("beyond cents that count") << QString(30, QLatin1Char('9')) << false << qint64(0);
    }
    void parsesToTheCent()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, cents);
        const std::optional<Money> money = Money::parse(text);
        QCOMPARE(money.has_value(), valid);
        // The cents are compared only for valid rows, since dereferencing an empty optional is
        // undefined.
        if (valid)
            QCOMPARE(money->cents(), cents);
    }

    void readsNumbersAndTextsOfJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("cents");
        QTest::addRow("integer") << QByteArray("[7]") << true << qint64(700);
        QTest::addRow("real") << QByteArray("[7.25]") << true << qint64(725);
        QTest::addRow("text") << QByteArray(R"(["7.5"])") << true << qint64(750);
        QTest::addRow("null") << QByteArray("[null]") << false << qint64(0);
        QTest::addRow("map") << QByteArray(R"([{"a":1}])") << false << qint64(0);
    }
    void readsNumbersAndTextsOfJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(qint64, cents);
        const std::optional<Json> list = JsonUtils::parse(json);
        // Each value sits in a one-element array so that null, a map, a number or a string can all
        // be the front element; the JSON parse must succeed for every row and only fromJson
        // decides validity.
        QVERIFY(list);
        const std::optional<Money> money = Money::fromJson(list->front());
        QCOMPARE(money.has_value(), valid);
        if (valid)
            QCOMPARE(money->cents(), cents);
    }

    void showsTheDecimalsAsked_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addRow("two") << qint64(1250) << 2 << "12.50";
        QTest::addRow("one") << qint64(1250) << 1 << "12.5";
        QTest::addRow("one, rounded") << qint64(1255) << 1 << "12.6";
        // With no decimals 12.50 becomes 13, the same away-from-zero tie rule that parse uses.
        QTest::addRow("none") << qint64(1250) << 0 << "13";
        QTest::addRow("nought") << qint64(0) << 2 << "0.00";
        QTest::addRow("negative") << qint64(-5) << 2 << "-0.05";
    }
    void showsTheDecimalsAsked()
    {
        QFETCH(qint64, cents);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Money::fromCents(cents).toString(decimals), text);
    }

    void sumsExactly()
    {
        Money total;
        for (int i = 0; i < 10; ++i)
            total += *Money::parse(u"0.1");
        // Ten additions of 0.1 give exactly 100 cents, where ten binary doubles of 0.1 do not sum
        // to exactly 1.
        QCOMPARE(total, Money::fromCents(100));
        QCOMPARE((total - Money::fromCents(1)).toString(), QStringLiteral("0.99"));
    }
};

// No application object is built, since Money needs no event loop.
QTEST_APPLESS_MAIN(TestMoney)
#include "test_money.moc"
