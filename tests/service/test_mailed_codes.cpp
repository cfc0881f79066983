#include "service_fixture.h"
#include "service_test_client.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace {

// The seeded administrator's address, which resets; one that registers; one
// that nobody holds, whose resets are refused.
const QString kOwner = QStringLiteral("admin@korvel.example");
const QString kNewcomer = QStringLiteral("owner@venue.example");
const QString kStranger = QStringLiteral("stranger@venue.example");
const QString kTooOften = QStringLiteral("验证码发送过于频繁，请%1秒后再试");
const QString kWrongCode = QStringLiteral("验证码不正确");

} // namespace

// How often codes are mailed, how long they open what they open, and how
// many wrong guesses each takes.
class MailedCodesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void codesKeepTheirLimits_data();
    void codesKeepTheirLimits();
    void anOlderTableOfCodesIsReplaced();

private:
    void connectMailer();
    QString address(const QString &who) const;
    // Asks a code for `email`: a registration's for an address nobody holds,
    // a reset's for any other.
    Json mail(const QString &email);
    // Registers or resets with `code`, as the address asks.
    Json use(const QString &email, const QString &code);
    // Runs one step of a row (see codesKeepTheirLimits_data).
    void runStep(const QString &step);

    // Each address's codes, in the order they were mailed.
    QHash<QString, QStringList> m_mailed;
    int m_others = 0;
};

void MailedCodesTest::init()
{
    startService(false);
    m_mailed.clear();
    m_others = 0;
    connectMailer();
}

void MailedCodesTest::cleanup()
{
    stopService();
}

void MailedCodesTest::connectMailer()
{
    QObject::connect(&m_fixture->service(), &BookingService::codeMailed, &m_fixture->service(),
        [this](const QString &email, const QString &code) { m_mailed[email].append(code); });
}

QString MailedCodesTest::address(const QString &who) const
{
    if (who == u"owner")
        return kOwner;
    if (who == u"newcomer")
        return kNewcomer;
    return kStranger;
}

Json MailedCodesTest::mail(const QString &email)
{
    return sendCode(email, email != kOwner && email != kStranger);
}

Json MailedCodesTest::use(const QString &email, const QString &code)
{
    if (email == kNewcomer) {
        return m_client->post(
            QStringLiteral("/account/register"), registration(code, email, QStringLiteral("13912345678")));
    }
    return resetPassword(email, code, QStringLiteral("fresh99"));
}

void MailedCodesTest::codesKeepTheirLimits_data()
{
    // Steps in order, each checked as it goes:
    //   "mail <who>"           a code is mailed ("mail <who> 429 <n>": refused, try again in n seconds;
    //                          "mail <who> <code>": refused with that code)
    //   "mail <n> others"      n codes to n new addresses, each mailed
    //   "after <s>"            the clock moves on s seconds
    //   "use <who> <k>"        the k-th code mailed to the address opens its registration or reset
    //                          ("use <who> <k> 400": it does not)
    //   "guess <who> <n>"      n wrong codes, each refused
    // `who` is "owner" (an employee's address, which resets), "newcomer" (one
    // that registers) or "stranger" (one that nobody holds).
    QTest::addColumn<QStringList>("steps");
    QTest::addRow("one code a minute for an address, however often it is asked")
        << QStringList {"mail owner", "mail owner 429 60", "after 59", "mail owner 429 1", "after 1", "mail owner"};
    QTest::addRow("addresses are limited apart")
        << QStringList {"mail owner", "mail newcomer", "use owner 1", "use newcomer 1"};
    QTest::addRow("sixty codes a minute for the whole service")
        << QStringList {"mail 60 others", "mail owner 429 60", "after 59", "mail owner 429 1", "after 1", "mail owner"};
    QTest::addRow("the service's minute slides") << QStringList {"mail 30 others", "after 30", "mail 30 others",
        "mail owner 429 30", "after 30", "mail owner", "mail 29 others", "mail newcomer 429 30"};
    QTest::addRow("a request refused is no mail")
        << QStringList {"mail 59 others", "mail stranger 404", "mail stranger 404", "mail owner"};
    QTest::addRow("a new code leaves the live one working")
        << QStringList {"mail owner", "after 60", "mail owner", "use owner 1"};
    QTest::addRow("the newer code works as well")
        << QStringList {"mail owner", "after 60", "mail owner", "use owner 2"};
    QTest::addRow("a code is used once, and its address's others with it")
        << QStringList {"mail owner", "after 60", "mail owner", "use owner 2", "use owner 2 400", "use owner 1 400"};
    QTest::addRow("five wrong guesses use a code up") << QStringList {"mail owner", "guess owner 5", "use owner 1 400"};
    QTest::addRow("four wrong guesses leave it") << QStringList {"mail owner", "guess owner 4", "use owner 1"};
    QTest::addRow("an outsider's guesses lock no later code")
        << QStringList {"mail owner", "guess owner 5", "after 60", "mail owner", "use owner 2"};
    QTest::addRow("each code has its own five guesses") << QStringList {
        "mail owner", "guess owner 3", "after 60", "mail owner", "guess owner 2", "use owner 1 400", "use owner 2"};
    QTest::addRow("guesses while no code is live count against none")
        << QStringList {"guess owner 10", "mail owner", "use owner 1"};
    QTest::addRow("a code opens for ten minutes from its mailing")
        << QStringList {"mail owner", "after 600", "use owner 1"};
    QTest::addRow("and not a second longer") << QStringList {"mail owner", "after 601", "use owner 1 400"};
    QTest::addRow("a new request does not lengthen a code's life")
        << QStringList {"mail owner", "after 300", "mail owner", "after 301", "use owner 1 400", "use owner 2"};
    QTest::addRow("a registration takes any live code of its address")
        << QStringList {"mail newcomer", "after 60", "mail newcomer", "use newcomer 1"};
}

