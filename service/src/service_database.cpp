#include "service_database.h"

#include "reply_error.h"

#include <QAtomicInt>
#include <QDebug>
#include <QFile>
#include <QSqlError>
#include <QStringList>

#include <optional>

namespace booking {

namespace {

QAtomicInt connectionCounter;

// Every table carries org_id where its rows belong to one organisation, so
// that each query can be scoped to the signed-in organisation. Times of events
// are seconds since the epoch (UTC); calendar dates are "yyyy-MM-dd" texts;
// times of day are seconds since midnight.
const char *const kSchema[] = {
    R"(CREATE TABLE IF NOT EXISTS settings (
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS orgs (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        org_type INTEGER NOT NULL DEFAULT 0,
        tel TEXT NOT NULL DEFAULT '',
        email TEXT NOT NULL DEFAULT '',
        province TEXT NOT NULL DEFAULT '',
        city TEXT NOT NULL DEFAULT '',
        district TEXT NOT NULL DEFAULT '',
        address TEXT NOT NULL DEFAULT '',
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS departments (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        name TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE IF NOT EXISTS employees (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        name TEXT NOT NULL,
        icon TEXT NOT NULL DEFAULT '',
        mobile TEXT NOT NULL UNIQUE,
        email TEXT UNIQUE,
        password_hash TEXT NOT NULL,
        dept_id INTEGER REFERENCES departments(id),
        gender INTEGER NOT NULL DEFAULT 1,
        role INTEGER NOT NULL,
        status INTEGER NOT NULL DEFAULT 1,
        birth_year INTEGER NOT NULL DEFAULT 0,
        birth_month INTEGER NOT NULL DEFAULT 0,
        birth_day INTEGER NOT NULL DEFAULT 0,
        join_date TEXT,
        created_at INTEGER NOT NULL,
        token_generation INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS role_permissions (
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        role INTEGER NOT NULL,
        module INTEGER NOT NULL,
        func INTEGER NOT NULL DEFAULT 0,
        status INTEGER NOT NULL,
        PRIMARY KEY (org_id, role, module, func)))",
    R"(CREATE TABLE IF NOT EXISTS card_types (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        kind INTEGER NOT NULL,
        name TEXT NOT NULL,
        validity_days INTEGER NOT NULL DEFAULT 0,
        value REAL NOT NULL DEFAULT 0,
        price REAL NOT NULL DEFAULT 0,
        sort INTEGER NOT NULL DEFAULT 0,
        status INTEGER NOT NULL DEFAULT 1,
        initial_quantity REAL NOT NULL DEFAULT 0,
        description TEXT NOT NULL DEFAULT '',
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS payment_patterns (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        name TEXT NOT NULL,
        status INTEGER NOT NULL DEFAULT 1,
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS customers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        realname TEXT NOT NULL,
        icon TEXT NOT NULL DEFAULT '',
        mobile TEXT NOT NULL,
        gender INTEGER NOT NULL DEFAULT 1,
        birth_year INTEGER NOT NULL DEFAULT 0,
        birth_month INTEGER NOT NULL DEFAULT 0,
        birth_day INTEGER NOT NULL DEFAULT 0,
        remark TEXT NOT NULL DEFAULT '',
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS cards (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        card_no TEXT NOT NULL,
        card_type_id INTEGER NOT NULL REFERENCES card_types(id),
        customer_id INTEGER NOT NULL REFERENCES customers(id),
        status INTEGER NOT NULL DEFAULT 1,
        start_date TEXT NOT NULL,
        end_date TEXT NOT NULL,
        left_num REAL NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL,
        UNIQUE (org_id, card_no)))",
    // One row per card operation: 1 issue, 2 recharge, 3 extension,
    // 4 balance change, 5 return. status 0 marks a revoked operation.
    R"(CREATE TABLE IF NOT EXISTS card_operations (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        card_id INTEGER NOT NULL REFERENCES cards(id),
        kind INTEGER NOT NULL,
        money REAL NOT NULL DEFAULT 0,
        num_before REAL NOT NULL DEFAULT 0,
        num_after REAL NOT NULL DEFAULT 0,
        change_num REAL NOT NULL DEFAULT 0,
        delay_days INTEGER NOT NULL DEFAULT 0,
        expiry_before TEXT NOT NULL DEFAULT '',
        expiry_after TEXT NOT NULL DEFAULT '',
        payment_id INTEGER REFERENCES payment_patterns(id),
        operator_id INTEGER REFERENCES employees(id),
        remark TEXT NOT NULL DEFAULT '',
        status INTEGER NOT NULL DEFAULT 1,
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS projects (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        name TEXT NOT NULL,
        duration INTEGER NOT NULL,
        start_secs INTEGER NOT NULL,
        end_secs INTEGER NOT NULL,
        min_num INTEGER NOT NULL DEFAULT 1,
        sort INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS grounds (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        project_id INTEGER NOT NULL REFERENCES projects(id),
        name TEXT NOT NULL,
        sort INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS price_rules (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        name TEXT NOT NULL,
        sort INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL))",
    // Periods of a rule in whole hours; price_type 1 one member price, 2 a
    // member price per card type (price_rule_card_prices).
    R"(CREATE TABLE IF NOT EXISTS price_rule_items (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        rule_id INTEGER NOT NULL REFERENCES price_rules(id) ON DELETE CASCADE,
        price_type INTEGER NOT NULL DEFAULT 1,
        start_hour INTEGER NOT NULL,
        end_hour INTEGER NOT NULL,
        standard_price REAL NOT NULL,
        member_price REAL NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS price_rule_card_prices (
        item_id INTEGER NOT NULL REFERENCES price_rule_items(id) ON DELETE CASCADE,
        card_type_id INTEGER NOT NULL REFERENCES card_types(id),
        price REAL NOT NULL,
        PRIMARY KEY (item_id, card_type_id)))",
    R"(CREATE TABLE IF NOT EXISTS price_templates (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        project_id INTEGER NOT NULL REFERENCES projects(id),
        rule_id INTEGER NOT NULL REFERENCES price_rules(id),
        name TEXT NOT NULL,
        weeks TEXT NOT NULL,
        status INTEGER NOT NULL DEFAULT 1,
        sort INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS price_template_grounds (
        template_id INTEGER NOT NULL REFERENCES price_templates(id) ON DELETE CASCADE,
        ground_id INTEGER NOT NULL REFERENCES grounds(id),
        PRIMARY KEY (template_id, ground_id)))",
    // Bookings of ground time. status 1 unpaid, 2 paid, 3 extension unpaid,
    // -1 cancelled; customer_type 0 walk-in, 1 member; fixed_booking 1 for an
    // order of a fixed (recurring) booking. card_debit is what a card payment
    // took from card_id, in the card's unit (yuan, visits or hours), so that
    // cancelling the booking can give exactly that back.
    R"(CREATE TABLE IF NOT EXISTS orders (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        pay_id TEXT NOT NULL DEFAULT '',
        ground_id INTEGER NOT NULL REFERENCES grounds(id),
        customer_id INTEGER REFERENCES customers(id),
        customer_type INTEGER NOT NULL DEFAULT 0,
        customer_name TEXT NOT NULL DEFAULT '',
        customer_mobile TEXT NOT NULL DEFAULT '',
        date TEXT NOT NULL,
        start_secs INTEGER NOT NULL,
        end_secs INTEGER NOT NULL,
        price REAL NOT NULL DEFAULT 0,
        real_price REAL NOT NULL DEFAULT 0,
        status INTEGER NOT NULL DEFAULT 1,
        payment_id INTEGER REFERENCES payment_patterns(id),
        card_id INTEGER REFERENCES cards(id),
        card_debit REAL NOT NULL DEFAULT 0,
        operator_id INTEGER REFERENCES employees(id),
        created_at INTEGER NOT NULL,
        paid_at INTEGER,
        fixed_booking INTEGER NOT NULL DEFAULT 0,
        remark TEXT NOT NULL DEFAULT ''))",
    // Slots locked by hand: the slot of the ground that starts at start_secs
    // on the date.
    R"(CREATE TABLE IF NOT EXISTS ground_locks (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        org_id INTEGER NOT NULL REFERENCES orgs(id),
        ground_id INTEGER NOT NULL REFERENCES grounds(id),
        date TEXT NOT NULL,
        start_secs INTEGER NOT NULL,
        operator_id INTEGER REFERENCES employees(id),
        created_at INTEGER NOT NULL,
        UNIQUE (ground_id, date, start_secs)))",
    // The codes e-mailed within the last ten minutes (a keyed digest of each,
    // never the code), spent ones too, since they count against how often an
    // address and the service may be mailed.
    R"(CREATE TABLE IF NOT EXISTS mailed_codes (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        email TEXT NOT NULL,
        code_hash TEXT NOT NULL,
        sent_at INTEGER NOT NULL,
        wrong_tries INTEGER NOT NULL DEFAULT 0,
        spent INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS industry_news (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        type INTEGER NOT NULL DEFAULT 1,
        title TEXT NOT NULL,
        imgs TEXT NOT NULL DEFAULT '',
        description TEXT NOT NULL DEFAULT '',
        link TEXT NOT NULL DEFAULT '',
        date TEXT NOT NULL DEFAULT ''))",
    "CREATE INDEX IF NOT EXISTS employees_org ON employees(org_id)",
    "CREATE INDEX IF NOT EXISTS customers_org ON customers(org_id)",
    "CREATE INDEX IF NOT EXISTS cards_org ON cards(org_id, customer_id)",
    "CREATE INDEX IF NOT EXISTS card_operations_org ON card_operations(org_id, kind, created_at)",
    "CREATE INDEX IF NOT EXISTS orders_org ON orders(org_id, date)",
    "CREATE INDEX IF NOT EXISTS ground_locks_org ON ground_locks(org_id, date)",
    "CREATE INDEX IF NOT EXISTS grounds_project ON grounds(project_id)",
    "CREATE INDEX IF NOT EXISTS mailed_codes_sent ON mailed_codes(sent_at)",
    "CREATE INDEX IF NOT EXISTS mailed_codes_email ON mailed_codes(email, sent_at)",
};

