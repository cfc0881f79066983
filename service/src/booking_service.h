#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QHttpServerRequest;

namespace booking {
class HttpFront;
struct ServiceState;
} // namespace booking

// The stand-in booking service: an HTTP server on 127.0.0.1 that answers the
// client's paths from a SQLite database. Tests start it in-process on a free
// port; korvel-service wraps it as a program.
class BookingService : public QObject {
    Q_OBJECT
public:
    struct Administrator {
        QString account;
        QString password;
    };

    explicit BookingService(QObject *parent = nullptr);
    ~BookingService() override;

    // A fixed token secret for this run instead of the one kept in the database.
    // Call before start().
    void setJwtSecret(const QString &secret);

    // Opens (creating and seeding when new) the database and listens on
    // 127.0.0.1:`port`, 0 meaning any free port.
    bool start(const QString &databasePath, quint16 port = 0, QString *error = nullptr);
    void stop();
    bool isRunning() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>".
    QString baseUrl() const;

    // The demo administrator created with the database, when start() created it.
    std::optional<Administrator> seededAdministrator() const;

    // The last code mailed to `email` ("" when none): the service mails codes to
    // its log, and tests read them here.
    QString lastMailedCode(const QString &email) const;

    // Replaces the service's clock (code expiry, token expiry, "today").
    void setClockForTesting(std::function<QDateTime()> clock);
    // Replaces the generator of mailed codes; an empty function restores it.
    void setCodeGeneratorForTesting(std::function<QString()> generator);

    // The database file used when none is given: under the user's data folder.
    static QString defaultDatabasePath();

Q_SIGNALS:
    void codeMailed(const QString &email, const QString &code);

private:
    QByteArray answer(const QHttpServerRequest &request);

    std::unique_ptr<booking::ServiceState> m_state;
    std::unique_ptr<booking::HttpFront> m_server;
    QString m_fixedSecret;
    quint16 m_port = 0;
    std::optional<Administrator> m_seededAdministrator;
};
