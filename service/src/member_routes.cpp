/*
 * Holds the helpers that the card-type, customer and card-issue route files share, plus the
 * function that registers those three route groups. Every lookup here filters on the context's
 * organisation. Parameter helpers read from context.params, and the SQL runs through context.db().
 */
#include "member_routes.h"

#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>

namespace booking {

qint64 countRows(const RequestContext &context, const QString &from, const SqlFilter &filter)
{
    // `from` is spliced in as SQL text, while the filter supplies both the WHERE clause and its
    // bound values.
    QSqlQuery query
        = context.db().run(QStringLiteral("SELECT count(*) FROM ") + from + filter.where(), filter.bindings());
    return query.next() ? query.value(0).toLongLong() : 0;
}

double decimalParam(const RequestContext &context, const QString &key, const QString &label, AmountForm form)
{
    return context.params.amount(key, label, form);
}

std::optional<qint64> wholeParam(const RequestContext &context, const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = context.params.text(key).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Only unsigned digits pass. "12" gives 12, while "-3", "1.5" or anything above int's maximum
    // gives -1, so callers can tell a bad value from an absent one.
    bool ok = digits.match(text).hasMatch();
    const qint64 value = ok ? text.toLongLong(&ok) : 0;
    if (!ok || value > std::numeric_limits<int>::max())
        return -1;
    return value;
}

QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

void checkCustomer(const RequestContext &context, qint64 id)
{
    // The id must exist within this organisation; a customer of another organisation is reported
    // as not found, just like a missing one.
    if (!context.db()
             .scalar(QStringLiteral("SELECT id FROM customers WHERE id = :id AND org_id = :org"),
                 {{"id", id}, {"org", context.orgId}})
             .isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
}

void addMemberRoutes(RouteTable &routes)
{
    addCardTypeRoutes(routes);
    addCustomerRoutes(routes);
    addCardIssueRoutes(routes);
}

} // namespace booking
