/*
 * Tests pin ControllerRegistry's rules. It holds one instance per controller type, keeps the first
 * one put, and starts it through onInit once. On sign-out it clears every controller's account
 * state without dropping the controller. The small controllers in the anonymous namespace count
 * constructions and init runs, or register values with keepForAccount and hold a latest() callback
 * standing for an answer still in flight. init resets the registry before each test, so instances
 * from one test never reach the next.
 */
#include "session/controller_registry.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <functional>

namespace {

class CountingController : public Controller {
public:
    explicit CountingController(int tag) : tag(tag) { ++constructed; }
    int tag;
    int initRuns = 0;
    // Static so that putIfAbsent can be seen to construct only once. putIfAbsentConstructsOnlyOnce
    // zeroes it before counting.
    static inline int constructed = 0;

protected:
    void onInit() override { ++initRuns; }
};

class OtherController : public Controller { };

// Holds something learnt for the signed-in account and has a load on its way.
class AccountController : public Controller {
public:
    // learnt is initialised before this body runs, so registering it here hands the registry a
    // live member to clear.
    AccountController() { keepForAccount(learnt); }
    QString learnt = QStringLiteral("org A");
    // The callback is wrapped by latest() under the key "list". After clearAccountState, calling
    // it must not write "late" into learnt.
    std::function<void()> pendingAnswer = latest(QStringLiteral("list"), [this] { learnt = QStringLiteral("late"); });
};

// Another account's worth of state, kept in two values.
class OtherAccountController : public Controller {
public:
    OtherAccountController()
    {
        keepForAccount(ids);
        keepForAccount(page);
    }
    QList<int> ids {1, 2};
    int page = 3;
};

} // namespace

class TestControllerRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ControllerRegistry::resetForTesting(); }

    void findsNothingBeforePut() { QCOMPARE(ControllerRegistry::find<CountingController>(), nullptr); }

    void firstPutStaysAndStartsOnce()
    {
        auto *first = ControllerRegistry::put(std::make_unique<CountingController>(1));
        auto *second = ControllerRegistry::put(std::make_unique<CountingController>(2));
        // The second put returns the first instance, which keeps tag 1 and has run its init once.
        QCOMPARE(second, first);
        QCOMPARE(ControllerRegistry::find<CountingController>()->tag, 1);
        QCOMPARE(first->initRuns, 1);
    }

    void putIfAbsentConstructsOnlyOnce()
    {
        CountingController::constructed = 0;
        auto *a = ControllerRegistry::putIfAbsent<CountingController>(7);
        auto *b = ControllerRegistry::putIfAbsent<CountingController>(8);
        QCOMPARE(a, b);
        QCOMPARE(CountingController::constructed, 1);
        QCOMPARE(a->tag, 7);
    }

    void typesAreKeptApart()
    {
        auto *counting = ControllerRegistry::putIfAbsent<CountingController>(1);
        QCOMPARE(ControllerRegistry::find<OtherController>(), nullptr);
        auto *other = ControllerRegistry::putIfAbsent<OtherController>();
        // Both pointers are cast to QObject because their static types differ and could not be
        // compared otherwise.
        QVERIFY(static_cast<QObject *>(other) != static_cast<QObject *>(counting));
        QCOMPARE(ControllerRegistry::find<CountingController>(), counting);
    }

    // A sign-out: every controller forgets its account and stays registered;
    // an answer still on its way for that account changes nothing.
    void signOutClearsEveryControllerAndDropsItsAnswers()
    {
        auto *account = ControllerRegistry::putIfAbsent<AccountController>();
        auto *counting = ControllerRegistry::putIfAbsent<CountingController>(3);
        ControllerRegistry::clearAccountState();
        QCOMPARE(account->learnt, QString());
        // Plays the stale answer arriving after the clear; learnt must stay empty.
        account->pendingAnswer();
        QCOMPARE(account->learnt, QString());
        QCOMPARE(ControllerRegistry::find<AccountController>(), account);
        QCOMPARE(ControllerRegistry::find<CountingController>(), counting);
        // Clearing account state does not start a controller again.
        QCOMPARE(counting->initRuns, 1);
    }

    // Each controller says accountStateCleared once, and only when none of
    // them holds anything of the account: a view refreshing on either one
    // reads both afresh.
    void everyControllerIsClearBeforeAnyTells()
    {
        auto *account = ControllerRegistry::putIfAbsent<AccountController>();
        auto *other = ControllerRegistry::putIfAbsent<OtherAccountController>();
        QStringList told;
        // Each signal records what both controllers hold at that moment. Empty text and zeroes in
        // both entries show that every controller was cleared before either signal went out.
        const auto record = [&told, account, other](const QString &who) {
            told.append(
                QStringLiteral("%1:%2:%3:%4").arg(who, account->learnt).arg(other->ids.size()).arg(other->page));
        };
        connect(account, &Controller::accountStateCleared, this, [record] { record(QStringLiteral("account")); });
        connect(other, &Controller::accountStateCleared, this, [record] { record(QStringLiteral("other")); });
        ControllerRegistry::clearAccountState();
        // Sorted because the test does not fix the order in which the two controllers signal.
        told.sort();
        QCOMPARE(told, QStringList({QStringLiteral("account::0:0"), QStringLiteral("other::0:0")}));
        // Drops the controllers, and with them these connections, before the local told that the
        // lambdas reach by reference goes out of scope.
        ControllerRegistry::resetForTesting();
    }
};

QTEST_GUILESS_MAIN(TestControllerRegistry)
#include "test_controller_registry.moc"