// Tables whose shape changed in a way no added column mends, by a column
// only the new shape has: an older one is dropped before the schema makes it
// anew. Only tables of short-lived rows are replaced so (an address's code
// is asked for again).
struct ReplacedTable {
    const char *table;
    const char *column;
};
const ReplacedTable kReplacedTables[] = {
    {"mailed_codes", "spent"},
};

// Columns added since the first schema, for databases made before them.
struct AddedColumn {
    const char *table;
    const char *column;
    const char *definition;
};
const AddedColumn kAddedColumns[] = {
    {"employees", "token_generation", "INTEGER NOT NULL DEFAULT 0"},
    {"orders", "card_debit", "REAL NOT NULL DEFAULT 0"},
    {"orders", "fixed_booking", "INTEGER NOT NULL DEFAULT 0"},
    {"orders", "remark", "TEXT NOT NULL DEFAULT ''"},
};

// A token names the generation of its employee's tokens; a new password or
// a change of status starts a new generation, so every token issued before
// it is refused, whichever path or tool made the change. A new role keeps
// the tokens: what a role may do is looked up at every request, and its
// sections change at the next sign-in. (Dropped first: an older database
// has the trigger that also fired on a role.)
const char *const kTriggers[] = {
    "DROP TRIGGER IF EXISTS employees_revoke_tokens",
    R"(CREATE TRIGGER employees_revoke_tokens
        AFTER UPDATE OF password_hash, status ON employees
        WHEN OLD.password_hash IS NOT NEW.password_hash OR OLD.status IS NOT NEW.status
        BEGIN
            UPDATE employees SET token_generation = token_generation + 1 WHERE id = NEW.id;
        END)",
};

