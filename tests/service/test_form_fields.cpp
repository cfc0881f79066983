#include "form_decoder.h"

#include <QTest>

using booking::FormFields;

class FormFieldsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesFields_data();
    void decodesFields();
};

void FormFieldsTest::decodesFields_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("size");

    QTest::addRow("plain pair") << QByteArray("page=0&pageSize=20") << QStringLiteral("pageSize") << true
                                << QStringLiteral("20") << 2;
    QTest::addRow("plus is a blank") << QByteArray("words=a+b") << QStringLiteral("words") << true
                                     << QStringLiteral("a b") << 1;
    QTest::addRow("encoded plus stays a plus")
        << QByteArray("words=a%2Bb") << QStringLiteral("words") << true << QStringLiteral("a+b") << 1;
    QTest::addRow("Chinese in UTF-8") << QByteArray("name=%E5%BC%A0+%E4%B8%89") << QStringLiteral("name") << true
                                      << QStringLiteral("张 三") << 1;
    QTest::addRow("encoded key") << QByteArray("na%6De=x") << QStringLiteral("name") << true << QStringLiteral("x")
                                 << 1;
    QTest::addRow("bare key has an empty value")
        << QByteArray("a=1&b") << QStringLiteral("b") << true << QString() << 2;
    QTest::addRow("empty value") << QByteArray("b=") << QStringLiteral("b") << true << QString() << 1;
    QTest::addRow("equals sign inside the value")
        << QByteArray("t=a=b") << QStringLiteral("t") << true << QStringLiteral("a=b") << 1;
    QTest::addRow("first of a repeated key counts")
        << QByteArray("a=1&a=2") << QStringLiteral("a") << true << QStringLiteral("1") << 1;
    QTest::addRow("empty pairs are skipped")
        << QByteArray("&&a=1&") << QStringLiteral("a") << true << QStringLiteral("1") << 1;
    QTest::addRow("broken escape kept as typed")
        << QByteArray("w=%ZZ%") << QStringLiteral("w") << true << QStringLiteral("%ZZ%") << 1;
    QTest::addRow("percent sign at the end")
        << QByteArray("w=50%") << QStringLiteral("w") << true << QStringLiteral("50%") << 1;
    QTest::addRow("lower-case escape") << QByteArray("w=%e5%bc%a0") << QStringLiteral("w") << true
                                       << QStringLiteral("张") << 1;
    QTest::addRow("absent key") << QByteArray("a=1") << QStringLiteral("b") << false << QString() << 1;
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
    QCOMPARE(fields.contains(key), present);
    QCOMPARE(fields.value(key).has_value(), present);
    if (present)
        QCOMPARE(*fields.value(key), value);
    QCOMPARE(int(fields.size()), size);
}

QTEST_APPLESS_MAIN(FormFieldsTest)
#include "test_form_fields.moc"
