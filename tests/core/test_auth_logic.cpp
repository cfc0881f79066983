/*
 * Tests the logic behind the login page under a fixed clock and scripted random draws: the image
 * captcha's drawing, refreshing and validation, the decoding of a token's payload, the parsing of
 * the shipped region data, and the send-code countdown. init points the clock at m_now and
 * shortens the countdown's tick before each test. cleanup hands the clock and the random source an
 * empty function afterwards, so one test's clock or draws do not carry into the next. The
 * countdown tests wait with QTRY macros, which turn the event loop until their condition holds or
 * the wait runs out.
 */
#include "common/clock.h"
#include "common/random_source.h"
#include "pages/secondary/login/captcha_logic.h"
#include "pages/secondary/login/email_code_logic.h"
#include "pages/secondary/login/region_logic.h"
#include "pages/secondary/login/token_payload_logic.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Encodes in the URL-safe base64 alphabet and drops the trailing '=' padding, the form token
// segments take, so the decoder must restore any padding itself.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Builds a three-part token around `payload`: the header and the third part are fixed, so only the
// middle part changes between rows, and decoding is expected to succeed whatever the third part
// holds.
QString token(const QByteArray &payload)
{
    return QString::fromLatin1(
        base64Url(R"({"alg":"HS256","typ":"JWT"})") + '.' + base64Url(payload) + ".c2lnbmF0dXJl");
}

} // namespace

class TestAuthLogic : public QObject {
    Q_OBJECT
private:
    // The time the clock reports during a test; tests move it on with addSecs to age a captcha.
    QDateTime m_now {QDate(2024, 3, 1), QTime(9, 0)};

private Q_SLOTS:
    void init()
    {
        // The lambda captures this, so a later change to m_now changes what the code under test
        // reads as now, with no new hook needed.
        Clock::setForTesting([this] { return m_now; });
        // Shortens the tick so that a 60-step countdown ends well within the time the QTRY waits
        // allow.
        SendCodeCountdown::setTickIntervalForTesting(1);
    }
    void cleanup()
    {
        Clock::setForTesting({});
        RandomSource::setForTesting({});
    }

    void captchaDrawsFourCharactersOfItsAlphabet()
    {
        // Each draw returns the next integer and ignores the bound passed in, so the four draws
        // are 0, 1, 2 and 3 and pick the alphabet's first four entries; the expected "abde" shows
        // that 'c' is not among them.
        quint32 next = 0;
        RandomSource::setForTesting([&next](quint32) { return next++; });
        ImageCaptchaController captcha;
        QCOMPARE(captcha.code(), QStringLiteral("abde"));
        QCOMPARE(captcha.drawnAt(), m_now);
        // The last entries of the alphabet are reachable too.
        next = 21;
        // The spy is set up before refresh, so the count of 1 shows that one refresh emits
        // codeChanged once.
        QSignalSpy spy(&captcha, &ImageCaptchaController::codeChanged);
        captcha.refresh();
        // Draws 21 to 24 give "3468", so index 24, the highest drawn here, maps to '8'.
        QCOMPARE(captcha.code(), QStringLiteral("3468"));
        QCOMPARE(spy.count(), 1);
    }

