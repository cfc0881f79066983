#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QUrl>

using Json = nlohmann::ordered_json;
using Fields = QList<QPair<QString, QString>>;

// Speaks to the in-process service the way the client does: form-encoded
// GET queries and POST bodies, the token in "authorization", replies as JSON.
class ServiceTestClient {
public:
    explicit ServiceTestClient(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    static QByteArray encode(const Fields &fields)
    {
        QByteArray out;
        for (const auto &[key, value] : fields) {
            if (!out.isEmpty())
                out += '&';
            out += QUrl::toPercentEncoding(key).replace("%20", "+") + '=' + QUrl::toPercentEncoding(value).replace("%20", "+");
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

    // Signs in with a typed password; the token, or "" when refused.
    QByteArray signIn(const QString &account, const QString &password)
    {
        const Json reply = get(QStringLiteral("/account/login"),
                               {{QStringLiteral("account"), account}, {QStringLiteral("password"), digest(password)}});
        if (reply.value("code", 0) != 200 || !reply.contains("token"))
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
        request.setTransferTimeout(5000);
        QNetworkReply *reply = m_manager.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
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
    return reply.is_object() && reply.contains("code") && reply["code"].is_number_integer() ? reply["code"].get<int>() : 0;
}

inline QString infoText(const Json &reply)
{
    return reply.is_object() && reply.contains("info") && reply["info"].is_string()
        ? QString::fromStdString(reply["info"].get<std::string>())
        : QString();
}