// The database holds the token secret and every password hash: it and the
// journal files SQLite makes beside it (which take its mode) are the owner's
// alone. A file left more open by an older version is narrowed too.
bool makePrivate(const QString &path, QString *error)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
            if (error)
                *error = QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
            return false;
        }
        file.close();
    }
    const QStringList files
        = {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal")};
    for (const QString &name : files) {
        if (QFile::exists(name)
            && (QFile::permissions(name) & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
            && !QFile::setPermissions(name, ownerOnly)) {
            if (error)
                *error = QStringLiteral("cannot make %1 private").arg(name);
            return false;
        }
    }
    return true;
}

[[noreturn]] void fail(const QSqlQuery &query)
{
    // The statement text is fixed, so logging it reveals no request data.
    qWarning().noquote() << "database error:" << query.lastError().text() << "in" << query.lastQuery();
    throw ReplyError {CodeInternal, QStringLiteral("服务器内部错误")};
}

QString placeholder(const char *name)
{
    return QLatin1Char(':') + QLatin1String(name);
}

QString placeholder(const QString &name)
{
    return QLatin1Char(':') + name;
}

// Names of the bindings come as literals or as texts built at run time.
template<typename Bindings>
QSqlQuery runPrepared(const QSqlDatabase &connection, const QString &sql, const Bindings &bindings)
{
    QSqlQuery query(connection);
    if (!query.prepare(sql))
        fail(query);
    for (const auto &[name, value] : bindings)
        query.bindValue(placeholder(name), value);
    if (!query.exec())
        fail(query);
    return query;
}

} // namespace

