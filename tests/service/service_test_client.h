#pragma once

#include "core/wait_bounds.h"

#include "raw_http_client.h"
#include "service_fixture.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

using Json = nlohmann::ordered_json;
using Fields = QList<QPair<QString, QString>>;

// `fields` with each key of `changes` set to its value there (appended when
// `fields` lacks it).
inline Fields with(Fields fields, const Fields &changes)
{
    for (const auto &change : changes) {
        auto it = std::find_if(
            fields.begin(), fields.end(), [&change](const auto &field) { return field.first == change.first; });
        if (it != fields.end())
            it->second = change.second;
        else
            fields.append(change);
    }
    return fields;
}

// Speaks to the in-process service the way the client does: form-encoded
// GET queries and POST bodies, the token in "authorization", replies as JSON.
class ServiceTestClient {
public:
    explicit ServiceTestClient(QString baseUrl) : m_baseUrl(std::move(baseUrl)) { }

    static QByteArray encode(const Fields &fields)
    {
        QByteArray out;
        for (const auto &[key, value] : fields) {
            if (!out.isEmpty())
                out += '&';
            out += QUrl::toPercentEncoding(key).replace("%20", "+") + '='
                + QUrl::toPercentEncoding(value).replace("%20", "+");
        }
        return out;
    }

    Json get(const QString &path, const Fields &query = {}, const QByteArray &token = {})
    {
        return getRaw(path, encode(query), token);
    }
    Json getRaw(const QString &path, const QByteArray &encodedQuery, const QByteArray &token = {})
    {
        QUrl url(m_baseUrl + path);
        if (!encodedQuery.isEmpty())
            url.setQuery(QString::fromLatin1(encodedQuery), QUrl::StrictMode);
        return exchange(QByteArrayLiteral("GET"), url, {}, token);
    }
    Json post(const QString &path, const Fields &fields = {}, const QByteArray &token = {})
    {
        return exchange(QByteArrayLiteral("POST"), QUrl(m_baseUrl + path), encode(fields), token);
    }
    Json send(const QByteArray &method, const QString &path, const QByteArray &body, const QByteArray &token = {})
    {
        return exchange(method, QUrl(m_baseUrl + path), body, token);
    }

    // The reply to a sign-in with a typed password.
    Json signInReply(const QString &account, const QString &password)
    {
        return get(QStringLiteral("/account/login"),
            {{QStringLiteral("account"), account}, {QStringLiteral("password"), digest(password)}});
    }
    // Signs in with a typed password; the token, or "" when refused.
    QByteArray signIn(const QString &account, const QString &password)
    {
        const Json reply = signInReply(account, password);
        // No answer at all (a null reply) is a refusal too.
        if (!reply.is_object() || reply.value("code", 0) != 200 || !reply.contains("token")
            || !reply["token"].is_string())
            return {};
        return QByteArray::fromStdString(reply["token"].get<std::string>());
    }

    static QString digest(const QString &password)
    {
        return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    int lastHttpStatus() const { return m_lastStatus; }
    QByteArray lastBody() const { return m_lastBody; }

private:
    Json exchange(const QByteArray &method, const QUrl &url, const QByteArray &body, const QByteArray &token)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setRawHeader(QByteArrayLiteral("authorization"), token);
        request.setTransferTimeout(kWaitBoundMs);
        QNetworkReply *reply = m_manager.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kWaitBoundMs, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        m_lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_lastBody = reply->readAll();
        reply->deleteLater();
        const Json parsed = Json::parse(m_lastBody.begin(), m_lastBody.end(), nullptr, false);
        return parsed.is_discarded() ? Json() : parsed;
    }

    QString m_baseUrl;
    QNetworkAccessManager m_manager;
    int m_lastStatus = 0;
    QByteArray m_lastBody;
};

// The envelope's code, or 0 when the reply was no envelope.
inline int codeOf(const Json &reply)
{
    return reply.is_object() && reply.contains("code") && reply["code"].is_number_integer() ? reply["code"].get<int>()
                                                                                            : 0;
}

