#pragma once

#include "booking_service.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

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
        return m_service->start(databasePath(), 0, error);
    }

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
};
