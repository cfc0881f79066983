#pragma once

#include "json_values.h"
#include "password_hash.h"
#include "password_queue.h"
#include "request_params.h"
#include "service_database.h"
#include "sign_in_throttle.h"
#include "verification_codes.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace booking {

// What every handler may use of the running service.
struct ServiceState {
    ServiceDatabase database;
    QByteArray jwtSecret;
    SignInThrottle signIns;
    // What waits for the workers' password checks and hashes.
    PasswordQueue passwords;
    // The stored hash checked when a sign-in names no account, so that an
    // unknown account costs the same work, and takes as long, as a known one.
    QString decoyPasswordHash;
    PasswordHash::Cost passwordCost = PasswordHash::Cost::Interactive;
    std::function<QDateTime()> clock;
    std::function<QString()> codeGenerator;
    // Where mailed codes go: the service's log, since no mail leaves the machine.
    std::function<void(const QString &email, const QString &code)> mailer;
    // "http://127.0.0.1:<port>" while the service listens: where its own
    // addresses (the promotional image) point.
    QString baseUrl;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

// One request as a handler sees it: its fields, the client's address and, for
// every path but the sign-in ones, the employee and organisation that the
// token names.
struct RequestContext {
    ServiceState &state;
    RequestParams params;
    QString peer;
    qint64 orgId = 0;
    qint64 employeeId = 0;

    const ServiceDatabase &db() const { return state.database; }
    QDateTime now() const { return state.now(); }
    VerificationCodes codes() const { return VerificationCodes(state.database, state.jwtSecret); }
};

struct Deferred;

// What a handler gives back: the envelope's `info`, or work that must leave
// the event loop first (a password hash takes milliseconds that every other
// client would otherwise wait through).
class Answer {
public:
    Answer(Json info) : m_info(std::move(info)) { }
    Answer(Deferred deferred);

    // A body sent as it is, of that content type, instead of an envelope.
    static Answer raw(QByteArray body, QByteArray contentType);

    const Json &info() const { return m_info; }
    const std::shared_ptr<Deferred> &deferred() const { return m_deferred; }
    bool isRaw() const { return !m_rawType.isEmpty(); }
    const QByteArray &rawBody() const { return m_rawBody; }
    const QByteArray &rawType() const { return m_rawType; }

private:
    Json m_info;
    std::shared_ptr<Deferred> m_deferred;
    QByteArray m_rawBody;
    QByteArray m_rawType;
};

// `work` runs on a worker thread: it must touch nothing of the service and
// gets copies of what it needs. `then` runs back on the event loop with what
// `work` returned and gives the answer, as a handler does; the request may
// have been overtaken meanwhile, so it looks again at whatever it relies on.
struct Deferred {
    std::function<QVariant()> work;
    std::function<Answer(RequestContext &, const QVariant &result, Json &extra)> then;
    // Whose share of the workers' queue the work takes.
    PasswordQueue::Ticket ticket;
};

// The work of hashing a new password (the client's digest of it) at the
// service's cost, as a Deferred's `work`; its result is the hash.
inline std::function<QVariant()> passwordHashing(const RequestContext &context, const QString &digest)
{
    return [digest, cost = context.state.passwordCost] { return QVariant(PasswordHash::make(digest, cost)); };
}

inline Answer::Answer(Deferred deferred) : m_deferred(std::make_shared<Deferred>(std::move(deferred))) { }

inline Answer Answer::raw(QByteArray body, QByteArray contentType)
{
    Answer answer(Json::object());
    answer.m_rawBody = std::move(body);
    answer.m_rawType = std::move(contentType);
    return answer;
}

enum class Method { Get, Post };

struct Route {
    Method method;
    bool needsToken;
    // Returns the envelope's `info` (code 200); keys the handler puts in
    // `extra` ("total", the sign-in's "roleStr" and "token") follow it at the
    // top level. Failures are thrown as ReplyError.
    std::function<Answer(RequestContext &, Json &extra)> handler;
};

using RouteTable = QHash<QString, Route>;

void addAccountRoutes(RouteTable &routes);
// Card types, customers and the issue of cards.
void addMemberRoutes(RouteTable &routes);
// The list of member cards, and their recharge, extension, return, balance
// change and deletion.
void addCardOperationRoutes(RouteTable &routes);
void addSettingRoutes(RouteTable &routes);
// The charge rules' and pricing templates' commands.
void addPricingRoutes(RouteTable &routes);
// Employees, departments and role permissions.
void addStaffRoutes(RouteTable &routes);
void addReportRoutes(RouteTable &routes);
void addBookingRoutes(RouteTable &routes);
// The booking forms' paths (a member's cards, booking, fixed booking); added by addBookingRoutes.
void addBookingFormRoutes(RouteTable &routes);

// A paged list reply: `extra` gets "total"; returns the rows.
inline Json paged(Json &extra, Json rows, qint64 total)
{
    extra["total"] = total;
    return rows;
}

// "%words%" for LIKE ... ESCAPE '\', with the user's own % and _ taken literally.
QString likePattern(const QString &words);

// An e-mail address of the form the client's forms accept: letters and
// digits with single "-", "|" or "." between them, the at sign, labels, and
// an ending of two or more letters.
bool isEmailAddress(const QString &text);

// Seeding of a new organisation: role permissions by default.
void seedRolePermissions(const ServiceDatabase &db, qint64 orgId);

// The modules of `role` that the organisation allows, joined by ",".
QString roleModules(const ServiceDatabase &db, qint64 orgId, int role);

// "元", "次" or "小时" for a card kind 1, 2 or 3.
QString unitOfCardKind(int kind);

// What the employee list shows under "password": a keyed digest of the stored
// hash, so that the hash itself never leaves the service.
QString employeePasswordHandle(const QByteArray &secret, qint64 employeeId, const QString &storedHash);

} // namespace booking
