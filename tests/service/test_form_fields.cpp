/*
 * Checks booking::FormFields::decode on percent-encoded form text, with no server involved.
 * decodesFields gives each row an encoded form, a key to look up, whether that key should be
 * present, its decoded value and how many keys the decode keeps. namesTheFirstFieldThatIsNoText
 * checks which field invalidField() reports, if any. Together the rows fix the decoding rules: '+'
 * reads as a blank and '%2B' as a plus, broken escapes stay as typed, the first value of a
 * repeated key counts, and empty pairs are dropped. Bytes that do not form UTF-8 are reported by
 * key rather than altered.
 */
#include "form_decoder.h"

#include <QTest>

using booking::FormFields;

// Holds no state. Each slot decodes only its own row's input, so the rows can run in any order.
class FormFieldsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesFields_data();
    void decodesFields();
    void namesTheFirstFieldThatIsNoText_data();
    void namesTheFirstFieldThatIsNoText();
};

void FormFieldsTest::decodesFields_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    // size is the number of keys the decode keeps. A repeated key counts once and a skipped empty
    // pair not at all, so "a=1&a=2" gives 1 and "&&a=1&" gives 1.
    QTest::addColumn<int>("size");

    // The 'page' key is not looked up here; the size of 2 shows that both pairs were kept.
    QTest::addRow("plain pair") << QByteArray("page=0&pageSize=20") << QStringLiteral("pageSize") << true
                                << QStringLiteral("20") << 2;
    QTest::addRow("plus is a blank") << QByteArray("words=a+b") << QStringLiteral("words") << true
                                     << QStringLiteral("a b") << 1;
    // The '+' to blank rule applies only to a literal plus, so an escaped '%2B' must come out as a
    // plus and not as a blank.
    QTest::addRow("encoded plus stays a plus")
        << QByteArray("words=a%2Bb") << QStringLiteral("words") << true << QStringLiteral("a+b") << 1;
    QTest::addRow("Chinese in UTF-8") << QByteArray("name=%E5%BC%A0+%E4%B8%89") << QStringLiteral("name") << true
                                      << QStringLiteral("张 三") << 1;
    // '%6D' decodes inside a key just as it does in a value, so "na%6De" is found under "name".
    QTest::addRow("encoded key") << QByteArray("na%6De=x") << QStringLiteral("name") << true << QStringLiteral("x")
                                 << 1;
    // A bare key with no '=' is present with an empty value. An absent key is different: its
    // value() is an empty optional, as the 'absent key' row checks.
    QTest::addRow("bare key has an empty value")
        << QByteArray("a=1&b") << QStringLiteral("b") << true << QString() << 2;
    QTest::addRow("empty value") << QByteArray("b=") << QStringLiteral("b") << true << QString() << 1;
    QTest::addRow("equals sign inside the value")
        << QByteArray("t=a=b") << QStringLiteral("t") << true << QStringLiteral("a=b") << 1;
    QTest::addRow("first of a repeated key counts")
        << QByteArray("a=1&a=2") << QStringLiteral("a") << true << QStringLiteral("1") << 1;
    QTest::addRow("empty pairs are skipped")
        << QByteArray("&&a=1&") << QStringLiteral("a") << true << QStringLiteral("1") << 1;
    // '%ZZ' and a trailing '%' are no valid escapes. They pass through as typed instead of failing
    // the form, and the next row checks the same for a '%' at the very end of the input.
    QTest::addRow("broken escape kept as typed")
        << QByteArray("w=%ZZ%") << QStringLiteral("w") << true << QStringLiteral("%ZZ%") << 1;
    QTest::addRow("percent sign at the end")
        << QByteArray("w=50%") << QStringLiteral("w") << true << QStringLiteral("50%") << 1;
    QTest::addRow("lower-case escape") << QByteArray("w=%e5%bc%a0") << QStringLiteral("w") << true
                                       << QStringLiteral("张") << 1;
    QTest::addRow("absent key") << QByteArray("a=1") << QStringLiteral("b") << false << QString() << 1;
    // An empty input gives no fields at all, so size is 0 and any lookup finds nothing.
    QTest::addRow("nothing at all") << QByteArray() << QStringLiteral("a") << false << QString() << 0;
}

void FormFieldsTest::decodesFields()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(int, size);
    const FormFields fields = FormFields::decode(encoded);
    // contains() and value().has_value() must agree. The value is dereferenced only when present,
    // because an absent key gives an empty optional.
    QCOMPARE(fields.contains(key), present);
    QCOMPARE(fields.value(key).has_value(), present);
    if (present)
        QCOMPARE(*fields.value(key), value);
    QCOMPARE(int(fields.size()), size);
}

