#include "api/network_tool.h"
#include "common/range_report.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "pages/primary/home/home_controller.h"

#include <QTest>

#include <memory>
#include <optional>

// The income and booking trend as both its panels load it: the step of the
// income axis, what a reply of "/home/range_report" must be to be applied,
// and the queries of the two callers.
namespace {

std::optional<BaseEntity> envelope(const QByteArray &body)
{
    const std::optional<Json> parsed = JsonUtils::parse(body);
    return parsed ? BaseEntity::fromJson(*parsed) : std::nullopt;
}

// A series whose step was set by an earlier reply.
TrendSeries earlierSeries()
{
    TrendSeries series;
    RangeReport::apply(envelope(R"({"code":200,"info":{"income":[{"value":300,"date":"2024-03-01"}],
        "booking":[{"value":2,"date":"2024-03-01"}]}})"),
        series);
    return series;
}

QString compact(const Json &value)
{
    return JsonUtils::toJson(value);
}

} // namespace

class TestRangeReport : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void axisStepByLargestIncome_data()
    {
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
        const QString before = R"([{"value":300,"date":"2024-03-01"}])";
        const QString beforeBookings = R"([{"value":2,"date":"2024-03-01"}])";
        QTest::addRow("another code") << QByteArray(R"({"code":500,"info":{"income":[],"booking":[]}})") << false
                                      << before << beforeBookings << 100.0;
        QTest::addRow("no code") << QByteArray(R"({"info":{"income":[],"booking":[]}})") << false << before
                                 << beforeBookings << 100.0;
        QTest::addRow("income not a list") << QByteArray(R"({"code":200,"info":{"income":{"value":5},"booking":[]}})")
                                           << false << before << beforeBookings << 100.0;
        QTest::addRow("booking missing") << QByteArray(R"({"code":200,"info":{"income":[{"value":5000}]}})") << false
                                         << before << beforeBookings << 100.0;
        QTest::addRow("booking null") << QByteArray(R"({"code":200,"info":{"income":[],"booking":null}})") << false
                                      << before << beforeBookings << 100.0;
        QTest::addRow("info a list") << QByteArray(R"({"code":200,"info":[]})") << false << before << beforeBookings
                                     << 100.0;
        QTest::addRow("numbers and numeric texts, whole")
            << QByteArray(R"({"code":200,"info":{"income":[{"value":7,"date":"a"},{"value":"4800","date":"b"},
                {"value":7.5,"date":"c"}],"booking":[{"value":3,"date":"b"}]}})")
            << true << R"([{"value":7,"date":"a"},{"value":"4800","date":"b"},{"value":7.5,"date":"c"}])"
            << R"([{"value":3,"date":"b"}])" << 1000.0;
        QTest::addRow("an empty income list: both replaced, the step kept")
            << QByteArray(R"({"code":200,"info":{"income":[],"booking":[{"value":1,"date":"x"}]}})") << true << "[]"
            << R"([{"value":1,"date":"x"}])" << 100.0;
        QTest::addRow("a period without income keeps the step")
            << QByteArray(R"({"code":200,"info":{"income":[{"value":0},{"value":"0.5"}],"booking":[]}})") << true
            << R"([{"value":0},{"value":"0.5"}])"
            << "[]" << 100.0;
    }
    void applyingAReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, applied);
        QFETCH(QString, income);
        QFETCH(QString, booking);
        QFETCH(double, step);
        TrendSeries series = earlierSeries();
        QCOMPARE(series.axisStep, 100.0);
        QCOMPARE(RangeReport::apply(envelope(reply), series), applied);
        QCOMPARE(compact(series.incomeList), income);
        QCOMPARE(compact(series.bookingList), booking);
        QCOMPARE(series.axisStep, step);
    }

    void noReplyChangesNothing()
    {
        TrendSeries series = earlierSeries();
        QVERIFY(!RangeReport::apply(std::nullopt, series));
        QCOMPARE(series.incomeList.size(), std::size_t(1));
    }

    void aFreshSeriesStepsBy1000()
    {
        TrendSeries series;
        QCOMPARE(series.axisStep, 1000.0);
        QVERIFY(RangeReport::apply(envelope(R"({"code":200,"info":{"income":[{"value":0.5}],"booking":[]}})"), series));
        QCOMPARE(series.axisStep, 1000.0);
    }

    void pointValues_data()
    {
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<double>("value");
        QTest::addRow("integer") << QByteArray(R"({"value":7})") << 7.0;
        QTest::addRow("real") << QByteArray(R"({"value":7.5})") << 7.5;
        QTest::addRow("numeric text") << QByteArray(R"({"value":"7.5"})") << 7.5;
        QTest::addRow("text with blanks") << QByteArray(R"({"value":" 12 "})") << 12.0;
        QTest::addRow("no number") << QByteArray(R"({"value":"abc"})") << 0.0;
        QTest::addRow("missing") << QByteArray(R"({"date":"2024-03-01"})") << 0.0;
        QTest::addRow("not a map") << QByteArray("[7]") << 0.0;
    }
    void pointValues()
    {
        QFETCH(QByteArray, point);
        QFETCH(double, value);
        QCOMPARE(RangeReport::pointValue(*JsonUtils::parse(point)), value);
    }

    // The trend query of the finance page: "stardDate" spelt as the service
    // spells it, each date with the first or last second of its day.
    void financeTrendQuery_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QByteArray>("encoded");
        QTest::addRow("last seven days") << 0 << ""
                                         << "" << QByteArray("type=0&stardDate=&endDate=");
        QTest::addRow("this month") << 1 << ""
                                    << "" << QByteArray("type=1&stardDate=&endDate=");
        QTest::addRow("a range") << 10 << "2024-03-01"
                                 << "2024-03-15"
                                 << QByteArray(
                                        "type=10&stardDate=2024-03-01+00%3A00%3A00&endDate=2024-03-15+23%3A59%3A59");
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
        server.setScript(ScriptedHttpServer::answer(200, R"({"code":500,"info":"x"})"));
        server.setScript("/home/range_report", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
            "income":[{"value":"4800","date":"2024-03-04"},{"value":120.5,"date":"2024-03-05"}],
            "booking":[{"value":3,"date":"2024-03-04"},{"value":0,"date":"2024-03-05"}]}})"));
        FinanceController finance;
        HomeController home;
        finance.getBusinessTendencyData();
        home.getHomepageRangeReportInfo();
        QTRY_COMPARE(finance.incomeList().size(), std::size_t(2));
        QTRY_COMPARE(home.incomeList().size(), std::size_t(2));
        for (const TrendSeries *series : {&finance.trend(), &home.trend()}) {
            QCOMPARE(series->axisStep, 1000.0);
            QCOMPARE(compact(series->bookingList),
                QStringLiteral(R"([{"value":3,"date":"2024-03-04"},{"value":0,"date":"2024-03-05"}])"));
        }
        QStringList asked;
        for (const auto &request : server.requests())
            asked.append(QString::fromUtf8(request.target));
        asked.sort();
        QCOMPARE(asked, (QStringList {"/home/range_report?type=0", "/home/range_report?type=0&stardDate=&endDate="}));

        // A reply whose lists are not lists leaves both as they were.
        server.setScript("/home/range_report",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"income":"none","booking":[]}})"));
        finance.getBusinessTendencyData();
        home.getHomepageRangeReportInfo();
        QVERIFY(settle());
        QCOMPARE(finance.incomeList().size(), std::size_t(2));
        QCOMPARE(home.incomeList().size(), std::size_t(2));
        QCOMPARE(home.axisStep(), 1000.0);
    }
};

QTEST_GUILESS_MAIN(TestRangeReport)
#include "test_range_report.moc"
