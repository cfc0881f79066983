/*
 * Checks the JSON reader and writer behind server replies: which bytes JsonUtils::parse accepts or
 * refuses, how accepted values are written back by toJson and toText, and what BaseEntity makes of
 * a parsed reply. Data-driven slots pair a *_data table of input bytes with a slot that fetches
 * each row and compares the outcome. Other slots cover the nesting limit, the byte cap, the
 * lifetime of payloads taken from a reply, and empty Json handles.
 */
#include "api/base_entity.h"
#include "common/json.h"

#include <QTest>

namespace {
// Builds depth opening marks followed by depth closing marks, so nested(3) gives "[[[]]]", nesting
// the default brackets three levels deep.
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
        // 512 levels is the deepest nesting accepted, and one more level is refused.
        QTest::addRow("512 lists deep") << nested(512) << true;
        QTest::addRow("513 lists deep") << nested(513) << false;
        QTest::addRow("100000 lists deep") << nested(100000) << false;
        // Six hundred objects nested through the key "a" pass the same limit, so objects count
        // toward depth as lists do.
        QTest::addRow("deep maps") << QByteArray(R"({"a":)").repeated(600) + "1" + QByteArray("}").repeated(600)
                                   << false;
        // The 2000 brackets sit inside one string and add no depth; only the outer list counts.
        QTest::addRow("brackets inside a text do not count")
            << QByteArray("[\"") + QByteArray("[").repeated(2000) + "\"]" << true;
        // The escaped quote does not close the string, so the four brackets after it are text and
        // the list is read.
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

    // Where readers part ways: what is read, what is refused, and how what is
    // read is written back.
    void readOrRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A null QString marks a refused row; an empty but non-null one would mean a read value
        // that writes back as nothing.
        QTest::addColumn<QString>("written"); // compact JSON; null: refused

