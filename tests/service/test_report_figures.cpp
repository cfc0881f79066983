/*
 * Checks the figures that the service's finance and home report paths compute for one signed-in
 * organisation. init starts a fresh service and seeds two organisations with the same week of rows
 * through ReportLedger. It multiplies the second organisation's money by ten and signs in as the
 * first, so any figure that leaks across organisations shows up as a tenfold value. Each test
 * fetches one path with m_token and compares the reply's info against expected numbers. The last
 * test checks that every path refuses a caller without a valid token.
 */
#include "report_ledger.h"
#include "service_test_client.h"

#include <QTest>

// The finance figures, the trend, the venue ranking and the income ratio,
// computed by the stand-in from rows put straight into its tables (see
// ReportLedger::seedWeek): what counts, on which day, and for which
// organisation.
namespace {

// Gives a string value its plain text and any other value its JSON text, so a date that does not
// arrive as a JSON string still yields text to compare; for example, the number 5 gives "5".
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// Registers Fields with the meta-type system, which QTest::addColumn<Fields> and QFETCH need in
// order to carry it as a test-data column.
Q_DECLARE_METATYPE(Fields)

class ReportFiguresTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { stopService(); }

    void operatingFigures_data();
    void operatingFigures();
    void trendHasOnePointADay_data();
    void trendHasOnePointADay();
    void trendCountsBookingsOnTheDayTaken();
    void venueRankOfTheMonth();
    void incomeRatioOfTheMonth();
    void figuresNeedAToken_data();
    void figuresNeedAToken();

private:
    // Token from signing in as the first seeded organisation in init; every figure request except
    // the token check sends it.
    QByteArray m_token;
};

void ReportFiguresTest::init()
{
    startService();
    // startService reports its failure through QTest, so init returns at once instead of seeding
    // and signing in against a service that did not start.
    if (QTest::currentTestFailed())
        return;
    // The service's clock reads Tuesday 2024-03-05 10:00 (ServiceTestBed). An
    // organisation of our own, so that the demo organisation's rows count for
    // nothing here, and another one with the same activity at ten times the
    // money, which must count for nothing either.
    ReportLedger ledger(directDatabase());
    const qint64 ours = ledger.makeOrganisation(QStringLiteral("账目场馆"), QStringLiteral("13700000001"));
    const qint64 theirs = ledger.makeOrganisation(QStringLiteral("隔壁场馆"), QStringLiteral("13700000002"));
    ledger.seedWeek(ours, 1000);
    ledger.seedWeek(theirs, 2000);
    ledger.scaleMoney(theirs, 10);
    // One check after all the seeding: ReportLedger keeps its error, so a failure in any of the
    // four calls above shows up here with its message.
    QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    // Signs in with the first organisation's mobile, so every figure below is scoped to that
    // organisation and the tenfold one must stay out of it.
    m_token = m_client->signIn(QStringLiteral("13700000001"), ReportLedger::kPassword);
    QVERIFY(!m_token.isEmpty());
}

void ReportFiguresTest::operatingFigures_data()
{
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QString>("figures");
    // Builds the query for one period: type selects the period, and both dates are sent empty
    // unless given, as the rows for types 0 to 3 do.
    const auto period = [](const char *type, const char *start = "", const char *end = "") {
        return Fields {{QStringLiteral("type"), QString::fromLatin1(type)},
            {QStringLiteral("startDate"), QString::fromLatin1(start)},
            {QStringLiteral("endDate"), QString::fromLatin1(end)}};
    };
    // The period rows build on each other. This week adds 100 of card income to today's 500 (600).
    // This month adds a booking paid on the 1st (bookingIncome 80 to 170). The year adds
    // February's card income (600 + 200 + 12.5 = 812.5).
    QTest::addRow("today: the issue, the booking paid today, its card's booking, the return")
        << period("0") << R"({"cardIncome":500,"bookingIncome":80,"cardConsume":50,"returnCard":30})";
    QTest::addRow("this week from Monday: yesterday's recharge too")
        << period("1") << R"({"cardIncome":600,"bookingIncome":80,"cardConsume":50,"returnCard":30})";
    QTest::addRow("this month: the booking paid on the 1st too")
        << period("2") << R"({"cardIncome":600,"bookingIncome":170,"cardConsume":50,"returnCard":30})";
    QTest::addRow("this year") << period("3")
                               << R"({"cardIncome":812.5,"bookingIncome":215,"cardConsume":50,"returnCard":30})";
    // Both ends of a range count: 28 February's 200 of card income and 1 March's 90 of bookings
    // both fall inside it.
    QTest::addRow("a range over the month's turn") << period(
        "10", "2024-02-28", "2024-03-01") << R"({"cardIncome":200,"bookingIncome":90,"cardConsume":0,"returnCard":0})";
    // Figures go by the day the money was taken, so a range covering only the day a booking was
    // for comes out all zeros.
    QTest::addRow("a range by the day a booking was for, not paid, counts nothing") << period(
        "10", "2024-03-09", "2024-03-09") << R"({"cardIncome":0,"bookingIncome":0,"cardConsume":0,"returnCard":0})";
    // Type 10 with both dates empty has no bound, so it matches the year's totals, as everything
    // seeded lies in 2024.
    QTest::addRow("no dates: everything")
        << period("10") << R"({"cardIncome":812.5,"bookingIncome":215,"cardConsume":50,"returnCard":30})";
}