    void captchaValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<int>("expected");
        const int valid = int(ImageCaptchaController::Result::Valid);
        const int wrong = int(ImageCaptchaController::Result::Wrong);
        const int expired = int(ImageCaptchaController::Result::Expired);
        QTest::addRow("same case") << "aB3n" << 0 << valid;
        // Letter case is ignored, and ten seconds after drawing is well inside the validity.
        QTest::addRow("other letter case") << "Ab3N" << 10 << valid;
        QTest::addRow("one character off") << "aB3h" << 0 << wrong;
        QTest::addRow("too short") << "aB3" << 0 << wrong;
        // At exactly 600 seconds after drawing the code still validates, so the limit is
        // inclusive; one second later it has expired.
        QTest::addRow("still valid at 600 s") << "ab3n" << 600 << valid;
        QTest::addRow("expired after 600 s") << "aB3n" << 601 << expired;
        // A code that is both too old and wrong reports Expired, not Wrong.
        QTest::addRow("expiry is judged before the comparison") << "zzzz" << 601 << expired;
    }
    void captchaValidation()
    {
        QFETCH(QString, typed);
        QFETCH(int, secondsLater);
        QFETCH(int, expected);
        // a=0, B=11, 3=21, n=7
        QList<quint32> draws {0, 11, 21, 7};
        // takeFirst hands out the listed draws one per character in order, so the code is always
        // "aB3n".
        RandomSource::setForTesting([&draws](quint32) { return draws.takeFirst(); });
        ImageCaptchaController captcha;
        QCOMPARE(captcha.code(), QStringLiteral("aB3n"));
        // The clock moves only after the captcha is drawn, so secondsLater is the code's age when
        // it is validated.
        m_now = m_now.addSecs(secondsLater);
        QCOMPARE(int(captcha.validate(typed)), expected);
    }

    void tokenPayload_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("decoded");
        QTest::addRow("payload without padding") << token(R"({"employeeId":7,"orgId":"12"})") << true;
        // Seven bytes of JSON encode to ten characters whose two '=' signs base64Url drops, so the
        // decoder must put back two padding characters.
        QTest::addRow("payload whose length needs two padding characters") << token(R"({"a":1})") << true;
        QTest::addRow("two parts") << QStringLiteral("eyJhIjoxfQ.eyJhIjoxfQ") << false;
        // A token needs exactly three dot-separated parts: a fourth refuses it even though the
        // first three form a valid token.
        QTest::addRow("four parts") << token(R"({"a":1})") + ".x" << false;
        QTest::addRow("empty payload") << QStringLiteral("a..b") << false;
        QTest::addRow("not base64url") << QStringLiteral("a.e$J*.b") << false;
        // The payload must decode to a JSON object: a list, text that is not JSON, and bytes that
        // are not UTF-8 all refuse it.
        QTest::addRow("payload is a list") << token("[1,2]") << false;
        QTest::addRow("payload is not JSON") << token("hello") << false;
        QTest::addRow("payload is not UTF-8") << token("{\"a\":\"\xff\xfe\"}") << false;
        QTest::addRow("empty token") << QString() << false;
    }
    void tokenPayload()
    {
        QFETCH(QString, token);
        QFETCH(bool, decoded);
        QCOMPARE(TokenPayload::decode(token).has_value(), decoded);
    }

    void tokenPayloadKeepsClaims()
    {
        const auto payload = TokenPayload::decode(token(R"({"employeeId":7,"orgId":"12","n":"场馆"})"));
        QVERIFY(payload);
        // field gives each claim as text whatever its JSON type: the number 7 reads "7", the
        // string "12" reads "12", and a missing key reads as the text "null", not as an empty
        // string.
        QCOMPARE(JsonUtils::field(*payload, "employeeId"), QStringLiteral("7"));
        QCOMPARE(JsonUtils::field(*payload, "orgId"), QStringLiteral("12"));
        QCOMPARE(JsonUtils::field(*payload, "n"), QStringLiteral("场馆"));
        QCOMPARE(JsonUtils::field(*payload, "missing"), QStringLiteral("null"));
    }

    void shippedRegionDataHasThreeLevels()
    {
        // QFINDTESTDATA finds the file relative to the test's source, so the data that ships is
        // the data checked.
        const QString path = QFINDTESTDATA("../../assets/data/china_division/pca.json");
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const auto data = RegionData::fromJson(file.readAll());
        QVERIFY(data);
        QCOMPARE(data->provinces().size(), 31);
        QCOMPARE(data->provinceNames().first(), QStringLiteral("北京市"));
        // Municipalities are there, with their districts under one city entry.
        QCOMPARE(data->cityNames(QStringLiteral("上海市")), QStringList {QStringLiteral("市辖区")});
        QVERIFY(
            data->districtNames(QStringLiteral("北京市"), QStringLiteral("市辖区")).contains(QStringLiteral("海淀区")));
        QVERIFY(data->cityNames(QStringLiteral("广东省")).contains(QStringLiteral("深圳市")));
        QVERIFY(
            data->districtNames(QStringLiteral("广东省"), QStringLiteral("深圳市")).contains(QStringLiteral("南山区")));
        // An unknown city under a known province gives an empty list rather than a failure.
        QVERIFY(data->districtNames(QStringLiteral("广东省"), QStringLiteral("无此市")).isEmpty());
    }

    void regionDataRefusesOtherShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addRow("a list") << QByteArray("[]");
        // fromJson takes only a map of provinces to maps of cities to lists of district texts; a
        // wrong shape at any level, or text that is not JSON, refuses the whole input.
        QTest::addRow("cities not a map") << QByteArray(R"({"甲省":["乙市"]})");
        QTest::addRow("districts not a list") << QByteArray(R"({"甲省":{"乙市":"丙区"}})");
        QTest::addRow("a district not a text") << QByteArray(R"({"甲省":{"乙市":[1]}})");
        QTest::addRow("not JSON") << QByteArray("{");
    }
    void regionDataRefusesOtherShapes()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!RegionData::fromJson(json));
    }

    void countdownShowsEverySecondThenTurnsBack()
    {
        SendCodeCountdown countdown;
        QStringList titles;
        connect(&countdown, &SendCodeCountdown::titleChanged, this, [&titles](const QString &t) { titles.append(t); });
        countdown.start(60);
        // Nothing changes before the first tick.
        QCOMPARE(countdown.title(), SendCodeCountdown::kIdleTitle);
        QVERIFY(countdown.isRunning());
        // QTRY_VERIFY turns the event loop, letting the shortened ticks run until the countdown
        // stops.
        QTRY_VERIFY(!countdown.isRunning());
        QStringList expected;
        // One title per tick from 60 down to 2; the tick that would show 1 turns the button back
        // to the idle title instead.
        for (int n = 60; n >= 2; --n) {
            expected.append(QString::number(n) + QStringLiteral("秒后重新获取"));
        }
        expected.append(SendCodeCountdown::kIdleTitle);
        QCOMPARE(titles, expected);
    }

    void secondStartLeavesNoSecondTimer()
    {
        SendCodeCountdown countdown;
        countdown.start(60);
        // A second start while running must not leave a second timer: while running there is one
        // timer child, and none once the countdown ends.
        countdown.start(60);
        QTRY_VERIFY(countdown.title() != SendCodeCountdown::kIdleTitle);
        QTRY_COMPARE(countdown.findChildren<QTimer *>().size(), 1);
        QTRY_VERIFY(!countdown.isRunning());
        QCOMPARE(countdown.title(), SendCodeCountdown::kIdleTitle);
        // A timer left running would still be a child here.
        QTRY_COMPARE(countdown.findChildren<QTimer *>().size(), 0);
    }

    void stopTurnsTheButtonBackAtOnce()
    {
        SendCodeCountdown countdown;
        countdown.start(100000);
        // Waits for the first tick, so stop is tested on a countdown that has already changed the
        // title.
        QTRY_VERIFY(!countdown.isIdle());
        countdown.stop();
        // The title is idle right after stop, with no tick or turn of the event loop in between.
        QCOMPARE(countdown.title(), SendCodeCountdown::kIdleTitle);
        QVERIFY(!countdown.isRunning());
    }
};

// The GUI-less main still builds a core application, whose event loop the timers and QTRY waits
// need.
QTEST_GUILESS_MAIN(TestAuthLogic)
#include "test_auth_logic.moc"
