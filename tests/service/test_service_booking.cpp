/*
 * Checks the booking-day endpoint by driving a running service over HTTP through a test client.
 * Before each test the service is started, the fixture's admin signs in, and the first two
 * projects the settings endpoint lists are kept; after each test the service is stopped. Tests
 * read a day through /booking/get_booking_info and check it against the venue list. Some tests
 * write rows straight into the database through the test bed's direct connection, to add orders
 * and locks the endpoint must include or leave out. One test swaps in a fixture whose database
 * holds an older orders table and starts the service on it by hand.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// The stand-in's answer for the booking grid: the day's locks and orders of
// one project, the records in the shapes the grid reads, scoped to the
// signed-in organisation; and the demo day a new database starts with.

namespace {

// Collects the keys in the order the Json iterator yields them, so comparing the result with a
// QStringList checks that order as well as the set of keys.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

// Builds the two fields the booking endpoint reads. Its key is projectId, while the venue list
// takes projectid.
Fields dayQuery(const QString &date, const QString &project)
{
    return {{QStringLiteral("date"), date}, {QStringLiteral("projectId"), project}};
}

} // namespace

// Registers Fields with Qt's meta-type system so it can be a column in the data-driven test below.
Q_DECLARE_METATYPE(Fields)

class ServiceBookingTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        startService();
        // startService may fail a check and return without a running service; returning here keeps
        // init from signing in to nothing.
        if (QTest::currentTestFailed())
            return;
        m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
        QVERIFY(!m_token.isEmpty());
        const Json projects = m_client->get(QStringLiteral("/setting/get_project"), {}, m_token)["info"];
        // Two projects are needed: the first holds the demo day and the second is expected to be
        // empty. Ids become strings because query fields are strings.
        QVERIFY(projects.size() >= 2);
        m_project = QString::number(projects[0]["id"].get<qint64>());
        m_otherProject = QString::number(projects[1]["id"].get<qint64>());
    }

    // Runs after every test, so each test gets a service of its own.
    void cleanup() { stopService(); }

    // The demo day: orders of every status, fixed and not, and locks, one
    // ground locked for the whole day; nothing on the other project.
    void theDemoDay()
    {
        const Json reply = m_client->get(
            QStringLiteral("/booking/get_booking_info"), dayQuery(QStringLiteral("2024-03-05"), m_project), m_token);
        QCOMPARE(codeOf(reply), 200);
        // Each order becomes "status/fixed"; for example statusId 2 with fixedBooking 1 gives
        // "2/1". The set must then equal these five pairs exactly.
        QSet<QString> kinds;
        for (const Json &order : reply["info"]["orders"]) {
            kinds.insert(
                QStringLiteral("%1/%2").arg(order["statusId"].get<int>()).arg(order["fixedBooking"].get<int>()));
        }
        QCOMPARE(kinds, (QSet<QString> {"1/0", "2/0", "3/0", "1/1", "2/1"}));
        // Counts lock records per ground id; a ground with no locks reads as 0 through value().
        QHash<qint64, int> locks;
        for (const Json &lock : reply["info"]["occupys"])
            ++locks[lock["groundId"].get<qint64>()];
        const Json grounds = m_client->get(QStringLiteral("/setting/get_venue_list"),
            {{QStringLiteral("projectid"), m_project}, {QStringLiteral("search"), QString()}}, m_token)["info"];
        QCOMPARE(grounds.size(), std::size_t(6));
        // 08:00 to 22:00 by the hour: 15 columns.
        QCOMPARE(locks.value(grounds[5]["id"].get<qint64>()), 15);
        // The fifth ground in the venue list's order has three locked hours.
        QCOMPARE(locks.value(grounds[4]["id"].get<qint64>()), 3);
        const Json other = m_client->get(QStringLiteral("/booking/get_booking_info"),
            dayQuery(QStringLiteral("2024-03-05"), m_otherProject), m_token);
        // Compares the dumped text, so both keys must be present as empty arrays, not missing or
        // null.
        QCOMPARE(QString::fromStdString(other["info"].dump()), QStringLiteral(R"({"occupys":[],"orders":[]})"));
    }

    // The records' keys and JSON types: the numbers the grid compares are
    // JSON numbers.
    void theRecordsHaveTheirShapes()
    {
        const Json reply = m_client->get(
            QStringLiteral("/booking/get_booking_info"), dayQuery(QStringLiteral("2024-03-05"), m_project), m_token);
        QCOMPARE(codeOf(reply), 200);
        QCOMPARE(keysOf(reply["info"]), (QStringList {"occupys", "orders"}));
        for (const Json &lock : reply["info"]["occupys"]) {
            QCOMPARE(keysOf(lock), (QStringList {"groundId", "startTime"}));
            QVERIFY(lock["groundId"].is_number_integer() && lock["startTime"].is_number_integer());
        }
        const Json &orders = reply["info"]["orders"];
        QVERIFY(orders.size() >= 6);
        for (const Json &order : orders) {
            QCOMPARE(keysOf(order),
                (QStringList {"orderId", "groundId", "startTime", "endTime", "fixedBooking", "fixed_booking",
                    "statusId", "customerType", "realName", "mobile", "customerId", "cardId", "cardTypeId",
                    "cardTypeName", "unit", "leftNum", "realPrice", "remark", "icon", "createTime", "payid",
                    "payType"}));
            // These fields must be JSON integers, not numeric strings. QVERIFY2 names the key that
            // fails.
            for (const char *key : {"orderId", "groundId", "startTime", "endTime", "fixedBooking", "fixed_booking",
                     "statusId", "customerType"})
                QVERIFY2(order[key].is_number_integer(), key);
            // Both spellings of the fixed-booking mark must carry the same value.
            QVERIFY(order["fixedBooking"] == order["fixed_booking"]);
            QVERIFY(order["realName"].is_string() && order["cardId"].is_string());
            // Only the first 19 characters are compared, so anything after the seconds is not
            // checked.
            QCOMPARE(QString::fromStdString(order["createTime"].get<std::string>()).left(19),
                QStringLiteral("2024-03-05T10:00:00"));
        }
    }

    // Only the day's standing orders of the project's own grounds.
    void otherDaysCancelledOrdersAndOtherProjectsAreLeftOut()
    {
        // The day's order ids before the inserts, as one comma-joined string. Comparing it again
        // afterwards shows the new rows changed nothing for this day and project.
        const QString before = orderIds(QStringLiteral("2024-03-05"), m_project);
        const qint64 ground = firstGround(m_project);
        const qint64 otherGround = firstGround(m_otherProject);
        // Three orders that the 2024-03-05 grid of m_project must leave out: one on the next day,
        // one with status -1, and one on the other project's ground. start_secs 36000 is 10:00
        // (36000 / 3600).
        exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_type, customer_name, date, start_secs, "
                            "end_secs, status, created_at) VALUES "
                            "(1, %1, 0, '明天', '2024-03-06', 36000, 39600, 1, 0), "
                            "(1, %1, 0, '已取消', '2024-03-05', 72000, 75600, -1, 0), "
                            "(1, %2, 0, '网球', '2024-03-05', 36000, 37800, 2, 0)")
                 .arg(ground)
                 .arg(otherGround));
        // Two locks: one on the next day on this project's ground, and one on the other project's
        // ground on the demo day.
        exec(QStringLiteral("INSERT INTO ground_locks (org_id, ground_id, date, start_secs, created_at) VALUES "
                            "(1, %1, '2024-03-06', 36000, 0), (1, %2, '2024-03-05', 36000, 0)")
                 .arg(ground)
                 .arg(otherGround));
        QCOMPARE(orderIds(QStringLiteral("2024-03-05"), m_project), before);
        const Json tomorrow = m_client->get(
            QStringLiteral("/booking/get_booking_info"), dayQuery(QStringLiteral("2024-03-06"), m_project), m_token);
        // The next day holds exactly the one order and the one lock inserted above.
        QCOMPARE(tomorrow["info"]["orders"].size(), std::size_t(1));
        QCOMPARE(tomorrow["info"]["occupys"].size(), std::size_t(1));
        const Json tennis = m_client->get(QStringLiteral("/booking/get_booking_info"),
            dayQuery(QStringLiteral("2024-03-05"), m_otherProject), m_token);
        // The other project, empty in the demo day, now shows only its inserted order, recognised
        // by its name.
        QCOMPARE(tennis["info"]["orders"].size(), std::size_t(1));
        QCOMPARE(tennis["info"]["orders"][0]["realName"].get<std::string>(), std::string("网球"));
        QCOMPARE(tennis["info"]["occupys"].size(), std::size_t(1));
    }

    // Another organisation's project is unknown to a venue, and its grounds
    // and day are none of its business.
    void anotherOrganisationsProjectIsUnknown()
    {
        // The token of a freshly registered second organisation.
        const QByteArray second = registerSecondOrganisation();
        QVERIFY(!second.isEmpty());
        const Json reply = m_client->get(
            QStringLiteral("/booking/get_booking_info"), dayQuery(QStringLiteral("2024-03-05"), m_project), second);
        // The project id belongs to the first organisation, so the reply is 404 with the
        // unknown-project text rather than an empty day.
        QCOMPARE(codeOf(reply), 404);
        QCOMPARE(infoText(reply), QStringLiteral("项目不存在"));
        const Json grounds = m_client->get(QStringLiteral("/setting/get_venue_list"),
            {{QStringLiteral("projectid"), m_project}, {QStringLiteral("search"), QString()}}, second);
        // The venue list gives this organisation an empty info, not an error.
        QVERIFY(grounds["info"].empty());
    }

    // Each row gives the query fields, whether the admin token is sent, and the expected status
    // code.
    void requestsItCannotAnswer_data()
    {
        QTest::addColumn<Fields>("query");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("code");
        QTest::addRow("no date") << Fields {{"projectId", "1"}} << true << 400;
        QTest::addRow("an empty date") << Fields {{"date", ""}, {"projectId", "1"}} << true << 400;
        QTest::addRow("no such date") << Fields {{"date", "2024-02-30"}, {"projectId", "1"}} << true << 400;
        QTest::addRow("a date in another form") << Fields {{"date", "05/03/2024"}, {"projectId", "1"}} << true << 400;
        QTest::addRow("no project") << Fields {{"date", "2024-03-05"}} << true << 400;
        QTest::addRow("an empty project, as on a first run")
            << Fields {{"date", "2024-03-05"}, {"projectId", ""}} << true << 400;
        // Text that is not a number must be refused with 400 before any lookup can match.
        QTest::addRow("a project that is no number")
            << Fields {{"date", "2024-03-05"}, {"projectId", "1 OR 1=1"}} << true << 400;
        QTest::addRow("a project that does not exist")
            << Fields {{"date", "2024-03-05"}, {"projectId", "999"}} << true << 404;
        // The query itself is well formed; only the missing token should give 401.
        QTest::addRow("without a token") << Fields {{"date", "2024-03-05"}, {"projectId", "1"}} << false << 401;
    }

    void requestsItCannotAnswer()
    {
        QFETCH(Fields, query);
        QFETCH(bool, signedIn);
        QFETCH(int, code);
        const Json reply
            = m_client->get(QStringLiteral("/booking/get_booking_info"), query, signedIn ? m_token : QByteArray());
        QCOMPARE(codeOf(reply), code);
        // Every refusal must carry a non-empty info text.
        QVERIFY(!infoText(reply).isEmpty());
    }

    // A database made before orders had their fixed-booking mark and remark
    // gets them when it is opened.
    void anOlderDatabaseGetsTheNewColumns()
    {
        // Stops the service init started, so its database is left alone and a new fixture can take
        // its place.
        stopService();
        m_fixture = std::make_unique<ServiceFixture>();
        {
            // A separately named connection keeps these statements apart from the test bed's own.
            // The inner block destroys db and query before removeDatabase, which Qt warns about
            // while a connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(m_fixture->databasePath());
            QVERIFY(db.open());
            QSqlQuery query(db);
            // This orders table has no fixed-booking or remark column.
            QVERIFY2(query.exec(QStringLiteral(
                         "CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, org_id INTEGER NOT NULL, "
                         "pay_id TEXT NOT NULL DEFAULT '', ground_id INTEGER NOT NULL, customer_id INTEGER, "
                         "customer_type INTEGER NOT NULL DEFAULT 0, customer_name TEXT NOT NULL DEFAULT '', "
                         "customer_mobile TEXT NOT NULL DEFAULT '', date TEXT NOT NULL, start_secs INTEGER NOT NULL, "
                         "end_secs INTEGER NOT NULL, price REAL NOT NULL DEFAULT 0, real_price REAL NOT NULL DEFAULT "
                         "0, status INTEGER NOT NULL DEFAULT 1, payment_id INTEGER, card_id INTEGER, operator_id "
                         "INTEGER, created_at INTEGER NOT NULL, paid_at INTEGER)")),
                qPrintable(query.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        // The fixture takes its time from m_now, as with the other tests' service.
        m_fixture->setClock([this] { return m_now; });
        QString error;
        QVERIFY2(m_fixture->start(&error), qPrintable(error));
        // A new client is made for the new fixture's base URL.
        m_client = std::make_unique<ServiceTestClient>(m_fixture->baseUrl());
        m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
        const Json projects = m_client->get(QStringLiteral("/setting/get_project"), {}, m_token)["info"];
        const Json reply = m_client->get(QStringLiteral("/booking/get_booking_info"),
            dayQuery(QStringLiteral("2024-03-05"), QString::number(projects[0]["id"].get<qint64>())), m_token);
        QCOMPARE(codeOf(reply), 200);
        // The older table was created empty. Orders in the reply show the service filled it and
        // could answer the grid query with the added columns.
        QVERIFY(!reply["info"]["orders"].empty());
    }

private:
    // Returns the ids in the reply's order joined by commas, so reordering also fails the
    // comparison.
    QString orderIds(const QString &date, const QString &project)
    {
        QStringList ids;
        // The reply is kept: a loop over a part of a temporary would read freed memory.
        const Json reply = m_client->get(QStringLiteral("/booking/get_booking_info"), dayQuery(date, project), m_token);
        for (const Json &order : reply["info"]["orders"])
            ids.append(QString::number(order["orderId"].get<qint64>()));
        return ids.join(QLatin1Char(','));
    }

    // Returns 0 when the project has no grounds; rows inserted with that id belong to no listed
    // ground.
    qint64 firstGround(const QString &project)
    {
        const Json grounds = m_client->get(QStringLiteral("/setting/get_venue_list"),
            {{QStringLiteral("projectid"), project}, {QStringLiteral("search"), QString()}}, m_token)["info"];
        return grounds.empty() ? 0 : grounds[0]["id"].get<qint64>();
    }

    // A failed QVERIFY returns only from this helper: QTest records the failure, but the calling
    // test goes on.
    void exec(const QString &sql)
    {
        QSqlDatabase db = directDatabase();
        QVERIFY(db.isOpen());
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

    QByteArray m_token;
    QString m_project;
    QString m_otherProject;
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(ServiceBookingTest)
#include "test_service_booking.moc"