ServiceDatabase::ServiceDatabase()
    : m_name(QStringLiteral("korvel-service-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

ServiceDatabase::~ServiceDatabase()
{
    close();
}

bool ServiceDatabase::open(const QString &path, bool *created, QString *error)
{
    close();
    if (!makePrivate(path, error))
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    {
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        pragma.finish();
    }
    if (!createSchema(error)) {
        close();
        return false;
    }
    // A database counts as new while it holds no organisation, so that one
    // whose first seeding failed is seeded at the next start.
    QSqlQuery probe(db);
    const bool isNew
        = !probe.exec(QStringLiteral("SELECT count(*) FROM orgs")) || !probe.next() || probe.value(0).toInt() == 0;
    if (created)
        *created = isNew;
    return true;
}

bool ServiceDatabase::createSchema(QString *error)
{
    QSqlDatabase db = connection();
    db.transaction();
    QSqlQuery query(db);
    const auto exec = [&](const QString &statement) {
        if (query.exec(statement))
            return true;
        if (error)
            *error = query.lastError().text();
        db.rollback();
        return false;
    };
    // The names of a table's columns, none for a table that is not there;
    // nothing when they cannot be read.
    const auto columnsOf = [&](const char *table) -> std::optional<QStringList> {
        if (!exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
            return std::nullopt;
        QStringList columns;
        while (query.next())
            columns.append(query.value(1).toString());
        return columns;
    };
    for (const ReplacedTable &replaced : kReplacedTables) {
        const std::optional<QStringList> columns = columnsOf(replaced.table);
        if (!columns)
            return false;
        if (!columns->isEmpty() && !columns->contains(QLatin1String(replaced.column))
            && !exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(replaced.table))))
            return false;
    }
    for (const char *statement : kSchema) {
        if (!exec(QString::fromUtf8(statement)))
            return false;
    }
    for (const AddedColumn &added : kAddedColumns) {
        const std::optional<QStringList> columns = columnsOf(added.table);
        if (!columns)
            return false;
        if (!columns->contains(QLatin1String(added.column))
            && !exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(QLatin1String(added.table), QLatin1String(added.column), QLatin1String(added.definition))))
            return false;
    }
    for (const char *statement : kTriggers) {
        if (!exec(QString::fromUtf8(statement)))
            return false;
    }
    query.finish();
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void ServiceDatabase::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ServiceDatabase::connection() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery ServiceDatabase::run(const QString &sql, SqlBindings bindings) const
{
    return runPrepared(connection(), sql, bindings);
}

QSqlQuery ServiceDatabase::run(const QString &sql, const QList<std::pair<QString, QVariant>> &bindings) const
{
    return runPrepared(connection(), sql, bindings);
}

QVariant ServiceDatabase::scalar(const QString &sql, SqlBindings bindings) const
{
    QSqlQuery query = run(sql, bindings);
    return query.next() ? query.value(0) : QVariant();
}

QString ServiceDatabase::setting(const QString &key) const
{
    return scalar(QStringLiteral("SELECT value FROM settings WHERE key = :key"), {{"key", key}}).toString();
}

void ServiceDatabase::setSetting(const QString &key, const QString &value) const
{
    run(QStringLiteral("INSERT INTO settings (key, value) VALUES (:key, :value) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
        {{"key", key}, {"value", value}});
}

Transaction::Transaction(const ServiceDatabase &database) : m_db(database.connection())
{
    if (!m_db.transaction()) {
        qWarning().noquote() << "database error: cannot begin a transaction:" << m_db.lastError().text();
        throw ReplyError {CodeInternal, QStringLiteral("服务器内部错误")};
    }
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        qWarning().noquote() << "database error: cannot commit:" << m_db.lastError().text();
        m_db.rollback();
        m_done = true;
        throw ReplyError {CodeInternal, QStringLiteral("服务器内部错误")};
    }
    m_done = true;
}

} // namespace booking
