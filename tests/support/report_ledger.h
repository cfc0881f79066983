#pragma once

#include "password_hash.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <optional>

// An organisation of its own, with a week of activity put straight into the
// stand-in's tables, for tests of the report figures (the write paths of
// bookings and cards are not what they test). The activity lies around
// Tuesday 2024-03-05, the day the tests' clocks read.
class ReportLedger {
public:
    static inline const QString kPassword = QStringLiteral("figures-pw-1");

    explicit ReportLedger(QSqlDatabase db) : m_db(std::move(db)) { }

    // Seconds since the epoch of that day and hour in March 2024 (day 0 and
    // below reach back into February).
    static qint64 at(int day, int hour = 10)
    {
        return QDateTime(QDate(2024, 3, 1).addDays(day - 1), QTime(hour, 0)).toSecsSinceEpoch();
    }

    // The last statement that failed, with its error; empty while none did.
    const QString &error() const { return m_error; }

    // A new organisation with one administrator who signs in with `mobile`
    // and kPassword; 0 when it could not be made.
    qint64 makeOrganisation(const QString &name, const QString &mobile)
    {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("INSERT INTO orgs (name, created_at) VALUES (?, ?)"));
        query.addBindValue(name);
        query.addBindValue(at(1));
        if (!query.exec())
            return fail(query), 0;
        const qint64 org = query.lastInsertId().toLongLong();
        query.prepare(QStringLiteral("INSERT INTO employees (org_id, name, mobile, password_hash, role, created_at) "
                                     "VALUES (?, '财务', ?, ?, 1, ?)"));
        query.addBindValue(org);
        query.addBindValue(mobile);
        const QString digest
            = QString::fromLatin1(QCryptographicHash::hash(kPassword.toUtf8(), QCryptographicHash::Md5).toHex());
        query.addBindValue(booking::PasswordHash::make(digest, booking::PasswordHash::Cost::Least));
        query.addBindValue(at(1));
        return query.exec() ? org : (fail(query), 0);
    }

    // A project with the grounds "1号场", "2号场" and "3号场", one customer
    // with a stored-value card, and around Tuesday 2024-03-05: card
    // operations (one revoked, one balance change, a return) and bookings
    // (paid with money or from the card, unpaid, cancelled), some taken on
    // another day than the one they are for. Ids from `idBase` on.
    void seedWeek(qint64 org, qint64 idBase)
    {
        const QString o = QString::number(org);
        const QString project = QString::number(idBase);
        const QString g1 = QString::number(idBase + 1);
        const QString g2 = QString::number(idBase + 2);
        const QString g3 = QString::number(idBase + 3);
        const QString c1 = QString::number(idBase + 1);
        const QString t = QString::number(at(1));
        exec(QStringLiteral("INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, created_at) "
                            "VALUES (%1, %2, '羽毛球', 60, 28800, 79200, %3)")
                 .arg(project, o, t));
        exec(QStringLiteral("INSERT INTO grounds (id, org_id, project_id, name, sort, created_at) VALUES "
                            "(%1, %4, %5, '1号场', 1, %6), (%2, %4, %5, '2号场', 2, %6), (%3, %4, %5, '3号场', 3, %6)")
                 .arg(g1, g2, g3, o, project, t));
        exec(QStringLiteral("INSERT INTO customers (id, org_id, realname, mobile, created_at) "
                            "VALUES (%1, %2, '张三', '13911112222', %3)")
                 .arg(c1, o, t));
        exec(QStringLiteral(
            "INSERT INTO card_types (id, org_id, kind, name, created_at) VALUES (%1, %2, 1, '储值卡', %3)")
                 .arg(c1, o, t));
        exec(QStringLiteral("INSERT INTO cards (id, org_id, card_no, card_type_id, customer_id, start_date, end_date, "
                            "left_num, created_at) VALUES (%1, %2, 'F%1', %1, %1, '2024-03-01', '2025-03-01', 0, %3)")
                 .arg(c1, o, t));
        const auto operation = [&](int kind, double money, int status, qint64 when) {
            exec(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, status, created_at) "
                                "VALUES (%1, %2, %3, %4, %5, %6)")
                     .arg(o, c1)
                     .arg(kind)
                     .arg(money)
                     .arg(status)
                     .arg(when));
        };
        operation(1, 500, 1, at(5, 9)); // issued today
        operation(2, 100, 1, at(4)); // recharged yesterday, this week
        operation(3, 20, 0, at(5)); // an extension, revoked
        operation(4, 0, 1, at(5)); // a balance change moves no money
        operation(5, 30, 1, at(5)); // money paid back today
        operation(5, 40, 0, at(5)); // a return, revoked
        operation(2, 200, 1, at(-1)); // 2024-02-28: last month, within the seven days
        operation(2, 12.5, 1, at(-20)); // 2024-02-09: long ago

        const auto order = [&](const QString &ground, const QString &date, int start, double price, int status,
                               bool fromCard, qint64 taken, std::optional<qint64> paid) {
            exec(QStringLiteral(
                "INSERT INTO orders (org_id, ground_id, customer_id, customer_type, date, start_secs, end_secs, price, "
                "real_price, status, card_id, created_at, paid_at) "
                "VALUES (%1, %2, %3, %12, '%4', %5, %6, %7, %7, %8, %9, %10, %11)")
                     .arg(o, ground, fromCard ? c1 : QStringLiteral("NULL"), date)
                     .arg(start)
                     .arg(start + 3600)
                     .arg(price)
                     .arg(status)
                     .arg(fromCard ? c1 : QStringLiteral("NULL"))
                     .arg(taken)
                     .arg(paid ? QString::number(*paid) : QStringLiteral("NULL"))
                     .arg(fromCard ? 1 : 0));
        };
        // A walk-in's (customer type 0; a member's paid from the card is 1),
        // taken on the 3rd for the 9th, paid today.
        order(g1, QStringLiteral("2024-03-09"), 64800, 80, 2, false, at(3), at(5));
        // A member's, for today, paid from the card.
        order(g1, QStringLiteral("2024-03-05"), 32400, 50, 2, true, at(5), at(5));
        // Paid, then cancelled: counts nowhere.
        order(g2, QStringLiteral("2024-03-05"), 36000, 60, -1, false, at(5), at(5));
        // Taken yesterday, not paid yet.
        order(g2, QStringLiteral("2024-03-06"), 36000, 70, 1, false, at(4), std::nullopt);
        // Paid on the 1st for the 1st.
        order(g1, QStringLiteral("2024-03-01"), 64800, 90, 2, false, at(1), at(1));
        // Last month, outside the seven days.
        order(g2, QStringLiteral("2024-02-20"), 36000, 45, 2, false, at(-9), at(-9));
    }

    // Every amount of `org` times `factor`.
    void scaleMoney(qint64 org, double factor)
    {
        exec(QStringLiteral("UPDATE card_operations SET money = money * %1 WHERE org_id = %2").arg(factor).arg(org));
        exec(QStringLiteral("UPDATE orders SET real_price = real_price * %1 WHERE org_id = %2").arg(factor).arg(org));
    }

    void exec(const QString &sql)
    {
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            fail(query, sql);
    }

private:
    void fail(const QSqlQuery &query, const QString &sql = QString())
    {
        m_error = query.lastError().text() + QStringLiteral(": ") + (sql.isEmpty() ? query.lastQuery() : sql);
    }

    QSqlDatabase m_db;
    QString m_error;
};
