/*
 * Checks the dashboard and bill routes of a running service against rows that ReportLedger writes
 * straight into its database. init makes two organisations, seeds a week into each with the
 * neighbour's money scaled tenfold, and signs in as the first, so any figure counted across
 * organisations would show in the totals. Tests needing an untouched organisation make one with
 * signInNew and use its token instead. fetch bypasses the test client to send token-less requests
 * and read the raw status, content type and body.
 */
#include "report_ledger.h"
#include "service_test_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// The dashboard's reads as the stand-in computes them from rows put straight
// into its tables: today's figures (an empty day all zeros, never null), the
// set-up steps, the expiry reminders, the seeded news with the promotional
// image served without a token, and the bill list of a day without bills.
namespace {

// Strings come unquoted and other values as their JSON dump, so a number and its text compare
// alike.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// status stays 0 when no HTTP status came back, for example when the wait timed out.
struct RawReply {
    int status = 0;
    QByteArray type;
    QByteArray body;
};

// A plain request, as a browser or an image loader makes it: no token.
RawReply fetch(const QByteArray &method, const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    QNetworkReply *reply = network.sendCustomRequest(request, method);
    QSignalSpy done(reply, &QNetworkReply::finished);
    // Waits at most kWaitBoundMs; on timeout the reply is read as it stands, with status 0 and
    // whatever body arrived.
    done.wait(kWaitBoundMs);
    RawReply raw {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    reply->deleteLater();
    return raw;
}

} // namespace

class DashboardRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { stopService(); }

    void todaysFigures();
    void anEmptyDayIsAllZeros();
    void settingSteps_data();
    void settingSteps();
    void remindersCountCardsEndingSoon();
    void newsAndThePromotionalImage();
    void dashboardReadsNeedAToken_data();
    void dashboardReadsNeedAToken();

private:
    QByteArray signInNew(const QString &name, const QString &mobile, qint64 *org = nullptr);

    // The organisation init signs into; its token is m_token.
    qint64 m_ours = 0;
    QByteArray m_token;
};

void DashboardRoutesTest::init()
{
    startService();
    if (QTest::currentTestFailed())
        return;
    // The service's clock reads Tuesday 2024-03-05 10:00 (ServiceTestBed).
    ReportLedger ledger(directDatabase());
    m_ours = ledger.makeOrganisation(QStringLiteral("首页场馆"), QStringLiteral("13700000011"));
    const qint64 theirs = ledger.makeOrganisation(QStringLiteral("隔壁场馆"), QStringLiteral("13700000012"));
    // The neighbour's money is scaled by 10 so that its rows, if counted in ours, would change the
    // sums.
    ledger.seedWeek(m_ours, 1000);
    ledger.seedWeek(theirs, 2000);
    ledger.scaleMoney(theirs, 10);
    QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    m_token = m_client->signIn(QStringLiteral("13700000011"), ReportLedger::kPassword);
    QVERIFY(!m_token.isEmpty());
}

// Creates a fresh organisation whose mobile is its login and signs in with the ledger's shared
// password; the id goes through org when asked for, and the token is empty if the sign-in failed.
QByteArray DashboardRoutesTest::signInNew(const QString &name, const QString &mobile, qint64 *org)
{
    ReportLedger ledger(directDatabase());
    const qint64 id = ledger.makeOrganisation(name, mobile);
    if (org)
        *org = id;
    return m_client->signIn(mobile, ReportLedger::kPassword);
}

void DashboardRoutesTest::todaysFigures()
{
    // Besides the week: a walk-in's booking taken today for tomorrow, and a
    // walk-in's taken today and cancelled.
    ReportLedger ledger(directDatabase());
    const QString org = QString::number(m_ours);
    // Two walk-in orders for the next day, created today: one live (status 1), one cancelled
    // (status -1).
    for (int status : {1, -1}) {
        ledger.exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_type, customer_name, date, "
                                   "start_secs, end_secs, real_price, status, created_at) VALUES (%1, 1002, 0, '散客', "
                                   "'2024-03-06', 50400, 54000, 60, %2, %3)")
                        .arg(org)
                        .arg(status)
                        .arg(ReportLedger::at(5, 9)));
    }
    QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    const Json reply = m_client->get(QStringLiteral("/home/today_report"), {}, m_token);
    QCOMPARE(codeOf(reply), 200);
    // Taken today and not cancelled: the member's booking for today and the
    // walk-in's for tomorrow (the walk-in's for the 9th was taken on the 3rd).
    // New members: the card issued today. Card money: the issue (the
    // extension was revoked); consumption the card-paid booking; the return.
    QCOMPARE(QString::fromStdString(reply["info"].dump()),
        QStringLiteral(
            R"({"bookingNum":2,"addMemberNum":1,"addCustomerNum":1,"cardIncome":500,"cardConsume":50,"return":30})"));
}

