/*
 * Tests form encoding and decoding with Qt's data-driven tests: each `_data` slot adds named rows,
 * and its matching slot fetches one row at a time and compares the result. encodesMaps passes
 * whole FormData maps to FormEncoding::encode. decodesComponents passes percent-encoded bytes to
 * decodeComponent. roundTrips encodes a text with encodeComponent, checks that every output byte
 * is in a small allowed set, and then decodes it back to the original text.
 */
#include "api/form_data.h"

#include <QTest>

#include <cctype>

// Registering FormData as a metatype lets it be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(FormData)

class TestFormEncoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodesMaps_data()
    {
        QTest::addColumn<FormData>("data");
        QTest::addColumn<QByteArray>("expected");

        // An empty map gives an empty byte array, so no stray ampersand is emitted.
        QTest::addRow("empty map is empty, no separator") << FormData {} << QByteArray();
        // The expected text keeps the order in which the entries are written, so an encoder that
        // sorted by key would fail this row.
        QTest::addRow("entries in map order, not sorted")
            << FormData {{"zeta", "1"}, {"alpha", "2"}, {"Mid", "3"}} << QByteArray("zeta=1&alpha=2&Mid=3");
        // Each character becomes its UTF-8 bytes as upper-case %XX escapes, and the blank becomes
        // +, not %20.
        QTest::addRow("Chinese with a blank: UTF-8 bytes and +") << FormData {
            {"name", QStringLiteral("羽毛球 馆")}} << QByteArray("name=%E7%BE%BD%E6%AF%9B%E7%90%83+%E9%A6%86");
        // A null value, like the default FormValue in the next row, gives the key with no equals
        // sign. A separator is still placed between pairs wherever the bare key falls.
        QTest::addRow("value of nothing is the bare key")
            << FormData {{"a", "1"}, {"b", nullptr}} << QByteArray("a=1&b");
        QTest::addRow("bare key first still separated")
            << FormData {{"b", FormValue()}, {"a", "1"}} << QByteArray("b&a=1");
        // A literal + must become %2B so it is not read back as a blank, and & and = are escaped
        // so they cannot split or pair fields.
        QTest::addRow("plus, ampersand and equals inside a value")
            << FormData {{"q", "1+1 & x=y"}} << QByteArray("q=1%2B1+%26+x%3Dy");
        QTest::addRow("unreserved characters stay")
            << FormData {{"k-._~", "AZaz09-._~"}} << QByteArray("k-._~=AZaz09-._~");
        QTest::addRow("percent, slash and quote are encoded")
            << FormData {{"p", "100%/\"'"}} << QByteArray("p=100%25%2F%22%27");
        // An empty text differs from a null value: it keeps the trailing equals sign.
        QTest::addRow("empty text keeps the equals sign") << FormData {{"e", ""}} << QByteArray("e=");
        QTest::addRow("integers in decimal") << FormData {{"zero", 0}, {"big", 9999}, {"neg", -3},
            {"long", qint64(1) << 40}} << QByteArray("zero=0&big=9999&neg=-3&long=1099511627776");
        // Reals keep a decimal point even when whole, use the shortest digits that read back to
        // the same double, and never switch to exponent form, as the 1e21 and 1e-7 rows show.
        QTest::addRow("whole real keeps its point") << FormData {{"hours", 4.0}} << QByteArray("hours=4.0");
        QTest::addRow("real written shortest") << FormData {{"price", 0.1}} << QByteArray("price=0.1");
        QTest::addRow("real with many digits round-trips")
            << FormData {{"r", 12.345}, {"s", 1.0 / 3.0}} << QByteArray("r=12.345&s=0.3333333333333333");
        QTest::addRow("large real stays decimal") << FormData {{"r", 1e21}} << QByteArray("r=1000000000000000000000.0");
        QTest::addRow("tiny real stays decimal") << FormData {{"r", 1e-7}} << QByteArray("r=0.0000001");
        QTest::addRow("negative real") << FormData {{"r", -2.5}} << QByteArray("r=-2.5");
    }

    void encodesMaps()
    {
        QFETCH(FormData, data);
        QFETCH(QByteArray, expected);
        QCOMPARE(FormEncoding::encode(data), expected);
    }

    void decodesComponents_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<QString>("expected");

        QTest::addRow("plus is a blank") << QByteArray("a+b") << QStringLiteral("a b");
        QTest::addRow("encoded plus is a plus") << QByteArray("1%2B1") << QStringLiteral("1+1");
        QTest::addRow("UTF-8 bytes") << QByteArray("%E7%BE%BD%E6%AF%9B") << QStringLiteral("羽毛");
        QTest::addRow("lower-case hex") << QByteArray("%e7%be%bd") << QStringLiteral("羽");
        // Both + and %20 decode to a blank, so either spelling is accepted.
        QTest::addRow("%%20 is also a blank") << QByteArray("a%20b") << QStringLiteral("a b");
        QTest::addRow("empty") << QByteArray() << QString();
    }

    void decodesComponents()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(QString, expected);
        QCOMPARE(FormEncoding::decodeComponent(encoded), expected);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("text");

        // The rows cover leading and trailing blanks, all ASCII punctuation, text that already
        // looks encoded, a character outside the BMP stored as a surrogate pair, and control
        // characters.
        QTest::addRow("Chinese and blanks") << QStringLiteral("  羽毛球 馆 A区  ");
        QTest::addRow("every ASCII sign") << QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
        QTest::addRow("plus and percent sequences") << QStringLiteral("+%2B%20++");
        QTest::addRow("emoji outside the BMP") << QStringLiteral("🏸 court");
        QTest::addRow("line ends") << QStringLiteral("a\r\nb\tc");
    }

    void roundTrips()
    {
        QFETCH(QString, text);
        const QByteArray encoded = FormEncoding::encodeComponent(text);
        for (char c : encoded) {
            // The cast to unsigned char is needed because passing a negative char value to
            // std::isalnum is undefined behaviour. Only alphanumerics and - . _ ~ + % may appear
            // in the encoded output.
            const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || QByteArray("-._~+%").contains(c);
            // On failure, the whole encoded text is printed as the message.
            QVERIFY2(allowed, encoded.constData());
        }
        // Decoding must give back exactly the input, so the row with "+%2B%20++" fails if a
        // literal + or % in the text was left unescaped.
        QCOMPARE(FormEncoding::decodeComponent(encoded), text);
    }
};

// No application object is created, since encoding and decoding need no event loop.
QTEST_APPLESS_MAIN(TestFormEncoding)
#include "test_form_encoding.moc"