// The envelope of a whole answer read off a connection of one's own (see
// raw_http_client.h); null when it holds none.
inline Json replyOf(const QByteArray &answer)
{
    const QByteArray body = bodyOf(answer);
    const Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

inline QString infoText(const Json &reply)
{
    return reply.is_object() && reply.contains("info") && reply["info"].is_string()
        ? QString::fromStdString(reply["info"].get<std::string>())
        : QString();
}

// What each service test starts from: a fresh service whose clock reads
// m_now (a test moves it), a client speaking to it, and a second connection
// straight to its database for what no request shows. Mixed into a test
// class next to QObject; startService() from init(), stopService() from cleanup().
class ServiceTestBed {
protected:
    // Fails the calling test when the service does not come up. Without the
    // areas' demo data the organisation holds only its administrator, card
    // types and payment methods, for tests that count their own rows.
    void startService(
        bool areaDemoData = true, booking::PasswordHash::Cost passwordCost = booking::PasswordHash::Cost::Least)
    {
        m_now = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        m_fixture = std::make_unique<ServiceFixture>();
        m_fixture->setAreaDemoData(areaDemoData);
        m_fixture->setPasswordCost(passwordCost);
        // The demo data is made on the test's day.
        m_fixture->setClock([this] { return m_now; });
        QString error;
        QVERIFY2(m_fixture->start(&error), qPrintable(error));
        m_client = std::make_unique<ServiceTestClient>(m_fixture->baseUrl());
    }

    void stopService()
    {
        // A test that failed while holding hashing back lets it go first.
        if (m_fixture)
            m_fixture->service().setBeforeHashingForTesting({});
        m_hashingGate.release(1'000'000);
        m_client.reset();
        m_fixture.reset();
        m_hashingGate.acquire(m_hashingGate.available());
        if (QSqlDatabase::contains(kDirectConnection))
            QSqlDatabase::removeDatabase(kDirectConnection);
    }

    // From now on every password check or hash waits on its worker until
    // letHashingThrough() lets it go (or stopService() lets all go), so that
    // a test sees what happens meanwhile whatever the machine's speed.
    void holdHashingBack()
    {
        m_fixture->service().setBeforeHashingForTesting([this] { m_hashingGate.acquire(); });
    }
    void letHashingThrough(int count = 1) { m_hashingGate.release(count); }

    // A second venue ("第二场馆") with its own administrator, signed in.
    QByteArray registerSecondOrganisation()
    {
        return registerOrganisation(QStringLiteral("第二场馆"), QStringLiteral("13600000002"),
            QStringLiteral("second@venue.example"), QStringLiteral("second2"));
    }

    // Registers another organisation through the service, with the mailed
    // code, and signs its administrator in: its token, or "" when refused.
    QByteArray registerOrganisation(
        const QString &venueName, const QString &mobile, const QString &email, const QString &password)
    {
        sendCode(email);
        const Json reply = m_client->post(QStringLiteral("/account/register"),
            registration(m_fixture->service().lastMailedCode(email), email, mobile, password, venueName));
        if (codeOf(reply) != 200)
            return {};
        return m_client->signIn(mobile, password);
    }

    // Asks for a code to be mailed to `email`, for a registration or for a
    // reset of the password of whoever holds the address. `chosen` is the
    // code the caller would like mailed.
    Json sendCode(const QString &email, bool forRegistration = true, const QString &chosen = QString())
    {
        Fields query {{QStringLiteral("email"), email}, {QStringLiteral("code"), chosen}};
        if (forRegistration)
            query.append({QStringLiteral("type"), QStringLiteral("1")});
        return m_client->get(QStringLiteral("/account/send_captcha_email"), query);
    }

    // POST /account/reset_password as the client sends it.
    Json resetPassword(const QString &email, const QString &code, const QString &newPassword)
    {
        return m_client->post(QStringLiteral("/account/reset_password"),
            {{QStringLiteral("email"), email}, {QStringLiteral("newPassword"), ServiceTestClient::digest(newPassword)},
                {QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("code"), code}});
    }

    // What the client posts to /account/register for a venue, with the code
    // mailed to `email` and the password as typed.
    static Fields registration(const QString &code, const QString &email, const QString &mobile,
        const QString &password = QStringLiteral("secret1"), const QString &venueName = QStringLiteral("城东 网球馆"))
    {
        return {{QStringLiteral("venueName"), venueName}, {QStringLiteral("province"), QStringLiteral("浙江省")},
            {QStringLiteral("city"), QStringLiteral("杭州市")}, {QStringLiteral("distinct"), QStringLiteral("西湖区")},
            {QStringLiteral("address"), QStringLiteral("文三路 8 号")},
            {QStringLiteral("venueType"), QStringLiteral("2")}, {QStringLiteral("email"), email},
            {QStringLiteral("mobile"), mobile}, {QStringLiteral("password"), ServiceTestClient::digest(password)},
            {QStringLiteral("code"), code}};
    }

    // Opened on first use; check isOpen() where it matters.
    QSqlDatabase directDatabase()
    {
        QSqlDatabase db = QSqlDatabase::contains(kDirectConnection)
            ? QSqlDatabase::database(kDirectConnection)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kDirectConnection);
        if (!db.isOpen()) {
            db.setDatabaseName(m_fixture->databasePath());
            db.open();
        }
        return db;
    }

    std::unique_ptr<ServiceFixture> m_fixture;
    std::unique_ptr<ServiceTestClient> m_client;
    QDateTime m_now;

private:
    static inline const QString kDirectConnection = QStringLiteral("direct");
    QSemaphore m_hashingGate;
};
