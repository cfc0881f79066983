/*
 * Checks the finance page's pure rules and its controller's traffic against a local scripted HTTP
 * server. Each test gets a fresh server that answers with a refusal unless a path is scripted, and
 * the network tool's base URL points at it. The program's clock is pinned to 18 March 2026, 23:30,
 * so "today" is fixed. Data-driven rows feed small JSON snippets through FinanceLogic, DecimalText
 * and ReportFigures and compare the texts and weights that come out. Controller tests run a
 * prepare step, wait with settle(), then run one action and inspect only the requests or signals
 * that action caused.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "common/decimal_text.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/signal_record.h"
#include "core/test_env.h"
#include "model/record_list.h"
#include "model/report_figures.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "session/controller_registry.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The finance page's rules: the income ratio's weights and labels, the
// trend's range choice, the ranking's texts, and what each control of the
// statistics view asks the service.
namespace {

// The snippets given here are well-formed JSON, so the parsed value is dereferenced without a
// check.
Json element(const QByteArray &json)
{
    return *JsonUtils::parse(json);
}

// Builds the model that FinanceLogic's income functions take from one JSON object. The "missing"
// rows leave fields out so that the model's defaults are what gets tested.
IncomeElementModel incomeElement(const QByteArray &json)
{
    return *IncomeElementModel::fromJson(element(json));
}

// The HTTP status is 200, but the envelope's code is 500. This is the server's default answer, so
// a controller that loads data receives no figures unless the test scripts that path.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

} // namespace

using FinanceAct = std::function<void(FinanceController &)>;
// Registers the action type with Qt's metatype system so that QTest data columns can carry lambdas
// that drive a controller.
Q_DECLARE_METATYPE(FinanceAct)

class TestFinanceLogic : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain before it creates the application object, so the isolation runs ahead
    // of every test.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole run. The trend row whose start stands alone takes its end,
        // 2026-03-18 23:59:59, from this clock.
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(23, 30)); });
    }

    void init()
    {
        // A new server per test means requests() holds only this test's traffic.
        m_server = std::make_unique<ScriptedHttpServer>();
        // The server must be listening before its url() is read below.
        QVERIFY(m_server->listen());
        // Default answer for every path that a test does not script itself.
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        // The network tool is a singleton, so it must be pointed at this test's server after
        // listen() succeeds.
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    }
    void cleanup()
    {
        // Drops controllers put in the registry, and does so before the server they talked to is
        // destroyed.
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    // The percent label moves the point of the decimal text: no binary
    // multiplication leaves its 7.000000000000001.
    void percentLabels_data()
    {
        // incomePercentLabel shifts the decimal text of "percent" two places and appends "%". For
        // example, 0.07 becomes "7.0%" and 0.2208 becomes "22.08%". Texts and exponents are
        // accepted; a non-number, null or missing value gives an empty label.
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("label");
        QTest::addRow("0.07") << QByteArray(R"({"percent":0.07})") << "7.0%";
        QTest::addRow("0.25") << QByteArray(R"({"percent":0.25})") << "25.0%";
        QTest::addRow("nought") << QByteArray(R"({"percent":0})") << "0.0%";
        QTest::addRow("the whole") << QByteArray(R"({"percent":1})") << "100.0%";
        QTest::addRow("four places") << QByteArray(R"({"percent":0.2208})") << "22.08%";
        // 0.3 is what the service sends for such a sum. The label works from those digits, so it
        // reads "30.0%" and not a binary remainder.
        QTest::addRow("0.1 + 0.2 as the service rounds it") << QByteArray(R"({"percent":0.3})") << "30.0%";
        QTest::addRow("a text") << QByteArray(R"({"percent":"0.0700"})") << "7.0%";
        // 1e-05 shifted two places is 0.001, so the label keeps every significant digit instead of
        // rounding it to "0.0%".
        QTest::addRow("an exponent") << QByteArray(R"({"percent":1e-05})") << "0.001%";
        QTest::addRow("an exponent upwards") << QByteArray(R"({"percent":"2.5E-1"})") << "25.0%";
        QTest::addRow("negative") << QByteArray(R"({"percent":-0.5})") << "-50.0%";
        QTest::addRow("no number") << QByteArray(R"({"percent":"abc"})") << "";
        QTest::addRow("null") << QByteArray(R"({"percent":null})") << "";
        QTest::addRow("missing") << QByteArray(R"({"value":3})") << "";
    }
    void percentLabels()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, label);
        QCOMPARE(FinanceLogic::incomePercentLabel(incomeElement(element)), label);
    }

    void shiftedDecimals_data()
    {
        // shift moves the point right by the given number of places. The result keeps at least one
        // decimal ("7" by 0 gives "7.0") and drops leading zeros ("0.00012" by 2 gives "0.012").
        // "-0" gives "0.0", and malformed text gives an empty string.
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("shifted");
        QTest::addRow("whole number") << "7" << 0 << "7.0";
        QTest::addRow("leading point") << ".5" << 2 << "50.0";
        QTest::addRow("trailing point") << "3." << 1 << "30.0";
        QTest::addRow("many leading zeros") << "0.00012" << 2 << "0.012";
        QTest::addRow("minus nought") << "-0" << 2 << "0.0";
        QTest::addRow("just a point") << "." << 2 << "";
        QTest::addRow("two points") << "1.2.3" << 2 << "";
        // An exponent this large is not written out digit by digit; the result is empty.
        QTest::addRow("an exponent far out") << "1e999999" << 2 << "";
    }
    void shiftedDecimals()
    {
        QFETCH(QString, decimal);
        QFETCH(int, places);
        QFETCH(QString, shifted);
        QCOMPARE(DecimalText::shift(decimal, places), shifted);
    }

    // Amounts are rounded from their digits, as a person reads them, and
    // shown with two decimals.
    void roundedAmounts_data()
    {
        // amountAt reads key "a" and rounds half up on its decimal digits to two places. For
        // example, 12.345 gives 12.35 and -3.456 gives -3.46. "9.999" carries into the whole part
        // as 10.00, and -0.001 gives 0.00 without a sign. A non-number or a missing key gives
        // 0.00.
        QTest::addColumn<QByteArray>("figures");
        QTest::addColumn<QString>("shown");
        QTest::addRow("a whole number") << QByteArray(R"({"a":7})") << "7.00";
        QTest::addRow("a text") << QByteArray(R"({"a":"7.5"})") << "7.50";
        QTest::addRow("half a cent up") << QByteArray(R"({"a":12.345})") << "12.35";
        // The double nearest 1.005 lies below it, yet the result is 1.01 because the JSON's own
        // digits are rounded.
        QTest::addRow("1.005, just below in binary") << QByteArray(R"({"a":1.005})") << "1.01";
        QTest::addRow("under half a cent") << QByteArray(R"({"a":"2.0049"})") << "2.00";
        QTest::addRow("carried into the yuan") << QByteArray(R"({"a":"9.999"})") << "10.00";
        QTest::addRow("a negative amount") << QByteArray(R"({"a":-3.456})") << "-3.46";
        QTest::addRow("minus nearly nought") << QByteArray(R"({"a":"-0.001"})") << "0.00";
        QTest::addRow("an exponent") << QByteArray(R"({"a":1.5e3})") << "1500.00";
        QTest::addRow("no number") << QByteArray(R"({"a":"abc"})") << "0.00";
        QTest::addRow("missing") << QByteArray(R"({"b":1})") << "0.00";
    }
    void roundedAmounts()
    {
        QFETCH(QByteArray, figures);
        QFETCH(QString, shown);
        QCOMPARE(ReportFigures::amountAt(element(figures), "a").toString(), shown);
    }

    void incomeWeights_data()
    {
        // incomeWeight separates the JSON number 0, which weighs 1, from the text "0", which
        // weighs 0. Numeric texts weigh their value, and anything else weighs 0. incomeValueLabel
        // shows the value as sent, so 0.0 stays "0.0" and "80.00" keeps its zeros.
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("valueLabel");
        QTest::addRow("the number nought weighs one") << QByteArray(R"({"value":0,"percent":0})") << 1.0 << "0";
        QTest::addRow("the real nought weighs one") << QByteArray(R"({"value":0.0})") << 1.0 << "0.0";
        QTest::addRow("the text nought weighs nothing") << QByteArray(R"({"value":"0"})") << 0.0 << "0";
        QTest::addRow("a number") << QByteArray(R"({"value":170})") << 170.0 << "170";
        QTest::addRow("a real") << QByteArray(R"({"value":12.5})") << 12.5 << "12.5";
        QTest::addRow("a numeric text, shown as sent") << QByteArray(R"({"value":"80.00"})") << 80.0 << "80.00";
        QTest::addRow("no number") << QByteArray(R"({"value":"n/a"})") << 0.0 << "n/a";
        QTest::addRow("missing") << QByteArray(R"({"percent":0.5})") << 0.0 << "";
    }
    void incomeWeights()
    {
        QFETCH(QByteArray, element);
        QFETCH(double, weight);
        QFETCH(QString, valueLabel);
        QCOMPARE(FinanceLogic::incomeWeight(incomeElement(element)), weight);
        QCOMPARE(FinanceLogic::incomeValueLabel(incomeElement(element)), valueLabel);
    }

    // The parts of the doughnut follow the elements and the mode; elements
    // whose values are all the text "0" leave nothing to draw.
    void incomeSlices()
    {
        // (moc misreads a "#" inside a raw string, so these are plain strings.)
        const QList<IncomeElementModel> elements
            = listFromJson<IncomeElementModel>(element("[{\"value\":170,\"percent\":0.2208,\"color\":\"#0966F0\"},"
                                                       "{\"value\":0,\"percent\":0,\"color\":\"#6E7CF7\"}]"));
        // Mode 0 labels each slice with its value; mode 1 uses the percent label, where 0 becomes
        // "0.0%".
        const QList<DoughnutSlice> values = FinanceLogic::incomeSlices(elements, 0);
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0].label, QStringLiteral("170"));
        QCOMPARE(values[0].color, QColor(0x09, 0x66, 0xF0));
        // The element whose value is the number 0 still weighs 1, so it keeps a slice of the ring.
        QCOMPARE(values[1].weight, 1.0);
        QCOMPARE(FinanceLogic::incomeSlices(elements, 1)[1].label, QStringLiteral("0.0%"));

        const QList<IncomeElementModel> noughts
            = listFromJson<IncomeElementModel>(element("[{\"value\":\"0\",\"percent\":0,\"color\":\"#0966F0\"},"
                                                       "{\"value\":\"0\",\"percent\":0,\"color\":\"#6E7CF7\"}]"));
        // Lays out the slices in a 260 by 180 area, with every label measured as 30 wide. When
        // every weight is zero, no segment is produced.
        const DoughnutGeometry::Layout ring = DoughnutGeometry::layout(
            FinanceLogic::incomeSlices(noughts, 1), QSizeF(260, 180), [](const QString &) { return 30.0; }, 16);
        QVERIFY(ring.segments.isEmpty());
    }

    void trendRangeChoice_data()
    {
        // trendPeriodForRange with both dates gives type 10 and keeps them. With both empty it
        // gives type 0 and no dates. With a start alone, the given day becomes the end; a range of
        // one day is also accepted.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("endDate");
        QTest::addRow("a range") << "2026-03-01"
                                 << "2026-03-15" << 10 << "2026-03-01"
                                 << "2026-03-15";
        QTest::addRow("a reset: the last seven days") << ""
                                                      << "" << 0 << ""
                                                      << "";
        QTest::addRow("a start alone runs to today") << "2026-03-01"
                                                     << "" << 10 << "2026-03-01"
                                                     << "2026-03-18";
        QTest::addRow("one day") << "2026-03-18"
                                 << "2026-03-18" << 10 << "2026-03-18"
                                 << "2026-03-18";
    }
    void trendRangeChoice()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, type);
        QFETCH(QString, startDate);
        QFETCH(QString, endDate);
        // Here the current day is passed in directly, not read from Clock.
        const FinanceLogic::Period period = FinanceLogic::trendPeriodForRange(start, end, QDate(2026, 3, 18));
        QCOMPARE(period.type, type);
        QCOMPARE(period.startDate, startDate);
        QCOMPARE(period.endDate, endDate);
    }

    void venueTexts_data()
    {
        // venueSpan reads startTime and endTime as seconds into the day and writes HH:MM. For
        // example, 36000 is 10:00 and "30600" is 08:30. 86400 is written as 24:00 rather than
        // wrapping, and missing times count as 0.
        QTest::addColumn<QByteArray>("ground");
        QTest::addColumn<QString>("span");
        QTest::addRow("whole hours") << QByteArray(R"({"startTime":36000,"endTime":39600})") << "10:00-11:00";
        QTest::addRow("half hours as texts")
            << QByteArray(R"({"startTime":"30600","endTime":"34200"})") << "08:30-09:30";
        QTest::addRow("to midnight") << QByteArray(R"({"startTime":79200,"endTime":86400})") << "22:00-24:00";
        QTest::addRow("missing times") << QByteArray(R"({"groundName":"1号场"})") << "00:00-00:00";
    }
    void venueTexts()
    {
        QFETCH(QByteArray, ground);
        QFETCH(QString, span);
        // An object that has only groundName still parses.
        const std::optional<VenueRankModel> read = VenueRankModel::fromJson(element(ground));
        QVERIFY(read);
        QCOMPARE(FinanceLogic::venueSpan(*read), span);
    }

    void rankColours()
    {
        // In both lists, the fourth row shares the third row's colour, so every row from the third
        // on is checked against that colour.
        const QList<QColor> hot {
            QColor(0xF7, 0x00, 0x00), QColor(0xF7, 0x74, 0x00), QColor(0xF7, 0xC0, 0x00), QColor(0xF7, 0xC0, 0x00)};
        const QList<QColor> cold {
            QColor(0x09, 0x66, 0xF0), QColor(0x09, 0xA7, 0xF0), QColor(0x7A, 0xE3, 0xF6), QColor(0x7A, 0xE3, 0xF6)};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(FinanceLogic::rankColor(true, row), hot[row]);
            QCOMPARE(FinanceLogic::rankColor(false, row), cold[row]);
        }
    }

    // Each control of the statistics view: what it sets and the one request
    // it sends.
    void controlsAskTheService_data()
    {
        using Act = FinanceAct;
        // prepare sets an earlier state and is not counted. act is the control under test. request
        // is the full target, path and query, of the one request it must send. The three remaining
        // columns are the controller's state afterwards.
        QTest::addColumn<Act>("prepare");
        QTest::addColumn<Act>("act");
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("businessType");
        QTest::addColumn<int>("trendType");
        QTest::addColumn<QString>("trendEnd");
        const Act nothing = [](FinanceController &) {};
        // A custom operating range sets type 10 together with its two dates.
        const Act customBusiness = [](FinanceController &c) { c.chooseBusinessRange("2026-03-01", "2026-03-10"); };
        // Choosing a preset after a custom range sends empty startDate and endDate.
        QTest::addRow("本月 after a custom range drops its dates")
            << customBusiness << Act([](FinanceController &c) { c.chooseBusinessPeriod(2); })
            << "/finance/business_data?type=2&startDate=&endDate=" << 2 << 0 << "";
        QTest::addRow("a range of the operating data")
            << nothing << customBusiness << "/finance/business_data?type=10&startDate=2026-03-01&endDate=2026-03-10"
            << 10 << 0 << "";
        // Clearing the operating range keeps type 10 with empty dates, whereas clearing the trend
        // goes back to type 0.
        QTest::addRow("a reset of the operating data: type 10, no dates")
            << customBusiness << Act([](FinanceController &c) { c.chooseBusinessRange("", ""); })
            << "/finance/business_data?type=10&startDate=&endDate=" << 10 << 0 << "";
        // Trend controls leave businessType at its initial 0.
        QTest::addRow("本月 of the trend")
            << Act([](FinanceController &c) { c.chooseTrendRange("2026-03-01", "2026-03-02"); })
            << Act([](FinanceController &c) { c.chooseTrendPeriod(1); })
            << "/home/range_report?type=1&stardDate=&endDate=" << 0 << 1 << "";
        QTest::addRow("a reset of the trend: the last seven days")
            << Act([](FinanceController &c) { c.chooseTrendRange("2026-03-01", "2026-03-02"); })
            << Act([](FinanceController &c) { c.chooseTrendRange("", ""); })
            << "/home/range_report?type=0&stardDate=&endDate=" << 0 << 0 << "";
        // Dates go out with 00:00:00 and 23:59:59 appended and are URL-encoded (a space as "+", a
        // colon as %3A). The end comes from the pinned Clock, not from the argument.
        QTest::addRow("a trend start alone ends today, by the program's clock")
            << nothing << Act([](FinanceController &c) { c.chooseTrendRange("2026-03-01", ""); })
            << "/home/range_report?type=10&stardDate=2026-03-01+00%3A00%3A00&endDate=2026-03-18+23%3A59%3A59" << 0 << 10
            << "2026-03-18";
        // Changing the ratio mode asks for the income elements again, with no query.
        QTest::addRow("百分比 reloads the elements")
            << nothing << Act([](FinanceController &c) { c.chooseRatioMode(1); }) << "/finance/income_element" << 0 << 0
            << "";
    }
    void controlsAskTheService()
    {
        using Act = FinanceAct;
        QFETCH(Act, prepare);
        QFETCH(Act, act);
        QFETCH(QString, request);
        QFETCH(int, businessType);
        QFETCH(int, trendType);
        QFETCH(QString, trendEnd);
        // A plain controller on the stack, not put in the registry.
        FinanceController finance;
        prepare(finance);
        // Waits for prepare's requests to finish so that the count taken next is a clean baseline.
        QVERIFY(settle());
        const qsizetype before = m_server->requests().size();
        act(finance);
        QVERIFY(settle());
        // mid(before) keeps only the requests that act sent.
        const QList<ScriptedHttpServer::Request> requests = m_server->requests().mid(before);
        QCOMPARE(requests.size(), 1); // the control's request alone
        QCOMPARE(QString::fromUtf8(requests.first().target), request);
        QCOMPARE(finance.businessType(), businessType);
        QCOMPARE(finance.trendType(), trendType);
        QCOMPARE(finance.trendEndDate(), trendEnd);
    }

    // A tap on a tab, also the one shown, reloads every figure and list of
    // the page.
    void aTabReloadsThePage()
    {
        // Choosing tab 0, which is already shown, still requests all five data paths.
        FinanceController finance;
        finance.chooseTab(0);
        QVERIFY(settle());
        QStringList paths;
        for (const auto &request : m_server->requests())
            paths.append(QString::fromUtf8(request.path));
        // Sorted so that the comparison does not depend on the order in which the requests arrive.
        paths.sort();
        QCOMPARE(paths,
            (QStringList {"/finance/business_data", "/finance/get_bill_list", "/finance/income_element",
                "/finance/venue_rank", "/home/range_report"}));
        QCOMPARE(finance.tabIndex(), 0);
        // The index changes as soon as the tab is chosen, with no wait for replies.
        finance.chooseTab(1);
        QCOMPARE(finance.tabIndex(), 1);
    }

    // Each answer and each choice tells the panels that show it, and no other;
    // a sign-out tells every panel.
    void eachChangeTellsItsPanels_data()
    {
        using Act = FinanceAct;
        // told names the signals expected from act, and every watched signal outside the list must
        // stay silent.
        QTest::addColumn<Act>("prepare");
        QTest::addColumn<Act>("act");
        QTest::addColumn<QStringList>("told");
        const Act nothing = [](FinanceController &) {};
        QTest::addRow("the operating figures")
            << nothing << Act([](FinanceController &c) { c.getBusinessData(); }) << QStringList {"businessData"};
        QTest::addRow("a period of the operating data")
            << nothing << Act([](FinanceController &c) { c.chooseBusinessPeriod(1); })
            << QStringList {"businessPeriod", "businessData"};
        QTest::addRow("the income elements")
            << nothing << Act([](FinanceController &c) { c.getIncomeElement(); }) << QStringList {"incomeElements"};
        QTest::addRow("百分比") << nothing << Act([](FinanceController &c) { c.chooseRatioMode(1); })
                                << QStringList {"ratioMode", "incomeElements"};
        QTest::addRow("the trend") << nothing << Act([](FinanceController &c) { c.getBusinessTendencyData(); })
                                   << QStringList {"trend"};
        QTest::addRow("a range of the trend")
            << nothing << Act([](FinanceController &c) { c.chooseTrendRange("2026-03-01", "2026-03-05"); })
            << QStringList {"trendPeriod", "trend"};
        QTest::addRow("the ranking") << nothing << Act([](FinanceController &c) { c.getVenueBookingRankList(); })
                                     << QStringList {"venueRank"};
        QTest::addRow("a page of bills") << nothing << Act([](FinanceController &c) { c.chooseBillPage(1); })
                                         << QStringList {"billList"};
        QTest::addRow("the page bar moved")
            << nothing << Act([](FinanceController &c) { c.setBillPagerIndex(2); }) << QStringList {"billPagerIndex"};
        // From page two, changing the bill period also tells the page bar, as well as the period
        // and the list panels.
        QTest::addRow("a bill period from a later page") << Act([](FinanceController &c) { c.setBillPagerIndex(2); })
                                                         << Act([](FinanceController &c) { c.chooseBillPeriod(2); })
                                                         << QStringList {"billPeriod", "billPagerIndex", "billList"};
        // Another tab tells tabIndex and then every data panel on reload. The period and mode
        // choices are unchanged, so they stay silent.
        QTest::addRow("the other tab") << nothing << Act([](FinanceController &c) {
            c.chooseTab(1);
        }) << QStringList {"tabIndex", "businessData", "trend", "incomeElements", "venueRank", "billList"};
        // The index does not change here, so tabIndex stays silent while every panel still
        // reloads.
        QTest::addRow("the tab shown: a reload only")
            << nothing << Act([](FinanceController &c) { c.chooseTab(0); })
            << QStringList {"businessData", "trend", "incomeElements", "venueRank", "billList"};
        QTest::addRow("a sign-out") << nothing
                                    << Act([](FinanceController &) { ControllerRegistry::clearAccountState(); })
                                    << QStringList {"accountStateCleared"};
    }
    void eachChangeTellsItsPanels()
    {
        using Act = FinanceAct;
        QFETCH(Act, prepare);
        QFETCH(Act, act);
        QFETCH(QStringList, told);
        // Each data path gets a successful answer, so a reload has data to deliver to its panel.
        m_server->setScript("/finance/business_data",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"cardIncome":7,"bookingIncome":1}})"));
        m_server->setScript("/finance/income_element",
            ScriptedHttpServer::answer(200, "{\"code\":200,\"info\":[{\"value\":1,\"color\":\"#0966F0\"}]}"));
        m_server->setScript("/home/range_report",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"income":[{"value":5}],"booking":[{"value":1}]}})"));
        m_server->setScript(
            "/finance/venue_rank", ScriptedHttpServer::answer(200, R"({"code":200,"info":{"top3":[],"last3":[]}})"));
        m_server->setScript("/finance/get_bill_list",
            ScriptedHttpServer::answer(200, R"({"code":200,"total":0,"info":{"income":0,"expend":0,"list":[]}})"));
        // Put in the registry so that clearAccountState reaches it. The registry keeps ownership,
        // and cleanup resets it.
        FinanceController &finance = *ControllerRegistry::put(std::make_unique<FinanceController>());
        prepare(finance);
        QVERIFY(settle());
        // The record is attached only after prepare has settled, so signals caused by prepare are
        // not counted.
        SignalRecord record;
        record.watch(&finance, QStringLiteral("tabIndex"), &FinanceController::tabIndexChanged);
        record.watch(&finance, QStringLiteral("businessPeriod"), &FinanceController::businessPeriodChanged);
        record.watch(&finance, QStringLiteral("businessData"), &FinanceController::businessDataChanged);
        record.watch(&finance, QStringLiteral("trendPeriod"), &FinanceController::trendPeriodChanged);
        record.watch(&finance, QStringLiteral("trend"), &FinanceController::trendChanged);
        record.watch(&finance, QStringLiteral("ratioMode"), &FinanceController::ratioModeChanged);
        record.watch(&finance, QStringLiteral("incomeElements"), &FinanceController::incomeElementsChanged);
        record.watch(&finance, QStringLiteral("venueRank"), &FinanceController::venueRankChanged);
        record.watch(&finance, QStringLiteral("billPeriod"), &FinanceController::billPeriodChanged);
        record.watch(&finance, QStringLiteral("billPagerIndex"), &FinanceController::billPagerIndexChanged);
        record.watch(&finance, QStringLiteral("billList"), &FinanceController::billListChanged);
        record.watch(&finance, QStringLiteral("accountStateCleared"), &Controller::accountStateCleared);
        act(finance);
        QVERIFY(settle());
        // No signal may fire more than once for a single act; the record's text becomes the
        // failure message.
        QVERIFY2(record.sentTwice().isEmpty(), qPrintable(record.sentTwice()));
        QCOMPARE(record.fired(), told);
    }

    void repliesFillTheirPanels()
    {
        // Two venues on top and none at the bottom, with times given as seconds into the day.
        m_server->setScript("/finance/venue_rank", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
            "top3":[{"startTime":36000,"endTime":39600,"groundName":"1号场"},{"startTime":0,"endTime":3600,"groundName":"2号场"}],
            "last3":[]}})"));
        m_server->setScript("/finance/income_element",
            ScriptedHttpServer::answer(
                200, "{\"code\":200,\"info\":[{\"value\":0,\"percent\":0,\"color\":\"#0966F0\"}]}"));
        m_server->setScript("/finance/business_data",
            ScriptedHttpServer::answer(200,
                R"({"code":200,"info":{"cardIncome":7,"bookingIncome":"7.5","cardConsume":"0","returnCard":12.345}})"));
        using FinanceLogic::figureText;
        FinanceController finance;
        // Before any load an amount reads "0.0", unlike the "0.00" that a loaded zero shows.
        QCOMPARE(figureText(finance.cardIncomeAmount()), QStringLiteral("0.0"));
        QCOMPARE(figureText(finance.refundAmount()), QStringLiteral("0.0"));
        // loadData requests every panel, and each QTRY below waits for its reply.
        finance.loadData();
        QTRY_COMPARE(finance.topVenueList().size(), qsizetype(2));
        QCOMPARE(finance.topVenueList().at(1).groundName, QStringLiteral("2号场"));
        // The venue list keeps the raw seconds; only venueSpan turns them into clock text.
        QCOMPARE(finance.topVenueList().at(0).endTime, qint64(39600));
        QTRY_COMPARE(finance.incomeElementList().size(), qsizetype(1));
        // The same rounding as roundedAmounts: 7 gives 7.00, "7.5" gives 7.50, "0" gives 0.00 and
        // 12.345 gives 12.35.
        QTRY_COMPARE(figureText(finance.cardIncomeAmount()), QStringLiteral("7.00"));
        QCOMPARE(figureText(finance.bookingIncomeAmount()), QStringLiteral("7.50"));
        QCOMPARE(figureText(finance.cardConsumeAmount()), QStringLiteral("0.00"));
        QCOMPARE(figureText(finance.refundAmount()), QStringLiteral("12.35"));
        QVERIFY(finance.lastVenueList().isEmpty());

        // A refused reload keeps what was shown.
        m_server->setScript("/finance/venue_rank", ScriptedHttpServer::answer(200, kRefused));
        // Two panels are refused while the income elements keep their scripted success.
        m_server->setScript("/finance/business_data", ScriptedHttpServer::answer(200, kRefused));
        finance.loadData();
        // settle() is needed because the check is for data that must stay the same, so there is no
        // change to wait for.
        QVERIFY(settle());
        QCOMPARE(finance.topVenueList().size(), qsizetype(2));
        QCOMPARE(figureText(finance.cardIncomeAmount()), QStringLiteral("7.00"));
    }

    // Signing out puts every choice and figure of the page back.
    void signOutForgetsThePage()
    {
        // The trend gets one income point of 600 and no bookings.
        m_server->setScript("/home/range_report",
            ScriptedHttpServer::answer(
                200, R"({"code":200,"info":{"income":[{"value":600,"date":"2026-03-18"}],"booking":[]}})"));
        // Registered so that clearAccountState reaches it, with every choice of the page changed
        // below.
        auto *finance = ControllerRegistry::put(std::make_unique<FinanceController>());
        finance->chooseTab(1);
        finance->chooseBusinessRange("2026-03-01", "2026-03-02");
        finance->chooseTrendRange("2026-03-01", "");
        finance->chooseRatioMode(1);
        // Waits for the trend reply so that the axis step reflects loaded data.
        QTRY_COMPARE(finance->incomeList().size(), qsizetype(1));
        // The axis step follows the data: 200 with one point at 600, and 1000 again once the data
        // is gone.
        QCOMPARE(finance->axisStep(), 200.0);
        // The reset is checked without settle(), so every value below is back as soon as this call
        // returns.
        ControllerRegistry::clearAccountState();
        QCOMPARE(finance->tabIndex(), 0);
        QCOMPARE(finance->businessType(), 0);
        QVERIFY(finance->businessStartDate().isEmpty());
        QCOMPARE(finance->trendType(), 0);
        QVERIFY(finance->trendEndDate().isEmpty());
        QCOMPARE(finance->ratioMode(), 0);
        QVERIFY(finance->incomeList().isEmpty());
        QCOMPARE(finance->axisStep(), 1000.0);
        // The amount returns to "0.0", the text of a figure that has not been loaded.
        QCOMPARE(FinanceLogic::figureText(finance->cardIncomeAmount()), QStringLiteral("0.0"));
        // Removes the registered controller; the raw pointer is not used after this.
        ControllerRegistry::resetForTesting();
    }

private:
    // Owned per test: made in init and destroyed in cleanup.
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// Runs on a QCoreApplication without a GUI. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFinanceLogic)
#include "test_finance_logic.moc"