// Bytes that are no UTF-8 in a key or a value: the first such field is named
// by its key (a key that is itself no text, percent-encoded), the rest of the
// form read as usual.
void FormFieldsTest::namesTheFirstFieldThatIsNoText_data()
{
    QTest::addColumn<QByteArray>("encoded");
    // invalid is empty when the whole form is text. Otherwise it is the key as a refusal would
    // name it, still percent-encoded when the key itself is no text.
    QTest::addColumn<QString>("invalid");

    QTest::addRow("all text") << QByteArray("a=1&name=%E5%BC%A0&e=%F0%9F%98%80") << QString();
    QTest::addRow("ASCII only") << QByteArray("a=1&b") << QString();
    // Up to 'the last code point', every row is a valid boundary sequence and must not be
    // reported: the least sequence of each length, and the code points on either side of the
    // surrogates.
    QTest::addRow("two-byte at its least") << QByteArray("a=%C2%80") << QString();
    QTest::addRow("three-byte at its least") << QByteArray("a=%E0%A0%80") << QString();
    QTest::addRow("four-byte at its least") << QByteArray("a=%F0%90%80%80") << QString();
    QTest::addRow("the last before the surrogates") << QByteArray("a=%ED%9F%BF") << QString();
    QTest::addRow("the first after the surrogates") << QByteArray("a=%EE%80%80") << QString();
    QTest::addRow("the last code point") << QByteArray("a=%F4%8F%BF%BF") << QString();
    QTest::addRow("a byte never in UTF-8") << QByteArray("a=1&b=%FF") << "b";
    QTest::addRow("F8 leads no sequence") << QByteArray("b=%F8%88%80%80%80") << "b";
    QTest::addRow("a continuation byte first") << QByteArray("b=%80") << "b";
    // An overlong form spends more bytes than its code point needs. It is refused even when that
    // code point would be an ordinary character.
    QTest::addRow("overlong NUL") << QByteArray("b=%C0%80") << "b";
    QTest::addRow("overlong slash") << QByteArray("b=%C0%AF") << "b";
    QTest::addRow("overlong in three bytes") << QByteArray("b=%E0%9F%BF") << "b";
    QTest::addRow("overlong in four bytes") << QByteArray("b=%F0%8F%BF%BF") << "b";
    QTest::addRow("the first surrogate") << QByteArray("b=%ED%A0%80") << "b";
    QTest::addRow("the last surrogate") << QByteArray("b=%ED%BF%BF") << "b";
    QTest::addRow("past U+10FFFF") << QByteArray("b=%F4%90%80%80") << "b";
    QTest::addRow("cut short at the end") << QByteArray("b=%E5%BC") << "b";
    QTest::addRow("cut short by a letter") << QByteArray("b=%E5%BCx") << "b";
    // The 0xFF byte here comes unescaped, so validity is checked on the decoded bytes and not only
    // on bytes that came from escapes.
    QTest::addRow("raw byte, not escaped") << QByteArray("b=D\xff") << "b";
    // Both fields are bad, and only the one earlier in the form is named.
    QTest::addRow("the first of two") << QByteArray("a=%FF&b=%FF") << "a";
    // value("a") would return the first value, "1". The later value is still checked, so 'a' is
    // named.
    QTest::addRow("a repeated key's second value") << QByteArray("a=1&a=%FF") << "a";
    // A key whose bytes are no text is named in its percent-encoded form, exactly as it was sent.
    QTest::addRow("a key") << QByteArray("na%FFme=x") << "na%FFme";
    QTest::addRow("a bare key") << QByteArray("a=1&%C0%AF") << "%C0%AF";
}

void FormFieldsTest::namesTheFirstFieldThatIsNoText()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QString, invalid);
    const FormFields fields = FormFields::decode(encoded);
    // value_or(QString()) lets a form with nothing invalid compare equal to an empty column. The
    // next check tells that case apart from a field named by an empty string.
    QCOMPARE(fields.invalidField().value_or(QString()), invalid);
    QCOMPARE(fields.invalidField().has_value(), !invalid.isEmpty());
}

// QTEST_APPLESS_MAIN creates no QCoreApplication, because decoding needs no event loop.
QTEST_APPLESS_MAIN(FormFieldsTest)
#include "test_form_fields.moc"