void DashboardRoutesTest::anEmptyDayIsAllZeros()
{
    // A new organisation with no rows at all.
    const QByteArray token = signInNew(QStringLiteral("空场馆"), QStringLiteral("13700000013"));
    QVERIFY(!token.isEmpty());
    const Json today = m_client->get(QStringLiteral("/home/today_report"), {}, token);
    QCOMPARE(QString::fromStdString(today["info"].dump()),
        QStringLiteral(
            R"({"bookingNum":0,"addMemberNum":0,"addCustomerNum":0,"cardIncome":0,"cardConsume":0,"return":0})"));
    const Json bills = m_client->get(QStringLiteral("/finance/get_bill_list"),
        {{"type", "0"}, {"startDate", ""}, {"endDate", ""}, {"page", "0"}, {"pageSize", "20"}}, token);
    QCOMPARE(codeOf(bills), 200);
    QCOMPARE(bills["total"].get<int>(), 0);
    // No bills still gives zero sums and an empty list rather than nulls.
    QCOMPARE(QString::fromStdString(bills["info"].dump()), QStringLiteral(R"({"income":0,"expend":0,"list":[]})"));
    const Json range = m_client->get(QStringLiteral("/home/range_report"), {{"type", "0"}}, token);
    // A range report of type 0 has seven entries, and the last one is zero.
    QCOMPARE(int(range["info"]["income"].size()), 7);
    QCOMPARE(range["info"]["income"][6]["value"].get<int>(), 0);
    QCOMPARE(QString::fromStdString(m_client->get(QStringLiteral("/home/message_remind"), {}, token)["info"].dump()),
        QStringLiteral("[0,0]"));
}

void DashboardRoutesTest::settingSteps_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("steps");
    // :org stands for the new organisation's id and is replaced before each row runs.
    const QString project
        = QStringLiteral("INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, created_at) "
                         "VALUES (9001, :org, '网球', 60, 28800, 79200, 0)");
    const QString rule
        = QStringLiteral("INSERT INTO price_rules (id, org_id, name, created_at) VALUES (9002, :org, '平日', 0)");
    const QString templ
        = QStringLiteral("INSERT INTO price_templates (org_id, project_id, rule_id, name, weeks, created_at) "
                         "VALUES (:org, 9001, 9002, '全周', '1_2_3_4_5_6_7', 0)");
    QTest::addRow("nothing yet") << QStringList {} << 0;
    QTest::addRow("a project without grounds") << QStringList {project} << 1;
    QTest::addRow("and a charge rule") << QStringList {project, rule} << 2;
    QTest::addRow("and a pricing template") << QStringList {project, rule, templ} << 3;
    // A charge rule alone gives 0, not 1.
    QTest::addRow("a charge rule without a project") << QStringList {rule} << 0;
}

// Each data row runs after its own init, so the same mobile can make a new organisation every
// time.
void DashboardRoutesTest::settingSteps()
{
    QFETCH(QStringList, rows);
    QFETCH(int, steps);
    qint64 org = 0;
    const QByteArray token = signInNew(QStringLiteral("新场馆"), QStringLiteral("13700000014"), &org);
    QVERIFY(!token.isEmpty());
    ReportLedger ledger(directDatabase());
    for (QString row : rows)
        ledger.exec(row.replace(QStringLiteral(":org"), QString::number(org)));
    QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    const Json reply = m_client->get(QStringLiteral("/home/get_setting_step"), {}, token);
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(reply["info"].get<int>(), steps);
}

