#include "common/controller_registry.h"

#include <QTest>

namespace {

class CountingController : public Controller {
public:
    explicit CountingController(int tag) : tag(tag) { ++constructed; }
    int tag;
    int initRuns = 0;
    static inline int constructed = 0;

protected:
    void onInit() override { ++initRuns; }
};

class OtherController : public Controller { };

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
        QVERIFY(static_cast<QObject *>(other) != static_cast<QObject *>(counting));
        QCOMPARE(ControllerRegistry::find<CountingController>(), counting);
    }
};

QTEST_GUILESS_MAIN(TestControllerRegistry)
#include "test_controller_registry.moc"