void ReportFiguresTest::operatingFigures()
{
    QFETCH(Fields, query);
    QFETCH(QString, figures);
    const Json reply = m_client->get(QStringLiteral("/finance/business_data"), query, m_token);
    QCOMPARE(codeOf(reply), 200);
    // Compares dumped text, so key order and number format must match as well as the values; for
    // example, 812.5 must not come back as 812.50.
    QCOMPARE(QString::fromStdString(reply["info"].dump()), figures);
}

void ReportFiguresTest::trendHasOnePointADay_data()
{
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QList<double>>("income");
    QTest::addColumn<QList<int>>("bookings");
    // Type 0 is the seven days ending today. Because 2024 is a leap year, 28 February to 5 March
    // is seven points with the 29th among them. Today's 580 is the 500 of card income plus the 80
    // booking paid; the 50 consumed and the 30 returned add nothing to income.
    QTest::addRow("the last seven days, over a leap day")
        << Fields {{"type", "0"}, {"stardDate", ""}, {"endDate", ""}}
        << QStringList {"2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04",
               "2024-03-05"}
        << QList<double> {200, 0, 90, 0, 0, 100, 580} << QList<int> {0, 0, 1, 0, 1, 1, 1};
    // Type 1 runs from the 1st of the month to today, which gives five points on 5 March.
    QTest::addRow("this month") << Fields {{"type", "1"}, {"stardDate", ""}, {"endDate", ""}}
                                << QStringList {"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05"}
                                << QList<double> {90, 0, 0, 100, 580} << QList<int> {1, 0, 1, 1, 1};
    // Times of day are cut away, so the 9th at 00:00:00 to the 10th at 23:59:59 gives two points,
    // not three.
    QTest::addRow("a range sent with the times of day the client adds")
        << Fields {{"type", "10"}, {"stardDate", "2024-02-09 00:00:00"}, {"endDate", "2024-02-10 23:59:59"}}
        << QStringList {"2024-02-09", "2024-02-10"} << QList<double> {12.5, 0} << QList<int> {0, 0};
}

void ReportFiguresTest::trendHasOnePointADay()
{
    QFETCH(Fields, query);
    QFETCH(QStringList, dates);
    QFETCH(QList<double>, income);
    QFETCH(QList<int>, bookings);
    const Json reply = m_client->get(QStringLiteral("/home/range_report"), query, m_token);
    QCOMPARE(codeOf(reply), 200);
    const Json &incomePoints = reply["info"]["income"];
    const Json &bookingPoints = reply["info"]["booking"];
    // Both series must hold exactly one point per expected date.
    QCOMPARE(int(incomePoints.size()), dates.size());
    QCOMPARE(int(bookingPoints.size()), dates.size());
    for (int i = 0; i < dates.size(); ++i) {
        QCOMPARE(textOf(incomePoints[i]["date"]), dates[i]);
        QCOMPARE(textOf(bookingPoints[i]["date"]), dates[i]);
        // Points are compared by position, so the days must come in ascending order with none
        // skipped, including days with no activity.
        QCOMPARE(incomePoints[i]["value"].get<double>(), income[i]);
        QCOMPARE(bookingPoints[i]["value"].get<int>(), bookings[i]);
    }
}

