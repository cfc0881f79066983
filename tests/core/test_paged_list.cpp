/*
 * Checks PagedList, a list of CustomerModel rows loaded a page at a time through NetworkTool, as a
 * controller owns it. ListOwner builds one list with a query builder that sends only the page
 * number and a PagedReplyRule that decides how an answer is taken. Each test gets a fresh
 * ScriptedHttpServer, and cleanup settles pending work before dropping it so no exchange outlives
 * its server. The tests cover the two reply rules, when taken rows count as a new list, and the
 * page state that page bar choices and a sign-out leave.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "model/customer_model.h"
#include "session/controller_registry.h"
#include "session/paged_list.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// No filter state is needed, so the second template argument is an empty type.
struct NoFilter { };
using Rows = PagedList<CustomerModel, NoFilter>;

const QByteArray kPath = "/test/list";
// Two rows and a total of 2, loaded first in answers so every row starts from the same list.
const QByteArray kTwoRows = R"({"code":200,"info":[{"id":1,"realname":"甲"},{"id":2,"realname":"乙"}],"total":2})";

// A controller that owns one list, as a page controller does.
class ListOwner : public Controller {
public:
    explicit ListOwner(PagedReplyRule rule)
        : list(
            this, replies(), QString::fromLatin1(kPath),
            [](const Rows &rows) -> FormData {
                // Sends the page alone, so a request's query reads page=N, as pagesAndSignOut
                // checks.
                return {{QStringLiteral("page"), rows.page()}};
            },
            rule)
    {
    }

    Rows list;
};

// The realname of each row in order, for comparing against expected names.
QStringList names(const Rows &rows)
{
    QStringList out;
    for (const CustomerModel &row : rows.rows())
        out.append(row.realname);
    return out;
}

} // namespace

// Registered so the rule can be a data column.
Q_DECLARE_METATYPE(PagedReplyRule)

// The two ways a list takes an answer; the members' lists take the readable
// rows, the statements' take them whole (their own tests cover their lists).
class TestPagedList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnv::isolate(); }
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    }
    void cleanup()
    {
        // Pending exchanges finish before their server is destroyed.
        QVERIFY(settle());
        m_server.reset();
    }

    void answers_data()
    {
        QTest::addColumn<PagedReplyRule>("rule");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<qint64>("total");
        const auto readable = PagedReplyRule::ReadableRows;
        const auto whole = PagedReplyRule::WholeRows;
        // The names of kTwoRows: what stays shown when an answer is not taken.
        const QStringList before {"甲", "乙"};
        // The second entry of info is the number 7, not an object, so it cannot be read as a row;
        // the total is 9.
        const QByteArray oneUnreadable = R"({"code":200,"info":[{"id":3,"realname":"丙"},7],"total":9})";
        const QByteArray noTotal = R"({"code":200,"info":[{"id":3,"realname":"丙"}]})";
        const QByteArray refused = R"({"code":500,"info":"服务异常"})";
        // info is an object, not a list, with a total of 4.
        const QByteArray notAList = R"({"code":200,"info":{"a":1},"total":4})";
        // ReadableRows keeps the readable rows and reads a missing total as 0, but takes nothing
        // from a refusal code or an info that is not a list.
        QTest::addRow("readable: an unreadable row is left out")
            << readable << oneUnreadable << true << QStringList {"丙"} << qint64(9);
        QTest::addRow("readable: no total counts 0") << readable << noTotal << true << QStringList {"丙"} << qint64(0);
        QTest::addRow("readable: a refusal keeps the list") << readable << refused << false << before << qint64(2);
        QTest::addRow("readable: no list is no answer") << readable << notAList << false << before << qint64(2);
        // WholeRows takes the rows only if every one is readable yet still takes the total; it
        // needs a total, and takes the total alone when info is not a list.
        QTest::addRow("whole: an unreadable row keeps the rows, the total stands")
            << whole << oneUnreadable << true << before << qint64(9);
        QTest::addRow("whole: no total is no answer") << whole << noTotal << false << before << qint64(2);
        QTest::addRow("whole: a refusal keeps the list") << whole << refused << false << before << qint64(2);
        QTest::addRow("whole: no list, the total alone") << whole << notAList << true << before << qint64(4);
    }

    void answers()
    {
        QFETCH(PagedReplyRule, rule);
        QFETCH(QByteArray, body);
        QFETCH(bool, taken);
        QFETCH(QStringList, shown);
        QFETCH(qint64, total);
        ListOwner owner(rule);
        m_server->setScript(kPath, ScriptedHttpServer::answer(200, kTwoRows));
        owner.list.load();
        QTRY_COMPARE(owner.list.rows().size(), qsizetype(2));

        // The spy is made after the first load, so only the second answer counts.
        QSignalSpy told(&owner.list, &PagedListBase::rowsChanged);
        m_server->setScript(kPath, ScriptedHttpServer::answer(200, body));
        owner.list.load();
        // Waits for the second request to reach the server; settle then lets its answer be
        // handled.
        QTRY_COMPARE(m_server->requestsTo(kPath).size(), qsizetype(2));
        QVERIFY(settle());
        // A taken answer signals rowsChanged exactly once; one not taken signals nothing.
        QCOMPARE(told.count(), taken ? 1 : 0);
        QCOMPARE(names(owner.list), shown);
        QCOMPARE(owner.list.total(), total);
    }

    // Whether the rows taken are a list new as a whole, which a view takes by
    // a reset, or the same list again, which it takes in place by identity.
    void newListOrTheSameAgain()
    {
        ListOwner owner(PagedReplyRule::ReadableRows);
        m_server->setScript(kPath, ScriptedHttpServer::answer(200, kTwoRows));
        // Each call makes its own spy before loading and waits up to kWaitBoundMs for rowsChanged.
        const auto loaded = [&owner] {
            QSignalSpy told(&owner.list, &PagedListBase::rowsChanged);
            owner.list.load();
            return told.wait(kWaitBoundMs);
        };
        QVERIFY(loaded());
        QVERIFY2(owner.list.rowsAreNewList(), "the first rows");
        // A row the service changed in place, then shown: the same list.
        owner.list.editableRows().first().realname = QStringLiteral("甲乙");
        QVERIFY2(!owner.list.rowsAreNewList(), "a row changed in place");
        QVERIFY(loaded());
        QVERIFY2(!owner.list.rowsAreNewList(), "the same page again");
        // A different page makes the next rows a new list.
        owner.list.setPage(1);
        QVERIFY(loaded());
        QVERIFY2(owner.list.rowsAreNewList(), "another page");
    }

    // Page choices as the page bar makes them, and what a sign-out leaves.
    void pagesAndSignOut()
    {
        ControllerRegistry::resetForTesting();
        // Placed in the registry so clearAccountState reaches the list.
        auto *owner = ControllerRegistry::put(std::make_unique<ListOwner>(PagedReplyRule::ReadableRows));
        Rows &list = owner->list;
        // Wires the bar's page request to the list the way the page bar is used.
        QObject::connect(&list.pager, &PageBarController::pageRequested, &list, &PagedListBase::showPage);
        m_server->setScript(kPath, ScriptedHttpServer::answer(200, kTwoRows));
        QSignalSpy highlighted(&list, &PagedListBase::pagerIndexChanged);

        // Through pageRequested and showPage this loads page 3 and moves the highlight once.
        list.pager.setPage(3);
        QTRY_COMPARE(m_server->requestsTo(kPath).size(), qsizetype(1));
        QCOMPARE(m_server->requestsTo(kPath).last().query, QByteArray("page=3"));
        QCOMPARE(list.pagerIndex(), 3);
        QCOMPARE(highlighted.count(), 1);
        // A search reloads the current page; the page stays 3.
        list.search(QStringLiteral("手机号"));
        QTRY_COMPARE(m_server->requestsTo(kPath).size(), qsizetype(2));
        QCOMPARE(m_server->requestsTo(kPath).last().query, QByteArray("page=3"));
        QCOMPARE(list.searchType(), QStringLiteral("手机号"));
        // Back to the first page: once, also when page 0 is what the bar shows.
        for (int round = 1; round <= 2; ++round) {
            // Each round waits for its own request, the third and then the fourth in all.
            list.backToFirstPage();
            QTRY_COMPARE(m_server->requestsTo(kPath).size(), qsizetype(2 + round));
            QCOMPARE(m_server->requestsTo(kPath).last().query, QByteArray("page=0"));
            QCOMPARE(list.pagerIndex(), 0);
        }
        QVERIFY(settle());
        // No further request after settling: four in all.
        QCOMPARE(m_server->requestsTo(kPath).size(), qsizetype(4));
        // The highlight moved to 3 and to 0; the second return to 0 did not signal again.
        QCOMPARE(highlighted.count(), 2);

        // Dates, search text and page are set away from their defaults so the clearing below has
        // something to undo.
        list.setDates(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-02"));
        list.searchInput.setText(QStringLiteral("张"));
        list.pager.setPageSilently(2);
        list.setPage(2);
        ControllerRegistry::clearAccountState();
        QVERIFY(list.rows().isEmpty());
        QCOMPARE(list.total(), 0);
        QCOMPARE(list.page(), 0);
        QCOMPARE(list.pagerIndex(), 0);
        QCOMPARE(list.pager.page(), 0);
        QCOMPARE(list.searchType(), QString());
        QCOMPARE(list.searchInput.text(), QString());
        QCOMPARE(list.startDate() + list.endDate(), QString());
        // Empties the registry so this owner does not reach later tests.
        ControllerRegistry::resetForTesting();
    }

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
};

QTEST_GUILESS_MAIN(TestPagedList)
#include "test_paged_list.moc"
