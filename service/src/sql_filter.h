#pragma once

#include "request_params.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace booking {

// The WHERE part of a list query, put together from fixed clauses chosen by
// which filters a request carries; the request's values go in as bindings only.
class SqlFilter {
public:
    using Bindings = QList<std::pair<QString, QVariant>>;

    void add(const QString &clause, const Bindings &bindings = {})
    {
        m_clauses.append(clause);
        m_bindings.append(bindings);
    }
    void bind(const QString &name, const QVariant &value) { m_bindings.append({name, value}); }

    QString where() const
    {
        return m_clauses.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_clauses.join(QStringLiteral(" AND "));
    }
    const Bindings &bindings() const { return m_bindings; }
    Bindings bindingsWith(const Bindings &more) const { return m_bindings + more; }

private:
    QStringList m_clauses;
    Bindings m_bindings;
};

// The ":limit" and ":offset" bindings of the page a list request asks for.
inline SqlFilter::Bindings pageBindings(const RequestParams &params)
{
    const RequestParams::PageWindow window = params.pageWindow();
    return {{QStringLiteral("limit"), window.limit}, {QStringLiteral("offset"), window.offset}};
}

// The matching clause for a condition search over a name, a mobile number and
// a card number column: "姓名" (or "1"), "手机号" (or "2"), "卡号" (or "3");
// any other condition matches any of the three. `cardColumn` may be empty
// when the list has no card number to search.
inline void addConditionSearch(SqlFilter &filter, const QString &searchType, const QString &words,
    const QString &nameColumn, const QString &mobileColumn, const QString &cardClause, const QString &pattern)
{
    if (words.isEmpty())
        return;
    const QString type = searchType.trimmed();
    const SqlFilter::Bindings bindings = {{QStringLiteral("words"), pattern}};
    const QString name = nameColumn + QStringLiteral(" LIKE :words ESCAPE '\\'");
    const QString mobile = mobileColumn + QStringLiteral(" LIKE :words ESCAPE '\\'");
    if (type == u"姓名" || type == QLatin1String("1"))
        filter.add(name, bindings);
    else if (type == u"手机号" || type == QLatin1String("2"))
        filter.add(mobile, bindings);
    else if ((type == u"卡号" || type == QLatin1String("3")) && !cardClause.isEmpty())
        filter.add(cardClause, bindings);
    else if (cardClause.isEmpty())
        filter.add(QLatin1Char('(') + name + QStringLiteral(" OR ") + mobile + QLatin1Char(')'), bindings);
    else
        filter.add(QLatin1Char('(') + name + QStringLiteral(" OR ") + mobile + QStringLiteral(" OR ") + cardClause
                + QLatin1Char(')'),
            bindings);
}

} // namespace booking
