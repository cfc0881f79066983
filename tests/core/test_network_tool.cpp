/*
 * Drives NetworkTool, the singleton that sends GET and POST exchanges to a base URL and hands each
 * handler an optional decoded envelope, against a ScriptedHttpServer that plays back a scripted
 * behaviour per request. A FakeLoadingHost, installed once as the LoadingHost, counts overlay
 * shows and dismissals so each test can tell when the shared waiting overlay appeared and went.
 * Before every test, init resets those counts and the time-outs and starts a fresh server that
 * answers a valid envelope. The exchange helper sends one request and spins the event loop until
 * the handler runs or waitMs passes, capturing what the handler received and whether the overlay
 * was still up then.
 */
#include "api/loading_host.h"
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/test_env.h"
#include "tools/secret_store.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"

#include <QNetworkProxy>
#include <QTest>

#include <memory>

// QTest data columns can only hold registered meta-types, and requestsAsSent_data puts FormData
// maps in a column.
Q_DECLARE_METATYPE(FormData)

namespace {

using Behaviour = ScriptedHttpServer::Behaviour;

// Stands in for the real overlay: showing is what the tool reads through isShowing, and shows and
// dismisses count the calls, so a test can require one show per exchange and a dismissal only
// where the answer ended the wait.
class FakeLoadingHost final : public LoadingHost {
public:
    // overlayAlreadyShowingIsNotShownAgain sets showing directly, so the tool finds an overlay
    // already up.
    bool isShowing() const override { return showing; }
    void show() override
    {
        ++shows;
        showing = true;
    }
    void dismiss() override
    {
        ++dismisses;
        showing = false;
    }
    // Not part of LoadingHost; init and each method round of exchangeOutcomes call it so the
    // counts start at zero for every exchange.
    void reset()
    {
        showing = false;
        shows = 0;
        dismisses = 0;
    }

    // Public so a test can put the host in a state without going through show().
    bool showing = false;
    int shows = 0;
    int dismisses = 0;
};

// What one exchange handed its handler, and what the overlay looked like then.
struct Outcome {
    bool called = false;
    // Empty when the tool handed the handler nullopt: the exchange failed or its body was not a
    // well-formed envelope.
    std::optional<BaseEntity> envelope;
    // Read inside the handler, so it shows whether the dismissal came before the handler ran, not
    // merely before the helper returned.
    bool overlayShowingInHandler = false;
};

// Stands for a missing code: value_or(absent) turns an empty code into this number, which no row
// expects as a real code; rows without an envelope carry it only to fill the column.
constexpr qint64 absent = -999999;
constexpr int defaultConnectMs = 2000;
// Kept short so the receive time-out rows end within a second; the scripted pause of receiveMs /
// 4, 150 ms here, stays well under it.
constexpr int defaultReceiveMs = 600;
// Upper bound on any wait for a handler, far above the default time-outs, so a wait that reaches
// it means the handler was not called in time.
constexpr int waitMs = 15000;

// Numeric code 200, an info object and a total: the default answer of every fresh server.
const QByteArray validEnvelope = R"({"code":200,"info":{"orders":[]},"total":3})";

} // namespace

class TestNetworkTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once; the host is a member of the test object, so it stays valid until cleanupTestCase
    // takes it out again.
    void initTestCase()
    {
        TestEnv::isolate();
        LoadingHost::install(&m_host);
    }

    // The time-outs are reset because several tests change them, and the base URL has to follow
    // the new server, whose port can differ from the last one's.
    void init()
    {
        m_host.reset();
        NetworkTool::instance().setTimeoutsForTesting(defaultConnectMs, defaultReceiveMs);
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        m_server->setScript(ScriptedHttpServer::answer(200, validEnvelope));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    }

    // Takes the host out before the test object, and with it m_host, is destroyed.
    void cleanupTestCase() { LoadingHost::install(nullptr); }

    // Every way an exchange can end, and what the caller and the overlay see.
    void exchangeOutcomes_data()
    {
        QTest::addColumn<int>("behaviour"); // -1: nobody listens
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("receiveMs");
        QTest::addColumn<bool>("yieldsEnvelope");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("overlayDismissed");

        // Behaviours travel as int in the table and are cast back in exchangeOutcomes; c and r are
        // shorthand for the default time-outs.
        const int answer = int(Behaviour::Answer);
        const int c = defaultConnectMs;
        const int r = defaultReceiveMs;

        // Answers that yield an envelope: a 200 or 201 status with a JSON object whose code is an
        // integer, whatever that code is, and the overlay is dismissed.
        QTest::addRow("valid envelope") << answer << 200 << validEnvelope << c << r << true << qint64(200) << true;
        QTest::addRow("other 2xx status is accepted")
            << answer << 201 << validEnvelope << c << r << true << qint64(200) << true;
        QTest::addRow("failure code is still an envelope")
            << answer << 200 << QByteArray(R"({"code":500,"info":"场地已被预订"})") << c << r << true << qint64(500)
            << true;
        // With no code key the envelope still arrives with code empty, which value_or turns into
        // absent.
        QTest::addRow("missing code yields envelope with code absent")
            << answer << 200 << QByteArray(R"({"info":"x"})") << c << r << true << absent << true;

        // Transport failures: no envelope, and the overlay is left up, since dismisses stays 0 and
        // showing stays true.
        QTest::addRow("refused connection") << -1 << 0 << QByteArray() << c << r << false << absent << false;
        QTest::addRow("status 500") << answer << 500 << validEnvelope << c << r << false << absent << false;
        QTest::addRow("status 404") << answer << 404 << validEnvelope << c << r << false << absent << false;
        // A 302 with no Location header ends the exchange as a failure rather than being followed.
        QTest::addRow("status 302 without location")
            << answer << 302 << validEnvelope << c << r << false << absent << false;
        // connectMs is raised to 60 s so that, when this exchange ends within waitMs, only the 600
        // ms receive time-out can have ended it.
        QTest::addRow("never answers: receive time-out")
            << int(Behaviour::NeverAnswer) << 200 << QByteArray() << 60000 << r << false << absent << false;
        QTest::addRow("closes mid-body") << int(Behaviour::CloseMidBody) << 200 << validEnvelope << c << r << false
                                         << absent << false;
        // Same raised connect time-out: the stall after part of the body is ended by the receive
        // time-out alone.
        QTest::addRow("stalls mid-body: receive time-out")
            << int(Behaviour::StallMidBody) << 200 << validEnvelope << 60000 << r << false << absent << false;
        // The body comes in pieces with pauses of receiveMs / 4 each, every pause shorter than the
        // receive time-out, and the exchange must still succeed.
        QTest::addRow("slow body with short pauses still arrives")
            << int(Behaviour::AnswerSlowly) << 200 << validEnvelope << c << r << true << qint64(200) << true;

        // The answer arrived, so the overlay is dismissed, but nothing usable was decoded and the
        // handler gets nullopt; empty bodies, non-JSON, truncated JSON and JSON that is not an
        // object all land here.
        QTest::addRow("empty body") << answer << 200 << QByteArray() << c << r << false << absent << true;
        QTest::addRow("204 with no body") << answer << 204 << QByteArray() << c << r << false << absent << true;
        QTest::addRow("not JSON") << answer << 200 << QByteArray("<html>busy</html>") << c << r << false << absent
                                  << true;
        QTest::addRow("truncated JSON") << answer << 200 << QByteArray(R"({"code":200,"info":[)") << c << r << false
                                        << absent << true;
        QTest::addRow("JSON list") << answer << 200 << QByteArray(R"([{"code":200}])") << c << r << false << absent
                                   << true;
        QTest::addRow("JSON number") << answer << 200 << QByteArray("200") << c << r << false << absent << true;
        QTest::addRow("JSON null") << answer << 200 << QByteArray("null") << c << r << false << absent << true;
        // Fields must have their exact JSON type: a code as text or as a real number is rejected,
        // not converted, and so are a real total and a numeric roleStr or token.
        QTest::addRow("code as text \"200\"")
            << answer << 200 << QByteArray(R"({"code":"200","info":"x"})") << c << r << false << absent << true;
        QTest::addRow("code as real 200.0")
            << answer << 200 << QByteArray(R"({"code":200.0,"info":"x"})") << c << r << false << absent << true;
        QTest::addRow("total as real 2.5") << answer << 200 << QByteArray(R"({"code":200,"info":[],"total":2.5})") << c
                                           << r << false << absent << true;
        QTest::addRow("roleStr as number 5")
            << answer << 200 << QByteArray(R"({"code":200,"roleStr":5})") << c << r << false << absent << true;
        QTest::addRow("token as number 7")
            << answer << 200 << QByteArray(R"({"code":200,"token":7})") << c << r << false << absent << true;
        // A lone 0xFF byte is never valid UTF-8, so a text holding it makes the whole envelope
        // fail.
        QTest::addRow("invalid UTF-8 in a text")
            << answer << 200 << QByteArray("{\"code\":200,\"info\":\"\xff\"}") << c << r << false << absent << true;
    }

    void exchangeOutcomes()
    {
        QFETCH(int, behaviour);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, connectMs);
        QFETCH(int, receiveMs);
        QFETCH(bool, yieldsEnvelope);
        QFETCH(qint64, code);
        QFETCH(bool, overlayDismissed);

        // Set per row; init restores the defaults before the next row.
        NetworkTool::instance().setTimeoutsForTesting(connectMs, receiveMs);
        // Points the tool at a port nobody listens on, so the connection is refused.
        if (behaviour < 0) {
            NetworkTool::instance().setBaseUrlForTesting(
                QUrl(QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::closedPort())));
        } else {
            // Pauses of receiveMs / 4, 150 ms for the default 600, drive the slow and stalling
            // behaviours.
            auto script = ScriptedHttpServer::script(Behaviour(behaviour), body, receiveMs / 4, 6);
            script.status = status;
            // Plain answers are not delayed, keeping those rows fast and clear of the receive
            // time-out.
            if (script.behaviour == Behaviour::Answer) {
                script.delayMs = 0;
            }
            m_server->setScript(script);
        }

        // Each row runs for both methods: every outcome in the table must hold for GET and POST
        // alike.
        for (const QByteArray &method : {QByteArray("GET"), QByteArray("POST")}) {
            // Counts start from zero for each method's exchange.
            m_host.reset();
            // The path and date map are arbitrary; the row's script answers any path the same way.
            const Outcome outcome
                = exchange(method, QStringLiteral("/booking/get_booking_info"), {{"date", "2026-12-16"}});
            QVERIFY2(outcome.called, method.constData());
            QCOMPARE(outcome.envelope.has_value(), yieldsEnvelope);
            if (yieldsEnvelope) {
                QCOMPARE(outcome.envelope->code.value_or(absent), code);
            }
            // The overlay is shown exactly once per exchange, failed or not.
            QCOMPARE(m_host.shows, 1);
            // Where the answer did not end the wait, the overlay is left up: no dismissal and
            // showing still true.
            QCOMPARE(m_host.dismisses, overlayDismissed ? 1 : 0);
            QCOMPARE(m_host.showing, !overlayDismissed);
            // A good answer ends the wait before it is decoded and handed on.
            QCOMPARE(outcome.overlayShowingInHandler, !overlayDismissed);
        }
    }

    // Far more than any service answer is given up on rather than buffered.
    void oversizedBodyFails_data()
    {
        QTest::addColumn<bool>("endless");
        QTest::addRow("announces 200 MiB") << false;
        QTest::addRow("body that never ends") << true;
    }

    void oversizedBodyFails()
    {
        QFETCH(bool, endless);
        // Endless keeps sending, StallMidBody sends part of the body and stops; both announce 200
        // MiB, 209,715,200 bytes, far more than any envelope.
        auto script = ScriptedHttpServer::script(endless ? Behaviour::Endless : Behaviour::StallMidBody, validEnvelope);
        script.announcedLength = qint64(200) * 1024 * 1024;
        m_server->setScript(script);
        // Both time-outs exceed waitMs, so a handler call within the wait can only come from the
        // tool giving up on the size.
        NetworkTool::instance().setTimeoutsForTesting(60000, 60000);
        const Outcome outcome = exchange("GET", QStringLiteral("/home/today_report"), {});
        QVERIFY(outcome.called);
        QVERIFY(!outcome.envelope);
        // Given up on like a transport failure: no dismissal.
        QCOMPARE(m_host.dismisses, 0);
    }

    // A connection that never opens is ended by the connect time-out even
    // though the receive time-out is far away. The proxy that never answers
    // the SOCKS greeting keeps the connection from ever opening.
    void connectThatNeverCompletesFails()
    {
        ScriptedHttpServer silentProxy;
        QVERIFY(silentProxy.listen());
        silentProxy.setScript(ScriptedHttpServer::script(Behaviour::NeverAnswer));
        // Application-wide, so the tool's requests go through the proxy that never answers.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), silentProxy.port()));
        // A host the test never serves; the request cannot get past the proxy anyway.
        NetworkTool::instance().setBaseUrlForTesting(QUrl(QStringLiteral("http://service.korvel.invalid")));
        // Connect time-out 300 ms and receive time-out 120 s, beyond waitMs: a handler called
        // within the wait shows that the connect time-out ended the exchange.
        NetworkTool::instance().setTimeoutsForTesting(300, 120000);

        const Outcome viaGet = exchange("GET", QStringLiteral("/home/today_report"), {});
        const Outcome viaPost = exchange("POST", QStringLiteral("/member/create_member"), {{"name", "x"}});
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // proxy set for every later test.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QVERIFY(viaGet.called);
        QVERIFY(!viaGet.envelope);
        QVERIFY(viaPost.called);
        QVERIFY(!viaPost.envelope);
        // Neither failure dismisses the overlay; the count covers both exchanges since init.
        QCOMPARE(m_host.dismisses, 0);
    }

    void requestsAsSent_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<FormData>("data");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        // One value of each kind the encoder meets: an int, a text with non-ASCII characters and a
        // space, a whole and a fractional double, a text holding '+' and '&', and a null.
        const FormData mixed {{"projectId", 7}, {"name", QStringLiteral("羽毛球 馆")}, {"hours", 4.0}, {"price", 0.1},
            {"remark", "1+1 & 2"}, {"coupon", nullptr}};
        // Expected form: keys in initializer order, 4.0 kept as 4.0, the name as UTF-8 percent
        // escapes with the space as '+', '+' and '&' escaped as %2B and %26, and the null value as
        // its bare key with no '='.
        const QByteArray encoded = "projectId=7&name=%E7%BE%BD%E6%AF%9B%E7%90%83+%E9%A6%86&hours=4.0&price=0.1"
                                   "&remark=1%2B1+%26+2&coupon";
        const QByteArray path = "/booking/get_booking_info";

        // target is the request line's path plus query, so a GET carries the encoded map after
        // '?'.
        QTest::addRow("GET puts the map in the query")
            << QByteArray("GET") << mixed << (path + '?' + encoded) << QByteArray();
        // An empty map must not leave a dangling '?'.
        QTest::addRow("GET with an empty map has no question mark")
            << QByteArray("GET") << FormData {} << path << QByteArray();
        // A POST keeps the path bare and sends the same encoding as its body.
        QTest::addRow("POST puts the map in the body") << QByteArray("POST") << mixed << path << encoded;
        QTest::addRow("POST with an empty map sends an empty body")
            << QByteArray("POST") << FormData {} << path << QByteArray();
    }

    void requestsAsSent()
    {
        QFETCH(QByteArray, method);
        QFETCH(FormData, data);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);

        // The same path the rows build their expected target from.
        const Outcome outcome = exchange(method, QStringLiteral("/booking/get_booking_info"), data);
        QVERIFY(outcome.envelope);
        // Exactly one request: the exchange is sent once, not repeated.
        QCOMPARE(m_server->requests().size(), 1);
        const ScriptedHttpServer::Request request = m_server->requests().constFirst();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        // Only POST bodies are checked for the form content type.
        if (method == "POST") {
            QCOMPARE(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        }
    }

    void getWithoutMapHasNoQuestionMark()
    {
        bool called = false;
        // The overload without a data map, unlike requestsAsSent's empty FormData.
        NetworkTool::instance().get(
            QStringLiteral("/home/get_setting_step"), this, [&called](std::optional<BaseEntity>) { called = true; });
        QTRY_VERIFY_WITH_TIMEOUT(called, waitMs);
        QCOMPARE(m_server->requests().constFirst().target, QByteArray("/home/get_setting_step"));
        // hasQuery tells a missing query from an empty one, which target alone would not show.
        QVERIFY(!m_server->requests().constFirst().hasQuery);
    }

    void authorizationCarriesStoredToken()
    {
        // Cleared first so the first request goes out with no token stored.
        StorageKeys::token.remove();
        exchange("GET", QStringLiteral("/a"), {});
        StorageKeys::token.setData(QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJvcmdJZCI6MX0.c2ln"));
        exchange("POST", QStringLiteral("/b"), {{"k", "v"}});
        StorageKeys::token.remove();
        exchange("GET", QStringLiteral("/c"), {});

        const QList<ScriptedHttpServer::Request> requests = m_server->requests();
        QCOMPARE(requests.size(), 3);
        // The header is sent on every request, empty when no token is stored, rather than left
        // out.
        for (const auto &request : requests) {
            QVERIFY2(request.hasHeader("authorization"), request.target.constData());
        }
        QCOMPARE(requests.at(0).header("authorization"), QByteArray());
        QCOMPARE(requests.at(1).header("authorization"), QByteArray("eyJhbGciOiJIUzI1NiJ9.eyJvcmdJZCI6MX0.c2ln"));
        QCOMPARE(requests.at(2).header("authorization"), QByteArray());
    }

    // A request made while the credential store is still being read (as the
    // program's first may be) is counted at once and goes out once the store
    // has answered, with the token only the store held.
    void requestWaitsForTheStoredToken()
    {
        // Stored and flushed, then the in-memory copy is dropped, so the token exists only in the
        // secret store and has to be read back.
        StorageKeys::token.setData(QStringLiteral("token-of-an-earlier-run"));
        StorageUtils::flush();
        SecretStore::instance().resetForTesting();
        // Confirms the cached value is gone before the request is made.
        QCOMPARE(StorageKeys::token.value(), QString());

        bool called = false;
        NetworkTool::instance().get(
            QStringLiteral("/first"), this, [&called](std::optional<BaseEntity>) { called = true; });
        // The request is made while the store is still being read.
        QVERIFY(!StorageUtils::secretsLoaded());
        // Counted in flight at once, before it can be sent.
        QCOMPARE(NetworkTool::instance().exchangesInFlight(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(called, waitMs);
        QCOMPARE(NetworkTool::instance().exchangesInFlight(), 0);
        QCOMPARE(m_server->requests().size(), 1);
        // The header carries the token read back from the store, not the empty value seen at call
        // time.
        QCOMPARE(m_server->requests().constFirst().header("authorization"), QByteArray("token-of-an-earlier-run"));
        // Removed so later tests start with no token.
        StorageKeys::token.remove();
    }

    // The token goes to the service only: a redirect to another address is
    // not followed, one within the service is.
    void redirectsStayWithTheService()
    {
        ScriptedHttpServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setScript(ScriptedHttpServer::answer(200, validEnvelope));
        // A token is stored, so following the redirect would carry it to the other server.
        StorageKeys::token.setData(QStringLiteral("secret-token"));

        auto away = ScriptedHttpServer::answer(302, {});
        // Location points at the second server's own address.
        away.location = elsewhere.url().toEncoded() + "/steal";
        // Scripts keyed by path let /away and /within answer differently while every other path
        // keeps the default valid envelope.
        m_server->setScript("/away", away);
        const Outcome awayOutcome = exchange("GET", QStringLiteral("/away"), {});
        QVERIFY(awayOutcome.called);
        QVERIFY(!awayOutcome.envelope);
        // The other server received no request at all.
        QVERIFY(elsewhere.requests().isEmpty());

        auto within = ScriptedHttpServer::answer(302, {});
        // Same server: followed, and the default script answers /moved with the valid envelope.
        within.location = m_server->url().toEncoded() + "/moved";
        m_server->setScript("/within", within);
        const Outcome withinOutcome = exchange("GET", QStringLiteral("/within"), {});
        QVERIFY(withinOutcome.envelope);
        QCOMPARE(withinOutcome.envelope->code, 200);
        // The last request the server saw is the followed one.
        QCOMPARE(m_server->requests().constLast().path, QByteArray("/moved"));
        StorageKeys::token.remove();
    }

    void overlayShownBeforeTheRequestLeaves()
    {
        bool called = false;
        NetworkTool::instance().get(
            QStringLiteral("/a"), this, [&called](std::optional<BaseEntity>) { called = true; });
        // Shown synchronously inside get(), before any event is processed.
        QCOMPARE(m_host.shows, 1);
        QVERIFY(m_host.showing);
        // No event loop has run yet, so the request has not reached the server.
        QVERIFY(m_server->requests().isEmpty());
        // Waits for the handler so this exchange does not run on into the next test.
        QTRY_VERIFY_WITH_TIMEOUT(called, waitMs);
    }

    void overlayAlreadyShowingIsNotShownAgain()
    {
        m_host.showing = true;
        const Outcome outcome = exchange("GET", QStringLiteral("/a"), {});
        QVERIFY(outcome.envelope);
        // The tool found the overlay already up and did not show it again, yet the answer still
        // dismisses it once.
        QCOMPARE(m_host.shows, 0);
        QCOMPARE(m_host.dismisses, 1);
    }

    void firstAnswerDismissesSharedOverlay()
    {
        // The /slow answer is held back 400 ms so the /fast one arrives first.
        m_server->setScript("/slow", ScriptedHttpServer::answer(200, R"({"code":200,"info":"slow"})", 400));
        m_server->setScript("/fast", ScriptedHttpServer::answer(200, R"({"code":200,"info":"fast"})"));

        Outcome slow;
        Outcome fast;
        NetworkTool::instance().get(QStringLiteral("/slow"), this, [&slow](std::optional<BaseEntity> e) {
            slow.called = true;
            slow.envelope = std::move(e);
        });
        NetworkTool::instance().post(QStringLiteral("/fast"), {}, this, [&fast](std::optional<BaseEntity> e) {
            fast.called = true;
            fast.envelope = std::move(e);
        });
        // Two exchanges in flight share a single showing of the overlay.
        QCOMPARE(m_host.shows, 1);

        QTRY_VERIFY_WITH_TIMEOUT(fast.called, waitMs);
        QVERIFY(!slow.called);
        // The first answer takes the overlay down although /slow is still in flight.
        QCOMPARE(m_host.dismisses, 1);
        QVERIFY(!m_host.showing);

        QTRY_VERIFY_WITH_TIMEOUT(slow.called, waitMs);
        // The later answer adds no dismissal.
        QCOMPARE(m_host.dismisses, 1);
        QCOMPARE(slow.envelope->message(), QStringLiteral("slow"));
        QCOMPARE(fast.envelope->message(), QStringLiteral("fast"));
    }

    void handlerOfDeletedContextIsNotCalled()
    {
        // A 100 ms delay leaves time to delete the context before the answer comes.
        m_server->setScript(ScriptedHttpServer::answer(200, validEnvelope, 100));
        auto context = std::make_unique<QObject>();
        bool called = false;
        NetworkTool::instance().get(
            QStringLiteral("/a"), context.get(), [&called](std::optional<BaseEntity>) { called = true; });
        context.reset();
        // The overlay is global: the answer still ends the wait, in the same
        // step in which the handler would have run.
        QTRY_COMPARE_WITH_TIMEOUT(m_host.dismisses, 1, waitMs);
        // Lets any call queued for the handler run before checking that it did not.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void handlerWithoutContextIsCalled()
    {
        bool called = false;
        // With no context object the handler still runs; called is set only for a real envelope.
        NetworkTool::instance().get(
            QStringLiteral("/a"), nullptr, [&called](std::optional<BaseEntity> e) { called = e.has_value(); });
        QTRY_VERIFY_WITH_TIMEOUT(called, waitMs);
    }

private:
    Outcome exchange(const QByteArray &method, const QString &path, const FormData &data)
    {
        // Shared with the handler: if the wait gives up, the helper returns while the exchange may
        // still answer, and the handler then writes into an Outcome its own copy keeps alive
        // instead of a gone stack object.
        auto outcome = std::make_shared<Outcome>();
        auto handler = [this, outcome](std::optional<BaseEntity> envelope) {
            outcome->called = true;
            outcome->envelope = std::move(envelope);
            // Read at handler time, for the checks that the dismissal comes before decoding.
            outcome->overlayShowingInHandler = m_host.showing;
        };
        if (method == "GET") {
            NetworkTool::instance().get(path, data, this, handler);
        } else {
            NetworkTool::instance().post(path, data, this, handler);
        }
        (void)QTest::qWaitFor([&] { return outcome->called; }, waitMs);
        // The wait's result above is ignored because callers check outcome.called themselves; the
        // Outcome is returned by value.
        return *outcome;
    }

    FakeLoadingHost m_host;
    // Replaced in init, so each test starts with an empty request log and its own port.
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// Tests run with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestNetworkTool)
#include "test_network_tool.moc"