        QTest::addRow("invalid UTF-8 in a text") << QByteArray("[\"a\xff\"]") << QString();
        QTest::addRow("invalid UTF-8 in a key") << QByteArray("{\"\xc3\x28\":1}") << QString();
        QTest::addRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]") << QString();
        QTest::addRow("UTF-8 cut short at the end") << QByteArray("[\"\xe5\x91\"]") << QString();
        QTest::addRow("lone surrogate escape") << QByteArray(R"(["\ud800"])") << QString();
        // A surrogate pair escape is joined into one character and written back as that character,
        // not as escapes.
        QTest::addRow("surrogate pair escape") << QByteArray(R"(["\ud83d\ude00"])") << QStringLiteral("[\"😀\"]");
        QTest::addRow("Chinese as it is") << QByteArray(R"({"n":"场馆"})") << QStringLiteral(R"({"n":"场馆"})");
        QTest::addRow("largest unsigned 64-bit integer")
            << QByteArray("[18446744073709551615]") << QStringLiteral("[18446744073709551615]");
        // One past the largest unsigned 64-bit value no longer fits an integer, so it becomes a
        // real and is written in exponent form.
        QTest::addRow("integer past 64 bits reads as a real")
            << QByteArray("[18446744073709551616]") << QStringLiteral("[1.8446744073709552e+19]");
        QTest::addRow("negative integer past 64 bits reads as a real")
            << QByteArray(R"({"a":-9223372036854775809})") << QStringLiteral(R"({"a":-9.223372036854776e+18})");
        QTest::addRow("digits of a long integer in a text stay") << QByteArray(
            R"(["123456789012345678901234567890",1])") << QStringLiteral(R"(["123456789012345678901234567890",1])");
        // 1e400 overflows a double and is refused instead of becoming infinity.
        QTest::addRow("real past the range of a real") << QByteArray("[1e400]") << QString();
        QTest::addRow("malformed number stays refused") << QByteArray("[012]") << QString();
        // A real that equals a whole number is written with ".0", so it stays a real when read
        // back.
        QTest::addRow("1e2 is a real") << QByteArray("[1e2]") << QStringLiteral("[100.0]");
        QTest::addRow("12.0 keeps its point") << QByteArray("[12.0,-0.0,0.5]") << QStringLiteral("[12.0,-0.0,0.5]");
        // Keys are kept as written, including repeats, rather than the later one replacing the
        // earlier.
        QTest::addRow("duplicate keys kept in order")
            << QByteArray(R"({"a":1,"b":2,"a":3})") << QStringLiteral(R"({"a":1,"b":2,"a":3})");
        QTest::addRow("empty body") << QByteArray() << QString();
        QTest::addRow("blank body") << QByteArray(" \n") << QString();
        QTest::addRow("two values") << QByteArray("{} {}") << QString();
        QTest::addRow("trailing comma") << QByteArray("[1,]") << QString();
        QTest::addRow("control character in a text") << QByteArray("[\"a\tb\"]") << QString();
        // (Not raw literals: the meta-object compiler misreads \" inside them.)
        QTest::addRow("escapes written back")
            << QByteArray("[\"a\\\"b\\\\c\\n\\u0001\"]") << QStringLiteral("[\"a\\\"b\\\\c\\n\\u0001\"]");
    }

    void readOrRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, written);
        const std::optional<Json> json = JsonUtils::parse(text);
        // The row's null marker decides whether the parse must succeed.
        QCOMPARE(json.has_value(), !written.isNull());
        if (json) {
            QCOMPARE(JsonUtils::toJson(*json), written);
        }
        // Bytes that are not a QByteArray of their own are read alike.
        QCOMPARE(JsonUtils::parse(QByteArrayView(text)).has_value(), !written.isNull());
    }

    // A real's text alone (toText, realText) is the one it has inside a
    // written list: the shortest form that reads back the same.
    void realsReadAsWritten()
    {
        // Every element here is a real, including the integer past 64 bits, which the loop below
        // checks one by one.
        const Json list = *JsonUtils::parse(QByteArray("[12.0,-0.0,0.5,1e2,450.5,0.1,1e29,-2.5e-7,5e-324,"
                                                       "1.7976931348623157e308,18446744073709551616]"));
        QStringList alone;
        for (const JsonView real : static_cast<const JsonView &>(list)) {
            QVERIFY(real.isReal());
            // realText on the double and toText on the element must give the same text.
            QCOMPARE(JsonUtils::realText(real.toDouble()), JsonUtils::toText(real));
            alone.append(JsonUtils::toText(real));
        }
        // Joining the per-element texts with commas must equal toJson of the whole list, so a real
        // is written the same alone or in a list.
        QCOMPARE(QStringLiteral("[") + alone.join(u',') + QStringLiteral("]"), JsonUtils::toJson(list));
        QCOMPARE(alone.mid(0, 5), (QStringList {"12.0", "-0.0", "0.5", "100.0", "450.5"}));
    }

    void longerThanTheCapIsRefused()
    {
        QByteArray text = "[1]";
        // Pads with spaces so the text is exactly kMaxBytes long; trailing whitespace is allowed
        // after the value.
        text += QByteArray(JsonUtils::kMaxBytes - text.size(), ' ');
        QVERIFY(JsonUtils::parse(text));
        // One byte past the cap makes the same text refused.
        text += ' ';
        QVERIFY(!JsonUtils::parse(text));
    }

    // A kept payload shares its parsed reply: it stays readable after the
    // reply's text, the reply's envelope and later replies are gone.
    void keptPayloadOutlivesItsReply()
    {
        std::optional<Json> kept;
        {
            // The text is overwritten below, so a kept payload that pointed into these bytes would
            // read 'x' instead.
            QByteArray text = R"({"code":200,"info":[{"id":7,"name":"一号"},{"id":8}]})";
            const std::optional<BaseEntity> entity = BaseEntity::fromJson(*JsonUtils::parse(text));
            QVERIFY(entity && entity->info);
            // Only the first element of info is kept; the entity and the parsed reply leave scope
            // at the closing brace.
            kept = entity->info->front();
            text.fill('x');
        }
        for (int i = 0; i < 3; ++i) {
            // Later parses of a similar reply must not reuse or overwrite what the kept payload
            // reads.
            QVERIFY(JsonUtils::parse(QByteArray(R"({"code":200,"info":[{"id":99,"name":"other"}]})")));
        }
        QVERIFY(kept && kept->isObject());
        // field returns the value as text, so the number 7 compares as "7".
        QCOMPARE(JsonUtils::field(*kept, "id"), QStringLiteral("7"));
        QCOMPARE(JsonUtils::field(*kept, "name"), QStringLiteral("一号"));
        // The copy must stay readable after the handle it was copied from is reset.
        const Json copy = *kept;
        kept.reset();
        QCOMPARE(JsonUtils::toJson(copy), QStringLiteral(R"({"id":7,"name":"一号"})"));
    }

    // Handles that start empty are values of their own kind.
    void emptyHandles()
    {
        QVERIFY(Json().isNull());
        QVERIFY(Json::array().isArray() && Json::array().empty());
        QVERIFY(Json::object().isObject() && Json::object().empty());
        QVERIFY(JsonView().isNull());
        // Asking an array for a key does not fail; it gives the text "null".
        QCOMPARE(JsonUtils::field(Json::array(), "a"), QStringLiteral("null"));
        // front() of an empty array gives a null value.
        QVERIFY(Json::array().front().isNull());
        int elements = 0;
        // Iterating an empty object yields nothing, and asking an array for its fields yields
        // none; both loops must leave elements at zero.
        for (const Json &element : Json::object()) {
            Q_UNUSED(element);
            ++elements;
        }
        for (const JsonField &field : Json::array().fields()) {
            Q_UNUSED(field);
            ++elements;
        }
        QCOMPARE(elements, 0);
    }

    // A failure reply whose message is a deep structure must not take the
    // client down when it is shown.
    void deepFailureReplyIsRefusedNotShown()
    {
        // 200000 levels is far past the nesting limit, so parse refuses the reply before
        // BaseEntity sees it.
        const QByteArray reply = R"({"code":500,"info":)" + nested(200000) + "}";
        QVERIFY(!JsonUtils::parse(reply));
        const std::optional<Json> shallow = JsonUtils::parse(QByteArray(R"({"code":500,"info":)" + nested(3) + "}"));
        QVERIFY(shallow);
        const std::optional<BaseEntity> entity = BaseEntity::fromJson(*shallow);
        QVERIFY(entity);
        // When info is not a string, message() gives its compact JSON text, here nested(3) as
        // "[[[]]]".
        QCOMPARE(entity->message(), QStringLiteral("[[[]]]"));
    }
};

QTEST_APPLESS_MAIN(TestReplyReading)
#include "test_reply_reading.moc"