void MailedCodesTest::codesKeepTheirLimits()
{
    QFETCH(QStringList, steps);
    for (const QString &step : steps) {
        runStep(step);
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << "at the step" << step;
            return;
        }
    }
}

void MailedCodesTest::runStep(const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const QString verb = words.at(0);
    if (verb == u"after") {
        m_now = m_now.addSecs(words.at(1).toInt());
    } else if (verb == u"mail" && words.size() == 3 && words.at(2) == u"others") {
        for (int i = 0; i < words.at(1).toInt(); ++i) {
            const Json reply = mail(QStringLiteral("visitor%1@venue.example").arg(++m_others));
            QCOMPARE(codeOf(reply), 200);
        }
    } else if (verb == u"mail") {
        const QString email = address(words.at(1));
        const qsizetype before = m_mailed.value(email).size();
        const Json reply = mail(email);
        const int code = words.size() > 2 ? words.at(2).toInt() : 200;
        QCOMPARE(codeOf(reply), code);
        if (code == 429)
            QCOMPARE(infoText(reply), kTooOften.arg(words.at(3)));
        QCOMPARE(m_mailed.value(email).size(), before + (code == 200 ? 1 : 0));
    } else if (verb == u"use") {
        const QString email = address(words.at(1));
        const QStringList mailed = m_mailed.value(email);
        const qsizetype which = words.at(2).toInt() - 1;
        QVERIFY(which < mailed.size());
        const Json reply = use(email, mailed.at(which));
        const int code = words.size() > 3 ? words.at(3).toInt() : 200;
        QCOMPARE(codeOf(reply), code);
        if (code == 400)
            QCOMPARE(infoText(reply), kWrongCode);
    } else if (verb == u"guess") {
        const QString email = address(words.at(1));
        for (int i = 0; i < words.at(2).toInt(); ++i) {
            // A code of the right form that was never mailed to the address.
            QString guess = QStringLiteral("ZZZZZ%1").arg(i % 9 + 1);
            if (m_mailed.value(email).contains(guess))
                guess = QStringLiteral("YYYYYY");
            QCOMPARE(infoText(use(email, guess)), kWrongCode);
        }
    } else {
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

void MailedCodesTest::anOlderTableOfCodesIsReplaced()
{
    // The table an older version kept: one code an address.
    QSqlQuery query(directDatabase());
    QVERIFY(query.exec(QStringLiteral("DROP TABLE mailed_codes")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE mailed_codes (email TEXT PRIMARY KEY, code_hash TEXT NOT NULL, "
                                      "sent_at INTEGER NOT NULL, wrong_tries INTEGER NOT NULL DEFAULT 0)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO mailed_codes VALUES ('admin@korvel.example', 'x', 0, 0)")));
    query.finish();
    QString error;
    QVERIFY2(m_fixture->restart(&error), qPrintable(error));
    m_fixture->service().setClockForTesting([this] { return m_now; });
    m_client = std::make_unique<ServiceTestClient>(m_fixture->baseUrl());
    connectMailer();
    for (const char *step : {"mail owner", "after 60", "mail owner", "use owner 1"}) {
        runStep(QLatin1String(step));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(MailedCodesTest)
#include "test_mailed_codes.moc"
