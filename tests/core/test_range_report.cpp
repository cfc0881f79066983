/*
 * Tests the handling of "/home/range_report" that the finance page and the dashboard share. The
 * income-axis step is chosen from the largest income, and a reply either replaces a TrendSeries
 * whole or leaves it alone. Each point becomes a Money amount or a booking count, and the finance
 * page builds a trend query of its own. Most tests apply reply bodies directly to a series that an
 * earlier reply left with a step of 100. The last test runs both controllers against a
 * ScriptedHttpServer and checks that they send their own queries yet end with identical series.
 */
#include "api/base_entity.h"
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "model/trend_series.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "pages/primary/home/home_controller.h"

#include <QTest>

#include <memory>
#include <optional>
#include <type_traits>

// The income and booking trend as both its panels load it: the step of the
// income axis, what a reply of "/home/range_report" must be to be applied,
// how its points read, and the queries of the two callers.
namespace {

// Gives no envelope when the body is not JSON or BaseEntity rejects it, so callers need only test
// one optional.
std::optional<BaseEntity> envelope(const QByteArray &body)
{
    const std::optional<Json> parsed = JsonUtils::parse(body);
    return parsed ? BaseEntity::fromJson(*parsed) : std::nullopt;
}

// A reply applied as both controllers apply it: the info of a successful
// reply that is a map, then the series' own rule.
bool applyReply(const QByteArray &body, TrendSeries &series)
{
    const std::optional<BaseEntity> reply = envelope(body);
    const Json *info = successObject(reply);
    // The series is handed to RangeReport::apply only when there is an info map, so a rejected
    // reply never touches it.
    return info && RangeReport::apply(*info, series);
}

// A series whose step was set by an earlier reply.
TrendSeries earlierSeries()
{
    // Its largest income is 300, which lies between 100 and 499.99 and sets the step to 100. It
    // also leaves one income point and one booking point for the tests to check as unchanged.
    TrendSeries series;
    applyReply(R"({"code":200,"info":{"income":[{"value":300,"date":"2024-03-01"}],
        "booking":[{"value":2,"date":"2024-03-01"}]}})",
        series);
    return series;
}

// The points as "date value" pairs (the value alone without a date), amounts
// with two decimals.
template<class Value> QString described(const QList<TrendPoint<Value>> &points)
{
    QStringList pairs;
    for (const TrendPoint<Value> &point : points) {
        QString value;
        if constexpr (std::is_same_v<Value, Money>)
            value = point.value.toString();
        else
            value = QString::number(point.value);
        pairs.append(point.date.isEmpty() ? value : point.date + QLatin1Char(' ') + value);
    }
    return pairs.join(QStringLiteral(", "));
}

} // namespace

