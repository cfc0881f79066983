#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace booking {

using SqlBindings = std::initializer_list<std::pair<const char *, QVariant>>;

// The service's SQLite database: one connection per service instance.
class ServiceDatabase {
public:
    ServiceDatabase();
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase &) = delete;
    ServiceDatabase &operator=(const ServiceDatabase &) = delete;

    // Opens (creating when missing) the file and brings its schema up to date.
    // `created` tells whether the file held no schema before.
    bool open(const QString &path, bool *created, QString *error);
    void close();

    QSqlDatabase connection() const;

    // Prepares `sql` (a fixed text: request values only ever travel as bound
    // values), binds the named values and runs it; throws ReplyError on failure.
    QSqlQuery run(const QString &sql, SqlBindings bindings = {}) const;
    // The same with the bindings built at run time.
    QSqlQuery run(const QString &sql, const QList<std::pair<QString, QVariant>> &bindings) const;
    // The first column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, SqlBindings bindings = {}) const;

    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value) const;

private:
    bool createSchema(QString *error);

    QString m_name;
};

// A transaction that rolls back unless committed; writes that touch several
// rows run inside one.
class Transaction {
public:
    explicit Transaction(const ServiceDatabase &database);
    ~Transaction();
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace booking
