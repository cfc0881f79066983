/*
 * Pins down several shared helpers with data-driven slots. It covers the clock-time conversions
 * between seconds, "HH:MM" text and minute offsets, the parsing of hex colour text, the theme's
 * status colours, two fixed name lists, and the size getStringSize() measures for multi-line text.
 * Each expected size is rebuilt from QFontMetricsF with the same font, so the test needs no fixed
 * pixel values.
 */
#include "common/constants.h"
#include "common/time_utils.h"
#include "extension/hex_color.h"
#include "extension/string_size.h"
#include "theme/booking_theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

class TestTimeAndColors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Hours and minutes only. 3690 s is 1 h, 1 min and 30 s, and the seconds are dropped, giving
    // "01:01". Hours grow past 24 without wrapping.
    void secondsToTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("time");
        QTest::addRow("midnight") << qint64(0) << "00:00";
        QTest::addRow("one hour") << qint64(3600) << "01:00";
        QTest::addRow("seconds within a minute dropped") << qint64(3659) << "01:00";
        QTest::addRow("one hour one minute") << qint64(3690) << "01:01";
        QTest::addRow("half past eleven") << qint64(41400) << "11:30";
        QTest::addRow("ten o'clock") << qint64(36000) << "10:00";
        QTest::addRow("hours not wrapped") << qint64(86400) << "24:00";
        QTest::addRow("three-digit hours") << qint64(360000) << "100:00";
        QTest::addRow("negative reads as midnight") << qint64(-60) << "00:00";
    }

    void secondsToTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, time);
        QCOMPARE(secToTimeString(seconds), time);
    }

    void addMinutes_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("result");
        QTest::addRow("wraps to midnight") << "23:30" << qint64(30) << "00:00";
        QTest::addRow("wraps past midnight") << "23:30" << qint64(60) << "00:30";
        QTest::addRow("nothing added") << "08:00" << qint64(0) << "08:00";
        QTest::addRow("ninety minutes") << "09:30" << qint64(90) << "11:00";
        // "24:00" counts as the next midnight, so adding 30 minutes gives "00:30".
        QTest::addRow("24:00 is next midnight") << "24:00" << qint64(30) << "00:30";
        QTest::addRow("whole day") << "10:15" << qint64(1440) << "10:15";
        // Whole days fall away: 3*1440+45 leaves 45 minutes, and 10:15 plus 45 minutes is 11:00.
        QTest::addRow("several days") << "10:15" << qint64(3 * 1440 + 45) << "11:00";
        // 00:30 minus 60 minutes wraps back to 23:30 of the previous day.
        QTest::addRow("negative minutes go back") << "00:30" << qint64(-60) << "23:30";
        QTest::addRow("huge count does not overflow") << "00:00" << std::numeric_limits<qint64>::max() << "18:07";
    }

    void addMinutes()
    {
        QFETCH(QString, time);
        QFETCH(qint64, minutes);
        QFETCH(QString, result);
        QCOMPARE(calculateTime(time, minutes), result);
    }

    void timeToSeconds_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("seconds");
        QTest::addRow("midnight") << "00:00" << qint64(0);
        QTest::addRow("half past eight") << "08:30" << qint64(30600);
        QTest::addRow("end of day") << "24:00" << qint64(86400);
        QTest::addRow("not a time reads as zero") << "abc" << qint64(0);
        QTest::addRow("empty reads as zero") << "" << qint64(0);
    }

    void timeToSeconds()
    {
        QFETCH(QString, time);
        QFETCH(qint64, seconds);
        // Both helpers must agree. The second returns the count as decimal text, for example
        // "30600" for 8*3600+30*60.
        QCOMPARE(getTimeSecs(time), seconds);
        QCOMPARE(getSecondsFromTimeString(time), QString::number(seconds));
    }

    void hexColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("argb");
        // Six digits get an opaque alpha of FF. Eight digits carry their own alpha, and the
        // leading hash is optional.
        QTest::addRow("six digits are opaque") << "#1EBD73" << 0xFF1EBD73u;
        QTest::addRow("lower case") << "#1ebd73" << 0xFF1EBD73u;
        QTest::addRow("eight digits without hash") << "FF1EBD73" << 0xFF1EBD73u;
        QTest::addRow("own alpha") << "#801EBD73" << 0x801EBD73u;
        // Bad text gives 0, which is fully transparent black rather than an error.
        QTest::addRow("not hexadecimal is transparent") << "#GGGGGG" << 0u;
        QTest::addRow("wrong length is transparent") << "#12345" << 0u;
        // Eight characters long, but the sign is rejected even though it would parse as a number.
        QTest::addRow("sign is not a digit") << "+1234567" << 0u;
    }

    void hexColor()
    {
        QFETCH(QString, text);
        QFETCH(quint32, argb);
        QCOMPARE(HexColor::_getColorFromHex(text), argb);
        // The static parser and the constructed colour must give the same ARGB value.
        QCOMPARE(HexColor(text).rgba(), argb);
    }

    void statusColorsMatchTheirTexts()
    {
        QCOMPARE(HexColor(QStringLiteral("#1ebd73")), kPaidColor);
        QCOMPARE(HexColor(QStringLiteral("FF1EBD73")), kPaidColor);
        const QList<QPair<QColor, quint32>> colours {
            {kAvailableColor, 0xFF539CED},
            {kPaidColor, 0xFF1EBD73},
            {kUnpaidColor, 0xFF4F44FF},
            {kExtendTimeUnpaidColor, 0xFFC00FE4},
            {kLongTimePaidColor, 0xFFFE931F},
            {kLongTimeUnpaidColor, 0xFFFFC972},
            {kOverTimeColor, 0xFFCDDDEF},
            {kLockedColor, 0xFF086BFF},
        };
        QSet<quint32> distinct;
        for (const auto &[colour, argb] : colours) {
            QCOMPARE(colour.rgba(), argb);
            distinct.insert(argb);
        }
        // No two statuses may share a colour, or they could not be told apart.
        QCOMPARE(distinct.size(), colours.size());
    }

    void constantLists()
    {
        // The position of a name is the code the service stores.
        QCOMPARE(kIndustryNameList,
            QStringList({"其他", "高尔夫", "网球", "羽毛球", "排球", "台球", "篮球", "足球", "棒球", "乒乓球", "滑冰",
                "健身", "舞房", "射箭", "桌游", "体能", "轮滑", "平衡车", "搏击", "游泳"}));
        QCOMPARE(weekStringList, QStringList({"周一", "周二", "周三", "周四", "周五", "周六", "周日"}));
    }

    // Line breaks are '\n', CRLF (one break), lone CR, U+2028 and U+2029. Only the first 29 lines
    // are measured.
    void stringSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("one line") << "羽毛球馆" << QStringList {"羽毛球馆"};
        QTest::addRow("two lines") << "网球\n篮球馆" << QStringList {"网球", "篮球馆"};
        QTest::addRow("CR LF is one break") << "网球\r\n篮球馆" << QStringList {"网球", "篮球馆"};
        QTest::addRow("lone CR breaks") << "网球\r篮球馆" << QStringList {"网球", "篮球馆"};
        QTest::addRow("line and paragraph separators break")
            << QStringLiteral("网球\u2028篮球馆\u2029足球") << QStringList {"网球", "篮球馆", "足球"};
        QTest::addRow("trailing break adds an empty line") << "网球\n" << QStringList {"网球", ""};
        // 40 newlines make 41 empty lines, which are cut to 29.
        QTest::addRow("at most 29 lines") << QString(40, u'\n') << QStringList(29, QString());
        QTest::addRow("lines past the 29th are not measured")
            << QString(29, u'\n') + QString(50, u'长') << QStringList(29, QString());
    }

    void stringSize()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFont font;
        font.setPixelSize(14);
        const QFontMetricsF metrics(font);
        const QSizeF size = getStringSize(text, font);
        qreal widest = 0;
        for (const QString &line : lines) {
            widest = qMax(widest, metrics.horizontalAdvance(line));
        }
        QCOMPARE(size.width(), widest);
        // One line's height plus one line spacing for each further line. Two lines give height +
        // lineSpacing.
        QCOMPARE(size.height(), metrics.height() + metrics.lineSpacing() * (lines.size() - 1));
    }

    void stringSizeGrowsWithTheText()
    {
        QFont font;
        font.setPixelSize(14);
        QVERIFY(getStringSize(QStringLiteral("羽毛球馆"), font).width()
            > getStringSize(QStringLiteral("羽毛球"), font).width());
        QFont bigger = font;
        bigger.setPixelSize(28);
        QVERIFY(getStringSize(QStringLiteral("羽毛球"), bigger).height()
            > getStringSize(QStringLiteral("羽毛球"), font).height());
    }

    void emptyStringHasNoSize()
    {
        QFont big;
        big.setPixelSize(40);
        // Empty text measures zero at any font size, unlike an empty line inside longer text,
        // which still adds height.
        QCOMPARE(getStringSize(QString(), big), QSizeF(0, 0));
        QCOMPARE(getStringSize(QString(), QFont()), QSizeF(0, 0));
    }
};

// Font metrics need a GUI application, hence the full main rather than the GUI-less one.
QTEST_MAIN(TestTimeAndColors)
#include "test_time_and_colors.moc"
