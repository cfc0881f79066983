#pragma once

#include "request_params.h"
#include "service_context.h"

#include <QString>

#include <optional>

namespace booking {

class SqlFilter;

// The member routes come in four files, by what they work on: card types,
// customers, the issue of cards and the operations on cards issued.
// addMemberRoutes (service_context.h) adds the first three.
void addCardTypeRoutes(RouteTable &routes);
void addCustomerRoutes(RouteTable &routes);
void addCardIssueRoutes(RouteTable &routes);

// ---- reads shared by those files ----

// The number of rows of `from` that `filter` keeps.
qint64 countRows(const RequestContext &context, const QString &from, const SqlFilter &filter);

using AmountForm = RequestParams::AmountForm;

// An amount or a quantity, bounded as every amount is (RequestParams::amount).
double decimalParam(
    const RequestContext &context, const QString &key, const QString &label, AmountForm form = AmountForm::Decimal);

// A whole number of digits only, or nothing for "".
std::optional<qint64> wholeParam(const RequestContext &context, const QString &key);

// A text to bind to a NOT NULL column: a null QString would bind as NULL.
QString notNull(const QString &text);

// The organisation's customer `id`; another organisation's is unknown here.
void checkCustomer(const RequestContext &context, qint64 id);

// ---- card issue ----

// The card block of the add-member and issue forms, checked against the
// database: the card type's validity and initial quantity come from it, not
// from the request.
struct CardIssue {
    qint64 cardTypeId;
    QString cardNo;
    double fee;
    qint64 paymentId;
    qint64 validityDays;
    double quantity;
    QString remark;
};

CardIssue readCardIssue(const RequestContext &context, const QString &feeKey, const QString &remark);

// The card and its "发卡" row of the issue statement, inside the caller's transaction.
void issueCard(const RequestContext &context, qint64 customerId, const CardIssue &issue);

} // namespace booking
