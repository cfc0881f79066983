/*
 * Tests how a reply's JSON becomes a BaseEntity and what the entity then offers. Each row's text
 * goes through JsonUtils::parse and BaseEntity::fromJson, and each optional field is compared with
 * the row, where `absent` stands for a missing number, a null QString for missing text and empty
 * bytes for a missing info. The rows mark where fromJson refuses the whole reply: a field of the
 * wrong JSON type, a token or total that is null, a code that is not an integer literal fitting a
 * signed 64-bit integer, or a top level that is not an object. The last two tests cover message()
 * and the success helpers, which point into the reply only when its code is 200.
 */
#include "api/base_entity.h"

#include <QTest>

namespace {
// A sentinel that no row uses as a real value, so value_or(absent) tells a missing field apart
// from every value the rows expect.
constexpr qint64 absent = -999999; // stands for "field absent" in the tables
} // namespace

class TestBaseEntity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("roleStr"); // null QString: absent
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("info"); // compact JSON; empty: absent

        // A reply without total is still usable; the list info comes back as compact JSON.
        QTest::addRow("success with a list, total absent")
            << QByteArray(R"({"code":200,"info":[1,2]})") << true << qint64(200) << absent << QString() << QString()
            << QByteArray("[1,2]");
        // With every field present, roleStr and token are kept as the texts given, and info keeps
        // its non-ASCII text when written back.
        QTest::addRow("sign-in reply with every field")
            << QByteArray(R"({"code":200,"info":{"orgName":"馆"},"total":0,"roleStr":"1,2,6","token":"a.b.c"})") << true
            << qint64(200) << qint64(0) << QStringLiteral("1,2,6") << QStringLiteral("a.b.c")
            << QByteArray(R"({"orgName":"馆"})");
        // A failure code still makes a usable envelope; only isSuccess tells it from success.
        QTest::addRow("failure code with a message")
            << QByteArray(R"({"code":500,"info":"手机号已存在"})") << true << qint64(500) << absent << QString()
            << QString() << QByteArray(R"("手机号已存在")");
        QTest::addRow("paged list with total")
            << QByteArray(R"({"code":200,"info":[],"total":37})") << true << qint64(200) << qint64(37) << QString()
            << QString() << QByteArray("[]");
        // A number in info is written back as it was sent, "12.0" and not "12".
        QTest::addRow("info a number") << QByteArray(R"({"code":200,"info":12.0})") << true << qint64(200) << absent
                                       << QString() << QString() << QByteArray("12.0");
        // Neither code nor total is required; without a code the entity is usable but no success.
        QTest::addRow("missing code leaves code absent") << QByteArray(R"({"info":"x"})") << true << absent << absent
                                                         << QString() << QString() << QByteArray(R"("x")");
        QTest::addRow("missing info leaves info absent")
            << QByteArray(R"({"code":200})") << true << qint64(200) << absent << QString() << QString() << QByteArray();
        // Null differs from absence: a token or total sent as null refuses the whole reply, while
        // leaving the key out does not.
        QTest::addRow("null token is unusable") << QByteArray(R"({"code":200,"info":"ok","token":null})") << false
                                                << absent << absent << QString() << QString() << QByteArray();
        QTest::addRow("null total is unusable") << QByteArray(R"({"code":200,"info":"ok","total":null})") << false
                                                << absent << absent << QString() << QString() << QByteArray();
        // Any integer code is taken, a negative one too.
        QTest::addRow("negative code") << QByteArray(R"({"code":-1,"info":"x"})") << true << qint64(-1) << absent
                                       << QString() << QString() << QByteArray(R"("x")");

        // The code must be a JSON integer literal: text, a boolean, and a real written with a
        // fraction or exponent are refused even when the value is whole.
        QTest::addRow("code as text is unusable") << QByteArray(R"({"code":"200","info":"x"})") << false << absent
                                                  << absent << QString() << QString() << QByteArray();
        QTest::addRow("code as a whole real is unusable") << QByteArray(R"({"code":200.0,"info":"x"})") << false
                                                          << absent << absent << QString() << QString() << QByteArray();
        QTest::addRow("code in exponent form is unusable")
            << QByteArray(R"({"code":2e2})") << false << absent << absent << QString() << QString() << QByteArray();
        QTest::addRow("code as boolean is unusable")
            << QByteArray(R"({"code":true})") << false << absent << absent << QString() << QString() << QByteArray();
        // 2^64 − 1 and 2^64 both lie beyond a signed 64-bit integer, and either refuses the reply
        // rather than being cut down or wrapped.
        QTest::addRow("code beyond 64 bits is unusable") << QByteArray(R"({"code":18446744073709551615})") << false
                                                         << absent << absent << QString() << QString() << QByteArray();
        QTest::addRow("code past what 64 bits hold is unusable")
            << QByteArray(R"({"code":18446744073709551616})") << false << absent << absent << QString() << QString()
            << QByteArray();
        QTest::addRow("code 1e2 is a real, unusable")
            << QByteArray(R"({"code":1e2})") << false << absent << absent << QString() << QString() << QByteArray();
        // Of repeated keys the last is read: the later code 200 wins here, and in the next row a
        // later code written as a real refuses the reply although the earlier one was an integer.
        QTest::addRow("of two codes the later counts")
            << QByteArray(R"({"code":500,"info":"x","code":200})") << true << qint64(200) << absent << QString()
            << QString() << QByteArray(R"("x")");
        QTest::addRow("a later real code spoils an earlier integer one")
            << QByteArray(R"({"code":200,"code":200.0})") << false << absent << absent << QString() << QString()
            << QByteArray();
        // total is held to the same rule as code, and roleStr and token must be strings; a number
        // or object in their place refuses the reply.
        QTest::addRow("total as a real is unusable") << QByteArray(R"({"code":200,"info":[],"total":2.5})") << false
                                                     << absent << absent << QString() << QString() << QByteArray();
        QTest::addRow("total as text is unusable") << QByteArray(R"({"code":200,"total":"3"})") << false << absent
                                                   << absent << QString() << QString() << QByteArray();
        QTest::addRow("roleStr as a number is unusable") << QByteArray(R"({"code":200,"roleStr":5})") << false << absent
                                                         << absent << QString() << QString() << QByteArray();
        QTest::addRow("token as a number is unusable") << QByteArray(R"({"code":200,"token":7})") << false << absent
                                                       << absent << QString() << QString() << QByteArray();
        QTest::addRow("token as an object is unusable") << QByteArray(R"({"code":200,"token":{}})") << false << absent
                                                        << absent << QString() << QString() << QByteArray();
        // Only a JSON object is an envelope; a list or a bare number is refused though it parses.
        QTest::addRow("a list is not an envelope")
            << QByteArray(R"([{"code":200}])") << false << absent << absent << QString() << QString() << QByteArray();
        QTest::addRow("a number is not an envelope")
            << QByteArray("200") << false << absent << absent << QString() << QString() << QByteArray();
    }

    void decodesEnvelopes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, usable);
        QFETCH(qint64, code);
        QFETCH(qint64, total);
        QFETCH(QString, roleStr);
        QFETCH(QString, token);
        QFETCH(QByteArray, info);

        const std::optional<Json> parsed = JsonUtils::parse(json);
        // Every row's text parses, so the rows test fromJson and not the parser.
        QVERIFY(parsed);
        const std::optional<BaseEntity> entity = BaseEntity::fromJson(*parsed);
        QCOMPARE(entity.has_value(), usable);
        // A refused reply has no fields to compare.
        if (!usable) {
            return;
        }
        QCOMPARE(entity->code.value_or(absent), code);
        QCOMPARE(entity->total.value_or(absent), total);
        // has_value against isNull keeps a missing text apart from an empty one, which value_or
        // alone would merge.
        QCOMPARE(entity->roleStr.has_value(), !roleStr.isNull());
        QCOMPARE(entity->roleStr.value_or(QString()), roleStr);
        QCOMPARE(entity->token.has_value(), !token.isNull());
        QCOMPARE(entity->token.value_or(QString()), token);
        // A present info always writes back as non-empty text, which is why empty bytes can stand
        // for its absence.
        QCOMPARE(entity->info.has_value(), !info.isEmpty());
        if (entity->info) {
            QCOMPARE(JsonUtils::toJson(*entity->info).toUtf8(), info);
        }
        // isSuccess holds for code 200 alone; a missing code falls back to `absent` here and so is
        // no success.
        QCOMPARE(entity->isSuccess(), code == 200);
    }

    void infoAsToastText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");

        // message() gives text info as it stands and any other info as compact JSON: spaces
        // removed, numbers as written and object keys in the order received; absent or null info
        // gives an empty string.
        QTest::addRow("text as it is") << QByteArray(R"({"code":500,"info":"卡号已存在"})")
                                       << QStringLiteral("卡号已存在");
        QTest::addRow("list as compact JSON")
            << QByteArray(R"({"code":500,"info":[1, "a"]})") << QStringLiteral(R"([1,"a"])");
        QTest::addRow("number as written") << QByteArray(R"({"code":500,"info":4.0})") << QStringLiteral("4.0");
        QTest::addRow("object keeps key order")
            << QByteArray(R"({"code":500,"info":{"b":1,"a":2}})") << QStringLiteral(R"({"b":1,"a":2})");
        QTest::addRow("absent is empty") << QByteArray(R"({"code":500})") << QString();
        QTest::addRow("null is empty") << QByteArray(R"({"code":500,"info":null})") << QString();
    }

    void infoAsToastText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // Every row here parses and is usable, so the parse result is taken without a check.
        const std::optional<BaseEntity> entity = BaseEntity::fromJson(*JsonUtils::parse(json));
        QVERIFY(entity);
        QCOMPARE(entity->message(), message);
    }
    void payloadOfSuccess_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: no reply at all
        QTest::addColumn<bool>("hasInfo");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<bool>("hasObject");

        // An empty optional stands for a request that got no reply; every helper then gives
        // nullptr.
        QTest::addRow("no reply") << QByteArray() << false << false << false;
        QTest::addRow("success with a list") << QByteArray(R"({"code":200,"info":[1]})") << true << true << false;
        QTest::addRow("success with an empty list") << QByteArray(R"({"code":200,"info":[]})") << true << true << false;
        QTest::addRow("success with an object")
            << QByteArray(R"({"code":200,"info":{"a":1}})") << true << false << true;
        QTest::addRow("success with a number") << QByteArray(R"({"code":200,"info":3})") << true << false << false;
        // A null info still counts for successInfo, but as neither list nor object.
        QTest::addRow("success with null info") << QByteArray(R"({"code":200,"info":null})") << true << false << false;
        QTest::addRow("success without info") << QByteArray(R"({"code":200})") << false << false << false;
        // A failure code or no code gives nullptr from every helper, whatever info holds.
        QTest::addRow("failure with a list") << QByteArray(R"({"code":500,"info":[1]})") << false << false << false;
        QTest::addRow("failure with an object") << QByteArray(R"({"code":201,"info":{}})") << false << false << false;
        QTest::addRow("no code") << QByteArray(R"({"info":[1]})") << false << false << false;
    }

    void payloadOfSuccess()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasInfo);
        QFETCH(bool, hasList);
        QFETCH(bool, hasObject);
        std::optional<BaseEntity> reply;
        if (!json.isEmpty()) {
            reply = BaseEntity::fromJson(*JsonUtils::parse(json));
            QVERIFY(reply);
        }
        // successInfo gives a pointer to the reply's info for a code-200 reply that has one, else
        // nullptr.
        const Json *info = successInfo(reply);
        QCOMPARE(info != nullptr, hasInfo);
        if (info)
            QCOMPARE(info, &*reply->info); // points into the reply, no copy
        // successList and successObject narrow successInfo by the type of info and, when they
        // answer, point at the same place.
        QCOMPARE(successList(reply) != nullptr, hasList);
        QCOMPARE(successObject(reply) != nullptr, hasObject);
        if (hasList)
            QCOMPARE(successList(reply), info);
        if (hasObject)
            QCOMPARE(successObject(reply), info);
    }
};

// No application object is needed, as nothing here runs an event loop.
QTEST_APPLESS_MAIN(TestBaseEntity)
#include "test_base_entity.moc"
