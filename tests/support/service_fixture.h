#pragma once

#include "booking_service.h"

#include <QCryptographicHash>
#include <QString>
#include <QTemporaryDir>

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

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BookingService> m_service;
    BookingService::Administrator m_admin;
};
