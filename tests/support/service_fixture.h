#pragma once

#include "booking_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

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
        return m_service->start(databasePath(), 0, error);
    }

    // Whether the new database gets the areas' demo data (projects, bookings,
    // members...) besides the organisation and its administrator; call
    // before start().
    void setAreaDemoData(bool seed) { m_areaDemoData = seed; }
    // The service's clock from the start on, so that the demo data is made
    // for its day; call before start().
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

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
    bool m_areaDemoData = true;
    std::function<QDateTime()> m_clock;
};
