/*
 * Table-driven checks of two input formatters. Each row gives the text before an edit, the text
 * after it, and what the formatter keeps. A fresh formatter, built from an allowed-character
 * pattern, gets formatEditUpdate and its result is compared. In the rows, a character outside the
 * pattern refuses the whole edit and brings back the old text. An extra point or extra decimals
 * are cut instead, and a lone point gains a leading zero. The last test shows that the pattern
 * passed in decides which characters are refused.
 */
#include "tools/input_formatters.h"

#include <QTest>

class TestInputFormatters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void money_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("kept");
        // Emptying the field is accepted: the old text does not come back.
        QTest::addRow("emptied") << "12"
                                 << ""
                                 << "";
        QTest::addRow("digits taken") << "12"
                                      << "123"
                                      << "123";
        QTest::addRow("point after a decimal ignored") << "12.3"
                                                       << "12.3."
                                                       << "12.3";
        QTest::addRow("third decimal ignored") << "1.23"
                                               << "1.234"
                                               << "1.23";
        // A point with nothing before it gets a zero in front, so the kept text always starts with
        // a digit.
        QTest::addRow("lone point becomes zero point") << ""
                                                       << "."
                                                       << "0.";
        QTest::addRow("digit after lone point") << "."
                                                << ".5"
                                                << "0.5";
        // One character outside the pattern refuses the whole edit. The old text comes back, not
        // the accepted part.
        QTest::addRow("letter refused") << "12"
                                        << "12a"
                                        << "12";
        // The paste is refused as a whole, so the old empty text stays rather than the leading
        // "1".
        QTest::addRow("comma refused") << ""
                                       << "1,234.5"
                                       << "";
        QTest::addRow("minus refused") << ""
                                       << "-5"
                                       << "";
        QTest::addRow("line feed refused") << "12"
                                           << "12\n"
                                           << "12";
        // A full-width digit is not in the ASCII range [0-9] that the pattern allows, so it counts
        // as a foreign character.
        QTest::addRow("full-width digit refused") << "1"
                                                  << "1２"
                                                  << "1";
        // Extra decimals are cut rather than refused: "12.345" keeps its first two decimals.
        QTest::addRow("paste cut to two decimals") << ""
                                                   << "12.345"
                                                   << "12.34";
        // As these rows show, the kept text ends before the second point and is then cut to two
        // decimals: "12.345.6" gives "12.34".
        QTest::addRow("paste of several points keeps one") << ""
                                                           << "1.2.3.4"
                                                           << "1.2";
        QTest::addRow("paste of several points limits decimals") << ""
                                                                 << "12.345.6"
                                                                 << "12.34";
        // A paste of points alone comes out as the same "0." as a single typed point.
        QTest::addRow("paste of points only") << ""
                                              << "..."
                                              << "0.";
        QTest::addRow("trailing point kept") << "12"
                                             << "12."
                                             << "12.";
    }

    void money()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, kept);
        // The money formatter is built from a pattern that allows digits and points. The decimal
        // and point limits come from the formatter itself.
        QCOMPARE(MoneyInputFormatter(QStringLiteral("^[0-9.]+$")).formatEditUpdate(oldText, newText), kept);
    }

    void pointNumber_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("kept");
        QTest::addRow("second decimal cut") << "1.2"
                                            << "1.25"
                                            << "1.2";
        QTest::addRow("one decimal taken") << "1"
                                           << "1.5"
                                           << "1.5";
        QTest::addRow("lone point") << ""
                                    << "."
                                    << "0.";
        // The text is cut at the second point and then to one decimal, so "0.55.5" gives "0.5".
        QTest::addRow("paste of several points") << ""
                                                 << "0.55.5"
                                                 << "0.5";
        QTest::addRow("letter refused") << "1.5"
                                        << "1.5x"
                                        << "1.5";
    }

    void pointNumber()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, kept);
        QCOMPARE(PointNumberInputFormatter(QStringLiteral("^[0-9.]+$")).formatEditUpdate(oldText, newText), kept);
    }

    void ownPatternIsHonoured()
    {
        // The digits-only pattern refuses the point, so "1.5" is refused while "15" is taken.
        const MoneyInputFormatter digitsOnly(QStringLiteral("^[0-9]+$"));
        QCOMPARE(digitsOnly.formatEditUpdate("1", "1.5"), QStringLiteral("1"));
        QCOMPARE(digitsOnly.formatEditUpdate("1", "15"), QStringLiteral("15"));
    }
};

QTEST_APPLESS_MAIN(TestInputFormatters)
#include "test_input_formatters.moc"
