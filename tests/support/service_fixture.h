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
        const QString connection = QStringLiteral("fixtureSql");
        bool ok = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(databasePath);
            ok = db.open();
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (!ok)
                    break;
                ok = query.exec(statement);
                if (!ok)
                    qWarning() << query.lastError().text() << "in" << statement;
                else if (lastInsertId)
                    *lastInsertId = query.lastInsertId();
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BookingService> m_service;
    BookingService::Administrator m_admin;
    bool m_areaDemoData = true;
    booking::PasswordHash::Cost m_passwordCost = booking::PasswordHash::Cost::Least;
    std::function<QDateTime()> m_clock;
};