void ReportFiguresTest::trendCountsBookingsOnTheDayTaken()
{
    // A 31-day range, the length of the longest month: the booking for the
    // 9th was taken on the 3rd and counts there; the 9th has none.
    const Json reply = m_client->get(QStringLiteral("/home/range_report"),
        {{"type", "10"}, {"stardDate", "2024-02-10 00:00:00"}, {"endDate", "2024-03-11 23:59:59"}}, m_token);
    QCOMPARE(codeOf(reply), 200);
    const Json &bookings = reply["info"]["booking"];
    // 20 days from 10 to 29 February plus 11 days from 1 to 11 March make the 31 points expected.
    QCOMPARE(int(bookings.size()), 31);
    QCOMPARE(int(reply["info"]["income"].size()), 31);
    int total = 0;
    for (const Json &point : bookings) {
        total += point["value"].get<int>();
        if (textOf(point["date"]) == QLatin1String("2024-03-03"))
            QCOMPARE(point["value"].get<int>(), 1);
        if (textOf(point["date"]) == QLatin1String("2024-03-09"))
            QCOMPARE(point["value"].get<int>(), 0);
    }
    // Five bookings taken in the range, the cancelled one not among them.
    QCOMPARE(total, 5);
}

void ReportFiguresTest::venueRankOfTheMonth()
{
    // No query is sent, so the ranking covers the current month, March 2024 by the test clock.
    const Json reply = m_client->get(QStringLiteral("/finance/venue_rank"), {}, m_token);
    QCOMPARE(codeOf(reply), 200);
    const Json &top = reply["info"]["top3"];
    const Json &last = reply["info"]["last3"];
    // 1号场 has three bookings for days of March (two at 18:00), 2号场 one
    // (its cancelled one and February's do not count), 3号场 none.
    QCOMPARE(int(top.size()), 2);
    QCOMPARE(textOf(top[0]["groundName"]), QStringLiteral("1号场"));
    // Times are seconds since midnight: 64800 is 18:00 and 68400 an hour later, the slot two of
    // 1号场's bookings share.
    QCOMPARE(top[0]["startTime"].get<int>(), 64800);
    QCOMPARE(top[0]["endTime"].get<int>(), 68400);
    QCOMPARE(textOf(top[1]["groundName"]), QStringLiteral("2号场"));
    QCOMPARE(top[1]["startTime"].get<int>(), 36000);
    // last3 lists the fewest bookings first; with only three grounds it holds all of them, so the
    // grounds from top3 appear here too, in reverse order.
    QCOMPARE(int(last.size()), 3);
    QCOMPARE(textOf(last[0]["groundName"]), QStringLiteral("3号场"));
    // A ground without bookings shows its project's opening hours.
    QCOMPARE(last[0]["startTime"].get<int>(), 28800);
    QCOMPARE(last[0]["endTime"].get<int>(), 79200);
    QCOMPARE(textOf(last[1]["groundName"]), QStringLiteral("2号场"));
    QCOMPARE(textOf(last[2]["groundName"]), QStringLiteral("1号场"));
}

void ReportFiguresTest::incomeRatioOfTheMonth()
{
    // No query is sent, so the ratio covers the current month.
    const Json reply = m_client->get(QStringLiteral("/finance/income_element"), {}, m_token);
    QCOMPARE(codeOf(reply), 200);
    const Json &elements = reply["info"];
    QCOMPARE(int(elements.size()), 4);
    // Bookings paid with money this month, cards issued, recharged, extended
    // (the one extension was revoked).
    const QStringList names {"订场", "会员开卡", "会员充值", "其他"};
    const QStringList colours {"#0966F0", "#6E7CF7", "#25C5E4", "#5ECFB6"};
    const QList<double> values {170, 500, 100, 0};
    // Shares of the 770 total (170 + 500 + 100 + 0), rounded to four places: 170/770 = 0.2208,
    // 500/770 = 0.6494 and 100/770 = 0.1299.
    const QList<double> shares {0.2208, 0.6494, 0.1299, 0};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(textOf(elements[i]["name"]), names[i]);
        QCOMPARE(textOf(elements[i]["color"]), colours[i]);
        QCOMPARE(elements[i]["value"].get<double>(), values[i]);
        QCOMPARE(elements[i]["percent"].get<double>(), shares[i]);
    }
}

void ReportFiguresTest::figuresNeedAToken_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("operating data") << QStringLiteral("/finance/business_data");
    QTest::addRow("trend") << QStringLiteral("/home/range_report");
    QTest::addRow("venue ranking") << QStringLiteral("/finance/venue_rank");
    QTest::addRow("income ratio") << QStringLiteral("/finance/income_element");
}

void ReportFiguresTest::figuresNeedAToken()
{
    QFETCH(QString, path);
    // Type 0 makes the query otherwise complete, so the 401 comes from the missing token in the
    // first call and the malformed one in the second.
    QCOMPARE(codeOf(m_client->get(path, {{"type", "0"}})), 401);
    QCOMPARE(codeOf(m_client->get(path, {{"type", "0"}}, "not-a-token")), 401);
}

QTEST_GUILESS_MAIN(ReportFiguresTest)
#include "test_report_figures.moc"