void DashboardRoutesTest::remindersCountCardsEndingSoon()
{
    qint64 org = 0;
    const QByteArray token = signInNew(QStringLiteral("提醒场馆"), QStringLiteral("13700000015"), &org);
    QVERIFY(!token.isEmpty());
    ReportLedger ledger(directDatabase());
    const QString o = QString::number(org);
    ledger.exec(
        QStringLiteral("INSERT INTO card_types (id, org_id, kind, name, created_at) VALUES (9100, %1, 1, '储值卡', 0)")
            .arg(o));
    // Customer, card end, card status: two customers' cards end within 30
    // days, one of them within 7 (today counts); a stopped card, one that
    // ended yesterday and one far off count for nothing; a customer with
    // two cards ending soon counts once.
    const struct {
        int customer;
        const char *end;
        int status;
    } cards[] = {
        {9101, "2024-03-05", 1},
        {9102, "2024-04-04", 1},
        {9102, "2024-03-20", 1},
        {9103, "2024-03-08", 0},
        {9104, "2024-03-04", 1},
        {9105, "2024-06-01", 1},
    };
    // Card ids count up from 9200, one per entry.
    int id = 9200;
    for (const auto &card : cards) {
        // INSERT OR IGNORE adds customer 9102 once, though two of its cards are listed.
        ledger.exec(QStringLiteral("INSERT OR IGNORE INTO customers (id, org_id, realname, mobile, created_at) "
                                   "VALUES (%1, %2, '会员', '139%1', 0)")
                        .arg(card.customer)
                        .arg(o));
        ledger.exec(QStringLiteral("INSERT INTO cards (id, org_id, card_no, card_type_id, customer_id, status, "
                                   "start_date, end_date, created_at) VALUES (%1, %2, 'R%1', 9100, %3, %4, "
                                   "'2024-01-01', '%5', 0)")
                        .arg(id++)
                        .arg(o)
                        .arg(card.customer)
                        .arg(card.status)
                        .arg(QLatin1String(card.end)));
    }
    QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    // Customers 9101 and 9102 have cards ending within 30 days, and only 9101's ends within 7; the
    // stopped, expired and far-off cards add nothing.
    QCOMPARE(QString::fromStdString(m_client->get(QStringLiteral("/home/message_remind"), {}, token)["info"].dump()),
        QStringLiteral("[2,1]"));
}

void DashboardRoutesTest::newsAndThePromotionalImage()
{
    const Json reply = m_client->get(QStringLiteral("/home/industry_news"), {}, m_token);
    QCOMPARE(codeOf(reply), 200);
    const Json &news = reply["info"]["news"];
    QVERIFY(news.size() >= 3);
    for (const Json &item : news) {
        // Every news item needs an https link, a title and a 10-character date.
        QVERIFY(textOf(item["link"]).startsWith(QLatin1String("https://")));
        QVERIFY(!textOf(item["title"]).isEmpty());
        QCOMPARE(textOf(item["date"]).size(), 10);
    }
    // Newest first.
    QVERIFY(textOf(news[0]["date"]) >= textOf(news[1]["date"]));
    const Json &ads = reply["info"]["ad"];
    QCOMPARE(int(ads.size()), 1);
    const QString image = textOf(ads[0]["imgs"]);
    // The image address is absolute, built on the service's own base URL.
    QCOMPARE(image, m_fixture->baseUrl() + QStringLiteral("/home/promotion.svg"));
    QVERIFY(textOf(ads[0]["link"]).startsWith(QLatin1String("https://")));

    // The image comes without a token, as an SVG.
    const RawReply picture = fetch("GET", QUrl(image));
    QCOMPARE(picture.status, 200);
    QCOMPARE(picture.type, QByteArray("image/svg+xml"));
    QVERIFY(picture.body.startsWith("<?xml"));
    QVERIFY(picture.body.contains("<svg"));
    // Only read.
    const RawReply posted = fetch("POST", QUrl(image));
    // A POST to the image address must not return the SVG; its status is not checked.
    QVERIFY(!posted.body.contains("<svg"));
}

void DashboardRoutesTest::dashboardReadsNeedAToken_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("steps") << QStringLiteral("/home/get_setting_step");
    QTest::addRow("news") << QStringLiteral("/home/industry_news");
    QTest::addRow("reminders") << QStringLiteral("/home/message_remind");
    QTest::addRow("today") << QStringLiteral("/home/today_report");
    QTest::addRow("bills") << QStringLiteral("/finance/get_bill_list");
}

void DashboardRoutesTest::dashboardReadsNeedAToken()
{
    QFETCH(QString, path);
    // No token and a malformed token are both answered with 401.
    QCOMPARE(codeOf(m_client->get(path)), 401);
    QCOMPARE(codeOf(m_client->get(path, {}, "not-a-token")), 401);
}

// Builds main with only a core application, enough for the network manager and the service.
QTEST_GUILESS_MAIN(DashboardRoutesTest)
#include "test_dashboard_routes.moc"
