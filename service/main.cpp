/*
 * Starts the booking service from the command line. It reads a port, a database file and an
 * optional token-signing secret, checks the port, starts the service and then runs Qt's event loop
 * until it quits. A bad port exits with code 2 and a failed start with code 1, each after one line
 * on stderr. On success it prints the address and database, and also a seeded administrator's
 * password when the service reports one.
 */
#include "booking_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvel-service"));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in booking service for the Korvel client."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8765)."),
        QStringLiteral("port"), QStringLiteral("8765"));
    const QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("SQLite database file."),
        QStringLiteral("file"), BookingService::defaultDatabasePath());
    const QCommandLineOption secretOption(QStringLiteral("jwt-secret"),
        QStringLiteral("Token signing secret (default: one kept in the database)."), QStringLiteral("secret"));
    parser.addOption(portOption);
    parser.addOption(databaseOption);
    parser.addOption(secretOption);
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    // toUInt clears ok for non-numeric text; with the upper bound, "70000" exits with code 2,
    // while "0" passes.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "korvel-service: invalid port " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    BookingService service;
    // Without the option, the service keeps its own secret, which the help text says is kept in
    // the database.
    if (parser.isSet(secretOption))
        service.setJwtSecret(parser.value(secretOption));
    QString error;
    // The cast cannot truncate, since the port was checked against 65535 above.
    if (!service.start(parser.value(databaseOption), quint16(port), &error)) {
        err << "korvel-service: " << error << Qt::endl;
        return 1;
    }
    err << "korvel-service listening on " << service.baseUrl() << ", database " << parser.value(databaseOption)
        << Qt::endl;
    if (const auto admin = service.seededAdministrator()) {
        // Shown once, when the database is created; only a salted hash is kept.
        err << "New database: administrator account " << admin->account << ", password " << admin->password << Qt::endl;
    }
    // Blocks in the event loop, and the loop's return value becomes the process's exit code.
    return app.exec();
}
