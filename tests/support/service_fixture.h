#pragma once

#include "booking_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

// A stand-in booking service running in this process on a free port of
// 127.0.0.1, with a fresh database in a temporary folder. The client's tests
// point NetworkTool at baseUrl() and sign in with the seeded administrator.
class ServiceFixture {
public:
    ServiceFixture() = default;
    ServiceFixture(const ServiceFixture &) = delete;
    ServiceFixture &operator=(const ServiceFixture &) = delete;

    bool start(QString *error = nullptr)
    {
        if (!m_dir.isValid()) {
            if (error)
                *error = QStringLiteral("no temporary folder");
            return false;
        }
        m_service = std::make_unique<BookingService>();
        m_service->setAreaDemoDataForTesting(m_areaDemoData);
        m_service->setPasswordCostForTesting(m_passwordCost);
        if (m_clock)
            m_service->setClockForTesting(m_clock);
        if (!m_service->start(databasePath(), 0, error))
            return false;
        if (const auto admin = m_service->seededAdministrator())
            m_admin = *admin;
        return true;
    }

    // Stops the service and starts a new one on the same database (a new port).
    bool restart(QString *error = nullptr)
    {
        m_service.reset();
        m_service = std::make_unique<BookingService>();
        m_service->setPasswordCostForTesting(m_passwordCost);
        return m_service->start(databasePath(), 0, error);
    }

    // Whether the new database gets the areas' demo data (projects, bookings,
    // members...) besides the organisation and its administrator; call
    // before start().
    void setAreaDemoData(bool seed) { m_areaDemoData = seed; }
    // The service's clock from the start on, so that the demo data is made
    // for its day; call before start().
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // What the service's new password hashes cost: the least by default, as
    // tests sign in many times; call before start().
    void setPasswordCost(booking::PasswordHash::Cost cost) { m_passwordCost = cost; }

    BookingService &service() { return *m_service; }
    QString baseUrl() const { return m_service ? m_service->baseUrl() : QString(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("service.sqlite")); }

    // The administrator of the demo organisation: its account (a mobile
    // number) and clear password, as a user types them.
    QString adminAccount() const { return m_admin.account; }
    QString adminPassword() const { return m_admin.password; }

    // What the client sends for a typed password.
    static QString passwordDigest(const QString &password)
    {
        return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
    }

    // Runs `statements` in order straight on the database at `databasePath`,
    // for what no request of the service makes; false at the first that
    // fails. `lastInsertId` takes the row id the last statement made.
    static bool runSql(const QString &databasePath, const QStringList &statements, QVariant *lastInsertId = nullptr)
    {
        return onDatabase(databasePath, [&](QSqlQuery &query) {
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    qWarning() << query.lastError().text() << "in" << statement;
                    return false;
                }
                if (lastInsertId)
                    *lastInsertId = query.lastInsertId();
            }
            return true;
        });
    }

    // The first column of the first row that `select` reads straight from
    // the database at `databasePath`, to see what the service stored;
    // invalid when it reads no row or fails.
    static QVariant queryValue(const QString &databasePath, const QString &select)
    {
        QVariant value;
        onDatabase(databasePath, [&](QSqlQuery &query) {
            if (!query.exec(select)) {
                qWarning() << query.lastError().text() << "in" << select;
                return false;
            }
            if (query.next())
                value = query.value(0);
            return true;
        });
        return value;
    }

private:
    // Runs `work` with a query on a connection of its own to the database
    // at `databasePath`, closed again after it; false when the database
    // does not open or `work` fails.
    template<class Work> static bool onDatabase(const QString &databasePath, Work work)
    {
        const QString connection = QStringLiteral("fixtureSql");
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(databasePath);
            if (db.open()) {
                QSqlQuery query(db);
                ok = work(query);
                query.finish();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<BookingService> m_service;
    BookingService::Administrator m_admin;
    bool m_areaDemoData = true;
    booking::PasswordHash::Cost m_passwordCost = booking::PasswordHash::Cost::Least;
    std::function<QDateTime()> m_clock;
};
