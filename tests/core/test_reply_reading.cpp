#include "api/base_entity.h"
#include "common/json.h"

#include <QTest>

namespace {
QByteArray nested(int depth, const QByteArray &open = "[", const QByteArray &close = "]")
{
    return open.repeated(depth) + close.repeated(depth);
}
} // namespace

class TestReplyReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void depthLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::addRow("512 lists deep") << nested(512) << true;
        QTest::addRow("513 lists deep") << nested(513) << false;
        QTest::addRow("100000 lists deep") << nested(100000) << false;
        QTest::addRow("deep maps") << QByteArray(R"({"a":)").repeated(600) + "1" + QByteArray("}").repeated(600)
                                   << false;
        QTest::addRow("brackets inside a text do not count")
            << QByteArray("[\"") + QByteArray("[").repeated(2000) + "\"]" << true;
        QTest::addRow("escaped quote keeps the text open") << QByteArray("[\"\\\"[[[[\", 1]") << true;
        QTest::addRow("escaped backslash ends before the quote")
            << QByteArray("[\"\\\\\", ") + nested(600) + "]" << false;
    }

    void depthLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        QCOMPARE(JsonUtils::parse(text).has_value(), read);
    }

    // Taking the payload over must read the envelope exactly as copying it does.
    void envelopeTakenOverReadsAsCopied_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addRow("list payload") << QByteArray(R"({"code":200,"info":[{"id":1}],"total":1})");
        QTest::addRow("message payload") << QByteArray(R"({"info":"失败","code":500})");
        QTest::addRow("no payload") << QByteArray(R"({"code":200})");
        QTest::addRow("null payload") << QByteArray(R"({"code":200,"info":null})");
        QTest::addRow("sign-in reply") << QByteArray(R"({"code":200,"info":"ok","roleStr":"1,2","token":"a.b.c"})");
        QTest::addRow("real code refused") << QByteArray(R"({"code":200.0,"info":[]})");
        QTest::addRow("numeric token refused") << QByteArray(R"({"code":200,"info":[],"token":5})");
        QTest::addRow("not a map") << QByteArray(R"([{"code":200}])");
    }

    void envelopeTakenOverReadsAsCopied()
    {
        QFETCH(QByteArray, text);
        const std::optional<Json> json = JsonUtils::parse(text);
        QVERIFY(json);
        const std::optional<BaseEntity> copied = BaseEntity::fromJson(*json);
        Json owned = *json;
        const std::optional<BaseEntity> taken = BaseEntity::fromJson(std::move(owned));
        QCOMPARE(taken.has_value(), copied.has_value());
        if (!copied) {
            return;
        }
        QCOMPARE(taken->code, copied->code);
        QCOMPARE(taken->total, copied->total);
        QCOMPARE(taken->roleStr, copied->roleStr);
        QCOMPARE(taken->token, copied->token);
        QCOMPARE(taken->info.has_value(), copied->info.has_value());
        if (copied->info) {
            QVERIFY(*taken->info == *copied->info);
        }
        QCOMPARE(taken->message(), copied->message());
    }

    // A failure reply whose message is a deep structure must not take the
    // client down when it is shown.
    void deepFailureReplyIsRefusedNotShown()
    {
        const QByteArray reply = R"({"code":500,"info":)" + nested(200000) + "}";
        QVERIFY(!JsonUtils::parse(reply));
        const std::optional<Json> shallow = JsonUtils::parse(QByteArray(R"({"code":500,"info":)" + nested(3) + "}"));
        QVERIFY(shallow);
        const std::optional<BaseEntity> entity = BaseEntity::fromJson(std::move(*shallow));
        QVERIFY(entity);
        QCOMPARE(entity->message(), QStringLiteral("[[[]]]"));
    }
};

QTEST_APPLESS_MAIN(TestReplyReading)
#include "test_reply_reading.moc"
