#include "api/network_tool.h"
#include "common/command_gate.h"
#include "core/scripted_http_server.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// A command of a kind is sent once while it is on its way, and can be sent
// again once its answer, its failure or the loss of its context has freed it.
class TestCommandGate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCommandOfAKindWaitsForTheFirst()
    {
        CommandGate gate;
        int answered = 0;
        auto first = gate.once(QStringLiteral("recharge"), [&answered](int) { ++answered; });
        QVERIFY(first);
        QVERIFY(!gate.once(QStringLiteral("recharge"), [&answered](int) { ++answered; }));
        // Another kind is not held up.
        QVERIFY(gate.once(QStringLiteral("extend"), [](int) {}));

        std::function<void(int)> handler = std::move(*first);
        first.reset();
        QVERIFY(gate.isBusy(QStringLiteral("recharge")));
        handler(1);
        QCOMPARE(answered, 1);
        QVERIFY(!gate.isBusy(QStringLiteral("recharge")));
        QVERIFY(gate.once(QStringLiteral("recharge"), [](int) {}));
    }

    // The handler may start the next command of its kind: the kind is free
    // before it runs.
    void handlerMaySendAgain()
    {
        CommandGate gate;
        bool sentAgain = false;
        auto first = gate.once(QStringLiteral("pay"),
            [&gate, &sentAgain](int) { sentAgain = gate.once(QStringLiteral("pay"), [](int) {}).has_value(); });
        (*first)(0);
        QVERIFY(sentAgain);
    }

    // A command whose handler is dropped unrun (its dialog closed) frees its
    // kind; a pass left from before a sign-out does not free a newer one.
    void droppedHandlersFreeOnlyTheirOwnKind()
    {
        CommandGate gate;
        {
            auto dropped = gate.once(QStringLiteral("book"), [](int) {});
            QVERIFY(gate.isBusy(QStringLiteral("book")));
        }
        QVERIFY(!gate.isBusy(QStringLiteral("book")));

        auto before = gate.once(QStringLiteral("book"), [](int) {});
        gate.clear();
        auto after = gate.once(QStringLiteral("book"), [](int) {});
        QVERIFY(after);
        before.reset();
        QVERIFY(gate.isBusy(QStringLiteral("book")));
    }

    // Through the service client: a slow answer keeps the kind held, its
    // arrival frees it, and a request whose context is gone frees it too.
    void heldUntilTheExchangeEnds()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":"ok"})", 300));
        NetworkTool::instance().setBaseUrlForTesting(server.url());

        CommandGate gate;
        bool answered = false;
        auto handler = gate.once(QStringLiteral("cancel"), [&answered](std::optional<BaseEntity>) { answered = true; });
        NetworkTool::instance().post(QStringLiteral("/x"), {}, this, std::move(*handler));
        QVERIFY(gate.isBusy(QStringLiteral("cancel")));
        QTRY_VERIFY(answered);
        QVERIFY(!gate.isBusy(QStringLiteral("cancel")));

        auto context = std::make_unique<QObject>();
        auto orphan
            = gate.once(QStringLiteral("cancel"), [](std::optional<BaseEntity>) { QFAIL("ran without context"); });
        NetworkTool::instance().post(QStringLiteral("/x"), {}, context.get(), std::move(*orphan));
        context.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!gate.isBusy(QStringLiteral("cancel")), 3000);
    }
};

QTEST_GUILESS_MAIN(TestCommandGate)
#include "test_command_gate.moc"
