#pragma once

#include "password_hash.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace booking {
class Answer;
class HttpFront;
struct HttpBody;
struct HttpRequest;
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

    // The last code mailed to `email` within its ten minutes ("" when none):
    // the service mails codes to its log, and tests read them here.
    QString lastMailedCode(const QString &email) const;

    // Whether a database that start() creates gets the areas' demo data too
    // (projects and grounds, bookings, members and the rest of demo_seed.h)
    // besides the organisation, its administrator, card types and payment
    // methods; on unless turned off. Tests that count the rows they insert
    // themselves turn it off. Call before start().
    void setAreaDemoDataForTesting(bool seed) { m_seedAreas = seed; }

    // Replaces the service's clock (code expiry, token expiry, sign-in
    // slowing, "today").
    void setClockForTesting(std::function<QDateTime()> clock);
    // Replaces the generator of mailed codes; an empty function restores it.
    void setCodeGeneratorForTesting(std::function<QString()> generator);
    // What new password hashes cost (the service's own: interactive), for
    // tests that sign in over and over. Call before start().
    void setPasswordCostForTesting(booking::PasswordHash::Cost cost);
    // Runs on the worker thread before each password hash, so that a test can
    // hold hashing back; an empty function removes it.
    void setBeforeHashingForTesting(std::function<void()> hook);
    // How many password checks and hashes may wait for the workers or be on
    // them at once (a few per worker unless set), and how many do.
    void setPasswordQueueForTesting(int capacity);
    int passwordChecksPending() const;

    // Answers a request as if the HTTP server had read it, through the same
    // routes (for the fuzzer, which has no network); `respond` is called once,
    // at once or from the event loop. Call after start().
    void answerForTesting(const booking::HttpRequest &request, std::function<void(const booking::HttpBody &)> respond);

    // The database file used when none is given: under the user's data folder.
    static QString defaultDatabasePath();

Q_SIGNALS:
    void codeMailed(const QString &email, const QString &code);

private:
    struct MailedCode {
        QString code;
        QDateTime sentAt;
    };
    using Respond = std::function<void(const booking::HttpBody &body)>;

    struct Pending;

    void answer(const booking::HttpRequest &request, const Respond &respond);
    // Answers with what `step` gives, sending deferred work through the
    // worker pool first when it gives that.
    void settle(const std::shared_ptr<Pending> &pending, const std::function<booking::Answer()> &step);
    void keepMailedCode(const QString &email, const QString &code);

    std::unique_ptr<booking::ServiceState> m_state;
    std::unique_ptr<booking::HttpFront> m_server;
    // Password hashing, off the event loop.
    QThreadPool m_workers;
    std::function<void()> m_beforeHashing;
    // Counts the runs, so that work finishing after stop() answers nothing.
    quint64 m_run = 0;
    QHash<QString, MailedCode> m_mailed;
    qsizetype m_mailedAtLastSweep = 0;
    QString m_fixedSecret;
    quint16 m_port = 0;
    bool m_seedAreas = true;
    std::optional<Administrator> m_seededAdministrator;
};
