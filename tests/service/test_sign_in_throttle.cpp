#include "sign_in_throttle.h"

#include <QTest>

using booking::SignInThrottle;

// The counting of failed sign-ins by account and by client address.
class SignInThrottleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failuresOfAnAddressSlowItsOtherAccounts_data();
    void failuresOfAnAddressSlowItsOtherAccounts();
    void anAccountIsSlowedWhateverTheAddress_data();
    void anAccountIsSlowedWhateverTheAddress();
};

void SignInThrottleTest::failuresOfAnAddressSlowItsOtherAccounts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("slowed");
    QTest::addRow("another machine") << QStringLiteral("192.0.2.7") << true;
    QTest::addRow("another machine, IPv6") << QStringLiteral("2001:db8::7") << true;
    // Shared by every client of a service on loopback.
    QTest::addRow("loopback") << QStringLiteral("127.0.0.1") << false;
    QTest::addRow("loopback, IPv6") << QStringLiteral("::1") << false;
}

void SignInThrottleTest::failuresOfAnAddressSlowItsOtherAccounts()
{
    QFETCH(QString, address);
    QFETCH(bool, slowed);
    SignInThrottle throttle;
    const qint64 now = 1'000'000;
    // Twenty accounts, one failure each: none of them is slowed yet.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(throttle.admit(QStringLiteral("guess%1").arg(i), address, now), qint64(0));
    // An account that has not failed.
    QCOMPARE(throttle.admit(QStringLiteral("administrator"), address, now) > 0, slowed);
    QCOMPARE(throttle.admit(QStringLiteral("administrator"), QStringLiteral("192.0.2.8"), now), qint64(0));
}

void SignInThrottleTest::anAccountIsSlowedWhateverTheAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addRow("another machine") << QStringLiteral("192.0.2.7");
    QTest::addRow("loopback") << QStringLiteral("127.0.0.1");
}

void SignInThrottleTest::anAccountIsSlowedWhateverTheAddress()
{
    QFETCH(QString, address);
    SignInThrottle throttle;
    qint64 now = 1'000'000;
    for (int i = 0; i < 5; ++i)
        QCOMPARE(throttle.admit(QStringLiteral("administrator"), address, now), qint64(0));
    QCOMPARE(throttle.admit(QStringLiteral("administrator"), address, now), qint64(1000));
    QCOMPARE(throttle.admit(QStringLiteral("administrator"), QStringLiteral("192.0.2.9"), now), qint64(1000));
    // Once the wait is over, a right password clears the account.
    now += 1000;
    QCOMPARE(throttle.admit(QStringLiteral("administrator"), address, now), qint64(0));
    throttle.succeeded(QStringLiteral("administrator"), address);
    QCOMPARE(throttle.admit(QStringLiteral("administrator"), address, now), qint64(0));
}

QTEST_APPLESS_MAIN(SignInThrottleTest)
#include "test_sign_in_throttle.moc"