class TestRangeReport : public QObject {
    Q_OBJECT
public:
    // QtTest calls initMain before the application object is built, so the isolation applies to
    // every test.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void axisStepByLargestIncome_data()
    {
        // The steps follow 2, 1, 2 per decade: from 1 to under 10 the step is 2, from 100 to under
        // 500 it is 100, from 500 to under 1000 it is 200, from 1000 to under 5000 it is 1000, and
        // so on. There is no step below 1, none from 10,000,000 on, and none for NaN.
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("step"); // 0: none, the step in force stays
        QTest::addRow("no income") << 0.0 << 0.0;
        QTest::addRow("half a yuan") << 0.5 << 0.0;
        QTest::addRow("a loss") << -20.0 << 0.0;
        QTest::addRow("1, lower bound of the first range") << 1.0 << 2.0;
        QTest::addRow("9.99") << 9.99 << 2.0;
        QTest::addRow("10") << 10.0 << 20.0;
        QTest::addRow("100") << 100.0 << 100.0;
        QTest::addRow("499.99") << 499.99 << 100.0;
        QTest::addRow("500") << 500.0 << 200.0;
        QTest::addRow("999.99") << 999.99 << 200.0;
        QTest::addRow("exactly 1000") << 1000.0 << 1000.0;
        QTest::addRow("4800") << 4800.0 << 1000.0;
        QTest::addRow("5000") << 5000.0 << 2000.0;
        QTest::addRow("10,000") << 10'000.0 << 10'000.0;
        QTest::addRow("50,000") << 50'000.0 << 20'000.0;
        QTest::addRow("100,000") << 100'000.0 << 100'000.0;
        QTest::addRow("500,000") << 500'000.0 << 200'000.0;
        QTest::addRow("1,000,000") << 1'000'000.0 << 1'000'000.0;
        QTest::addRow("5,000,000") << 5'000'000.0 << 2'000'000.0;
        QTest::addRow("9,999,999") << 9'999'999.0 << 2'000'000.0;
        QTest::addRow("10,000,000, past the table") << 10'000'000.0 << 0.0;
        QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void axisStepByLargestIncome()
    {
        QFETCH(double, largest);
        QFETCH(double, step);
        // No step comes back as an empty optional, which value_or maps to the 0 of the table.
        const std::optional<double> chosen = RangeReport::axisStepFor(largest);
        QCOMPARE(chosen.value_or(0), step);
    }

    // What a reply must be to replace the series, and what the step does.
    void applyingAReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("booking");
        QTest::addColumn<double>("step");
        // The points earlierSeries left. Every rejected row expects them unchanged, with the step
        // still 100.
        const QString before = QStringLiteral("2024-03-01 300.00");
        const QString beforeBookings = QStringLiteral("2024-03-01 2");
        QTest::addRow("another code") << QByteArray(R"({"code":500,"info":{"income":[],"booking":[]}})") << false
                                      << before << beforeBookings << 100.0;
        QTest::addRow("no code") << QByteArray(R"({"info":{"income":[],"booking":[]}})") << false << before
                                 << beforeBookings << 100.0;
        // A single non-list field is enough to reject the whole reply, booking included.
        QTest::addRow("income not a list") << QByteArray(R"({"code":200,"info":{"income":{"value":5},"booking":[]}})")
                                           << false << before << beforeBookings << 100.0;
        QTest::addRow("booking missing") << QByteArray(R"({"code":200,"info":{"income":[{"value":5000}]}})") << false
                                         << before << beforeBookings << 100.0;
        QTest::addRow("booking null") << QByteArray(R"({"code":200,"info":{"income":[],"booking":null}})") << false
                                      << before << beforeBookings << 100.0;
        QTest::addRow("info a list") << QByteArray(R"({"code":200,"info":[]})") << false << before << beforeBookings
                                     << 100.0;
        // "4800" is read as a number and is the largest income, which sets the step to 1000.
        QTest::addRow("numbers and numeric texts, whole")
            << QByteArray(R"({"code":200,"info":{"income":[{"value":7,"date":"a"},{"value":"4800","date":"b"},
                {"value":7.5,"date":"c"}],"booking":[{"value":3,"date":"b"}]}})")
            << true << "a 7.00, b 4800.00, c 7.50"
            << "b 3" << 1000.0;
        // An empty income list is still applied, but without a largest income of at least 1 the
        // step stays 100.
        QTest::addRow("an empty income list: both replaced, the step kept")
            << QByteArray(R"({"code":200,"info":{"income":[],"booking":[{"value":1,"date":"x"}]}})") << true << ""
            << "x 1" << 100.0;
        // 0.5 is below the first range, so the step stays at 100. Points without a date show their
        // value alone.
        QTest::addRow("a period without income keeps the step")
            << QByteArray(R"({"code":200,"info":{"income":[{"value":0},{"value":"0.5"}],"booking":[]}})") << true
            << "0.00, 0.50"
            << "" << 100.0;
    }
    void applyingAReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, applied);
        QFETCH(QString, income);
        QFETCH(QString, booking);
        QFETCH(double, step);
        TrendSeries series = earlierSeries();
        // Checks the starting state, so the step column can show whether a reply changed it.
        QCOMPARE(series.axisStep, 100.0);
        QCOMPARE(applyReply(reply, series), applied);
        QCOMPARE(described(series.income), income);
        QCOMPARE(described(series.bookings), booking);
        QCOMPARE(series.axisStep, step);
    }

    void noReplyChangesNothing()
    {
        TrendSeries series = earlierSeries();
        QVERIFY(!successObject(std::nullopt));
        // An unparsable body gives no envelope, so nothing is applied and the earlier point stays.
        QVERIFY(!applyReply("not json", series));
        QCOMPARE(series.income.size(), qsizetype(1));
    }

    void aFreshSeriesStepsBy1000()
    {
        TrendSeries series;
        // A series that no reply has touched steps by 1000.
        QCOMPARE(series.axisStep, 1000.0);
        QVERIFY(applyReply(R"({"code":200,"info":{"income":[{"value":0.5}],"booking":[]}})", series));
        // 0.5 picks no step, so the default of 1000 stays.
        QCOMPARE(series.axisStep, 1000.0);
    }

    // Every element makes a point: an income to the cent, a booking count a
    // whole number, each nought when it reads as none.
    void pointValues_data()
    {
        // The same element is read as an income and as a booking. A count is taken only from a
        // whole value, so 7.5 gives 750 cents but 0 bookings, while 3.0 gives 3.
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("incomeCents");
        QTest::addColumn<qint64>("bookings");
        QTest::addRow("integer") << QByteArray(R"({"value":7,"date":"2024-03-01"})") << "2024-03-01" << qint64(700)
                                 << qint64(7);
        QTest::addRow("whole real") << QByteArray(R"({"value":3.0})") << "" << qint64(300) << qint64(3);
        QTest::addRow("real: an amount, no count") << QByteArray(R"({"value":7.5})") << "" << qint64(750) << qint64(0);
        QTest::addRow("numeric text") << QByteArray(R"({"value":"7.5"})") << "" << qint64(750) << qint64(0);
        QTest::addRow("whole text") << QByteArray(R"({"value":"12"})") << "" << qint64(1200) << qint64(12);
        // Blanks around a numeric text are accepted for the amount, but 12.5 is still no whole
        // count.
        QTest::addRow("text with blanks") << QByteArray(R"({"value":" 12.5 "})") << "" << qint64(1250) << qint64(0);
        QTest::addRow("to the cent") << QByteArray(R"({"value":1.005})") << "" << qint64(101) << qint64(0);
        QTest::addRow("no number") << QByteArray(R"({"value":"abc"})") << "" << qint64(0) << qint64(0);
        QTest::addRow("missing") << QByteArray(R"({"date":"2024-03-01"})") << "2024-03-01" << qint64(0) << qint64(0);
        QTest::addRow("a date with its time") << QByteArray(R"({"value":1,"date":"2024-03-05 00:00:00"})")
                                              << "2024-03-05 00:00:00" << qint64(100) << qint64(1);
        // A null date reads as empty, like a missing one.
        QTest::addRow("a null date") << QByteArray(R"({"value":1,"date":null})") << "" << qint64(100) << qint64(1);
        // An element that is not a map still yields a point, with nought values and an empty date.
        QTest::addRow("not a map") << QByteArray("[7]") << "" << qint64(0) << qint64(0);
    }
    void pointValues()
    {
        QFETCH(QByteArray, point);
        QFETCH(QString, date);
        QFETCH(qint64, incomeCents);
        QFETCH(qint64, bookings);
        // Every literal here is valid JSON, so the parse result is dereferenced unchecked.
        const Json parsed = *JsonUtils::parse(point);
        const IncomePoint income = RangeReport::incomePoint(parsed);
        const BookingPoint booking = RangeReport::bookingPoint(parsed);
        QCOMPARE(income.date, date);
        QCOMPARE(income.value.cents(), incomeCents);
        QCOMPARE(booking.date, date);
        QCOMPARE(booking.value, bookings);
    }

    // The trend query of the finance page: "stardDate" spelt as the service
    // spells it, each date with the first or last second of its day.
    void financeTrendQuery_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QByteArray>("encoded");
        // Types 0 and 1 still send both date keys, empty.
        QTest::addRow("last seven days") << 0 << ""
                                         << "" << QByteArray("type=0&stardDate=&endDate=");
        QTest::addRow("this month") << 1 << ""
                                    << "" << QByteArray("type=1&stardDate=&endDate=");
        // Type 10 adds " 00:00:00" to the start and " 23:59:59" to the end. Spaces encode as + and
        // colons as %3A.
        QTest::addRow("a range") << 10 << "2024-03-01"
                                 << "2024-03-15"
                                 << QByteArray(
                                        "type=10&stardDate=2024-03-01+00%3A00%3A00&endDate=2024-03-15+23%3A59%3A59");
        // Each date is filled in on its own, so an end without a start still gets its last second.
        QTest::addRow("an end alone") << 10 << ""
                                      << "2024-03-15"
                                      << QByteArray("type=10&stardDate=&endDate=2024-03-15+23%3A59%3A59");
    }
    void financeTrendQuery()
    {
        QFETCH(int, type);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QByteArray, encoded);
        QCOMPARE(FormEncoding::encode(FinanceLogic::trendQuery(type, start, end)), encoded);
    }

    // The finance page and the dashboard ask their own way and apply the
    // same reply alike, each into its own series.
    void bothCallersApplyAlike()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        NetworkTool::instance().setBaseUrlForTesting(server.url());
        // Any other path gets code 500, so a stray request can never be applied as a trend.
        server.setScript(ScriptedHttpServer::answer(200, R"({"code":500,"info":"x"})"));
        server.setScript("/home/range_report", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
            "income":[{"value":"4800","date":"2024-03-04"},{"value":120.5,"date":"2024-03-05"}],
            "booking":[{"value":3,"date":"2024-03-04"},{"value":0,"date":"2024-03-05"}]}})"));
        FinanceController finance;
        HomeController home;
        // Both requests are asynchronous. QTRY_COMPARE runs the event loop until each list fills
        // or the timeout passes.
        finance.getBusinessTendencyData();
        home.getHomepageRangeReportInfo();
        QTRY_COMPARE(finance.incomeList().size(), qsizetype(2));
        QTRY_COMPARE(home.incomeList().size(), qsizetype(2));
        for (const TrendSeries *series : {&finance.trend(), &home.trend()}) {
            // "4800" is the largest income, which gives a step of 1000 on both pages.
            QCOMPARE(series->axisStep, 1000.0);
            QCOMPARE(described(series->income), QStringLiteral("2024-03-04 4800.00, 2024-03-05 120.50"));
            QCOMPARE(described(series->bookings), QStringLiteral("2024-03-04 3, 2024-03-05 0"));
        }
        QStringList asked;
        for (const auto &request : server.requests())
            asked.append(QString::fromUtf8(request.target));
        // Sorted because the order in which the two requests arrive is not fixed. The longer
        // target has the form of the finance page's trendQuery for type 0; the other sends type=0
        // alone.
        asked.sort();
        QCOMPARE(asked, (QStringList {"/home/range_report?type=0", "/home/range_report?type=0&stardDate=&endDate="}));

        // A reply whose lists are not lists leaves both as they were.
        server.setScript("/home/range_report",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"income":"none","booking":[]}})"));
        finance.getBusinessTendencyData();
        home.getHomepageRangeReportInfo();
        // A rejected reply changes nothing that could be polled for, so the pending replies are
        // first let through with settle() before the lists are checked.
        QVERIFY(settle());
        QCOMPARE(finance.incomeList().size(), qsizetype(2));
        QCOMPARE(home.incomeList().size(), qsizetype(2));
        // The step set by the first reply survives the rejected one.
        QCOMPARE(home.axisStep(), 1000.0);
    }
};

// A core application without a GUI gives the event loop that the network replies need.
QTEST_GUILESS_MAIN(TestRangeReport)
#include "test_range_report.moc"
