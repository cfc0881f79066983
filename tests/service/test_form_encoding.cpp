#include "service_test_client.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTest>

// Text reaches the stand-in as UTF-8 or not at all: a query or a body whose
// key or value holds bytes that are no UTF-8 (a stray byte, an overlong form,
// a surrogate, a sequence cut short, a code point past U+10FFFF) is refused
// naming the field, and nothing is stored; Chinese and four-byte characters
// are taken as they were sent. The search box of the customers' list stands
// for every GET query, the department form for every POST body.

class FormEncodingTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { stopService(); }

    void textIsUtf8OrRefused_data();
    void textIsUtf8OrRefused();
    void aRefusedTextLeavesNothingToCollideWith();

private:
    Json query(const QByteArray &encoded)
    {
        return m_client->getRaw(QStringLiteral("/member/get_customer_list"),
            "statusId=&gender=&searchType=&page=0&pageSize=20&" + encoded, m_token);
    }
    Json createDepartment(const QByteArray &encoded)
    {
        return m_client->send("POST", QStringLiteral("/setting/create_department"), encoded + "&desc=", m_token);
    }
    QStringList departments();

    QByteArray m_token;
};

void FormEncodingTest::init()
{
    startService();
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
}

QStringList FormEncodingTest::departments()
{
    QStringList names;
    QSqlQuery query(directDatabase());
    query.exec(QStringLiteral("SELECT name FROM departments ORDER BY id"));
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

void FormEncodingTest::textIsUtf8OrRefused_data()
{
    QTest::addColumn<bool>("get");
    // A field as sent: "<key>=<value>", percent-encoded.
    QTest::addColumn<QByteArray>("field");
    // The field a refusal names; none when the text is taken.
    QTest::addColumn<QString>("refusedField");
    // The text the department is then stored with.
    QTest::addColumn<QString>("stored");
    struct Row {
        const char *name;
        const char *value;
        const char *stored;
    };
    const Row rows[] = {
        {"an invalid byte", "D%FF%FE", nullptr},
        {"a continuation byte alone", "D%80", nullptr},
        {"an overlong slash", "D%C0%AF", nullptr},
        {"an overlong three-byte form", "D%E0%80%AF", nullptr},
        {"an overlong four-byte form", "D%F0%80%80%AF", nullptr},
        {"a lone surrogate as CESU-8 writes it", "D%ED%A0%80", nullptr},
        {"a surrogate pair as CESU-8 writes it", "D%ED%A0%BD%ED%B8%80", nullptr},
        {"a sequence cut short", "D%E5%BC", nullptr},
        {"a sequence cut short by the next character", "%E5%BCD", nullptr},
        {"a four-byte sequence cut short", "D%F0%9F%98", nullptr},
        {"past U+10FFFF", "D%F4%90%80%80", nullptr},
        {"Chinese", "%E5%9C%BA%E5%8A%A1%E9%83%A8", "场务部"},
        {"a four-byte emoji", "D%F0%9F%98%80", "D😀"},
        {"the last code point", "D%F4%8F%BF%BF", "D\U0010FFFF"},
    };
    for (const bool get : {true, false}) {
        const QByteArray key = get ? "searchWords" : "name";
        for (const Row &row : rows) {
            QTest::addRow("%s: %s", get ? "GET" : "POST", row.name)
                << get << key + '=' + row.value << (row.stored ? QString() : QString::fromLatin1(key))
                << QString::fromUtf8(row.stored);
        }
        QTest::addRow("%s: an invalid key", get ? "GET" : "POST")
            << get << QByteArray(get ? "searchWords=&na%FFme=x" : "name=D&na%FFme=x") << "na%FFme" << QString();
        QTest::addRow("%s: an overlong key", get ? "GET" : "POST")
            << get << QByteArray(get ? "searchWords=&%C0%AF=x" : "name=D&%C0%AF=x") << "%C0%AF" << QString();
    }
}

void FormEncodingTest::textIsUtf8OrRefused()
{
    QFETCH(bool, get);
    QFETCH(QByteArray, field);
    QFETCH(QString, refusedField);
    QFETCH(QString, stored);
    const QStringList before = departments();
    const Json reply = get ? query(field) : createDepartment(field);
    if (!refusedField.isEmpty()) {
        QCOMPARE(codeOf(reply), 400);
        QCOMPARE(infoText(reply), QStringLiteral("参数不是有效的UTF-8文本：") + refusedField);
        QCOMPARE(departments(), before);
        return;
    }
    QVERIFY2(codeOf(reply) == 200, qPrintable(infoText(reply)));
    if (!get)
        QCOMPARE(departments(), before + QStringList {stored});
}

// Replacement characters once made two different byte strings one name: the
// second was refused as taken. Now neither is kept, and the name is free.
void FormEncodingTest::aRefusedTextLeavesNothingToCollideWith()
{
    const QStringList before = departments();
    QCOMPARE(infoText(createDepartment("name=D%FF%FE")), QStringLiteral("参数不是有效的UTF-8文本：name"));
    QCOMPARE(infoText(createDepartment("name=D%C0%AF")), QStringLiteral("参数不是有效的UTF-8文本：name"));
    QCOMPARE(departments(), before);
    QCOMPARE(infoText(createDepartment("name=D")), QStringLiteral("添加成功"));
    QCOMPARE(departments(), before + QStringList {"D"});
}

QTEST_GUILESS_MAIN(FormEncodingTest)
#include "test_form_encoding.moc"
