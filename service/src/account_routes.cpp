#include "json_web_token.h"
#include "password_hash.h"
#include "reply_error.h"
#include "service_context.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace booking {

namespace {

constexpr qint64 kTokenLifetimeSeconds = 7 * 24 * 3600;

bool isMobile(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(text).hasMatch();
}

// Lengths that the client's forms and the organisation profile hold.
constexpr qsizetype kMaxEmailLength = 64;
constexpr qsizetype kMaxAccountLength = 64;
constexpr qsizetype kMaxVenueNameLength = 16;
constexpr qsizetype kMaxRegionLength = 20;
constexpr qsizetype kMaxAddressLength = 64;

const ReplyError &wrongCode()
{
    static const ReplyError error {CodeBadRequest, QStringLiteral("验证码不正确")};
    return error;
}

QString emailParam(const RequestContext &context, const QString &key = QStringLiteral("email"))
{
    const QString email = context.params.nonEmptyText(key, QStringLiteral("邮箱"), kMaxEmailLength).toLower();
    if (!isEmailAddress(email))
        throw ReplyError {CodeBadRequest, QStringLiteral("邮箱格式不正确")};
    return email;
}

QString digestParam(const RequestContext &context, const QString &key)
{
    const QString digest = context.params.nonEmptyText(key, QStringLiteral("密码"));
    if (!PasswordHash::isClientDigest(digest))
        throw ReplyError {CodeBadRequest, QStringLiteral("密码格式不正确")};
    return digest;
}

// The work of a registration or reset of `email`: one at a time per address,
// so that a flood of requests with one right code hashes one password.
QString addressHolder(const QString &email)
{
    return QStringLiteral("address ") + email;
}

// The code typed from the mail, checked against the live ones of `email`
// (which are not spent yet: that happens with what it opens).
QString checkedCode(const RequestContext &context, const QString &email)
{
    const QString code = context.params.nonEmptyText(QStringLiteral("code"), QStringLiteral("验证码"));
    if (code.size() != VerificationCodes::kLength || !context.codes().check(email, code, context.now()))
        throw wrongCode();
    return code;
}

bool emailRegistered(const RequestContext &context, const QString &email)
{
    return context.db()
        .scalar(QStringLiteral("SELECT id FROM employees WHERE email = :email"), {{"email", email}})
        .isValid();
}

void refuseTakenEmailOrMobile(const RequestContext &context, const QString &email, const QString &mobile)
{
    if (emailRegistered(context, email))
        throw ReplyError {CodeConflict, QStringLiteral("该邮箱已注册")};
    if (context.db()
            .scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = :mobile"), {{"mobile", mobile}})
            .isValid())
        throw ReplyError {CodeConflict, QStringLiteral("该手机号已注册")};
}

// The employee an account (a mobile number or an e-mail address) names.
std::optional<QSqlRecord> findEmployee(const RequestContext &context, const QString &account)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT e.id, e.org_id, e.name, e.icon, e.mobile, e.password_hash, e.role, e.status, o.name, "
                       "e.token_generation FROM employees e JOIN orgs o ON o.id = e.org_id "
                       "WHERE e.mobile = :account OR e.email = :email"),
        {{"account", account}, {"email", account.toLower()}});
    if (!query.next())
        return std::nullopt;
    return query.record();
}

// Stores a new hash of the password just proved in place of `stored`. It is
// the same password, so the employee's sessions stay: the generation of tokens
// that the database starts for a new hash is put back. A failure leaves the old
// hash, which still verifies, and the sign-in goes on.
void renewPasswordHash(const RequestContext &context, qint64 employeeId, const QString &stored, const QString &renewed)
{
    try {
        Transaction transaction(context.db());
        const QVariant generation = context.db().scalar(
            QStringLiteral("SELECT token_generation FROM employees WHERE id = :id AND password_hash = :stored"),
            {{"id", employeeId}, {"stored", stored}});
        if (!generation.isValid())
            return;
        context.db().run(QStringLiteral("UPDATE employees SET password_hash = :renewed WHERE id = :id"),
            {{"renewed", renewed}, {"id", employeeId}});
        context.db().run(QStringLiteral("UPDATE employees SET token_generation = :generation WHERE id = :id"),
            {{"generation", generation}, {"id", employeeId}});
        transaction.commit();
    } catch (const ReplyError &) {
        // Logged where the statement failed.
    }
}

Answer login(RequestContext &context, Json &)
{
    const QString account = context.params.requiredText(QStringLiteral("account")).trimmed();
    const QString password = context.params.requiredText(QStringLiteral("password"));
    if (account.isEmpty() || password.isEmpty() || account.size() > kMaxAccountLength)
        throw ReplyError {CodeBadRequest, QStringLiteral("账号或密码错误")};
    // Failures count against the employee, whether the account was typed as
    // the mobile number or the e-mail address, and against the name typed
    // when it matches nobody.
    const auto employee = findEmployee(context, account);
    const QString attemptKey = employee ? QStringLiteral("employee %1").arg(employee->value(0).toLongLong())
                                        : QStringLiteral("name ") + account.toLower();
    // One check at a time per person, in the share of the employee's
    // organisation or of the names that match nobody.
    const PasswordQueue::Ticket ticket {
        employee ? employee->value(1).toLongLong() : PasswordQueue::kNamesOfNobody, attemptKey};
    // Looked at before the attempt is counted: one refused for want of room
    // is no failure.
    if (!context.state.passwords.hasRoom(ticket))
        throw ReplyError {CodeTooManyRequests, QStringLiteral("登录请求过多，请稍后再试")};
    if (const qint64 wait = context.state.signIns.admit(attemptKey, context.peer, context.now().toMSecsSinceEpoch()))
        throw ReplyError {
            CodeTooManyRequests, QStringLiteral("登录失败次数过多，请%1秒后再试").arg((wait + 999) / 1000)};

    const QString stored = employee ? employee->value(5).toString() : context.state.decoyPasswordHash;
    // A hash of an older, weaker kind is replaced once the password is proved,
    // by a new hash made on the worker as well.
    return Deferred {[stored, password, cost = context.state.passwordCost] {
                         const bool matched = PasswordHash::matches(stored, password);
                         const QString renewed = matched && PasswordHash::needsRehash(stored, cost)
                             ? PasswordHash::make(password, cost)
                             : QString();
                         return QVariant(QVariantList {matched, renewed});
                     },
        [account, attemptKey, stored, known = employee.has_value()](
            RequestContext &context, const QVariant &result, Json &extra) -> Answer {
            const QVariantList checked = result.toList();
            // The password checked is still the employee's: a reset meanwhile
            // would otherwise let the old one in.
            const auto employee = known && checked.value(0).toBool() ? findEmployee(context, account) : std::nullopt;
            if (!employee || employee->value(5).toString() != stored)
                throw ReplyError {CodeBadRequest, QStringLiteral("账号或密码错误")};
            context.state.signIns.succeeded(attemptKey, context.peer);
            if (const QString renewed = checked.value(1).toString(); !renewed.isEmpty())
                renewPasswordHash(context, employee->value(0).toLongLong(), stored, renewed);
            if (employee->value(7).toInt() != 1)
                throw ReplyError {CodeForbidden, QStringLiteral("账号已停用，请联系管理员")};

            const qint64 employeeId = employee->value(0).toLongLong();
            const qint64 orgId = employee->value(1).toLongLong();
            const qint64 issuedAt = context.now().toSecsSinceEpoch();
            const Json payload = {{"employeeId", employeeId}, {"orgId", orgId}, {"iat", issuedAt},
                {"exp", issuedAt + kTokenLifetimeSeconds}, {"gen", employee->value(9).toLongLong()}};
            extra["roleStr"] = str(roleModules(context.db(), orgId, employee->value(6).toInt()));
            extra["token"] = JsonWebToken::sign(payload, context.state.jwtSecret).toStdString();
            return Json {{"orgName", str(employee->value(8).toString())},
                {"avatar", str(employee->value(3).toString())}, {"mobile", str(employee->value(4).toString())},
                {"employeeName", str(employee->value(2).toString())}};
        },
        ticket};
}

Json sendCaptchaEmail(RequestContext &context, Json &)
{
    const QString email = emailParam(context);
    // "type" 1 asks for a registration code; without it the code resets a
    // password. The client sends a "code" of its own too; it is ignored: a
    // code its requester may choose proves nothing about the mailbox.
    const bool forRegistration = context.params.text(QStringLiteral("type")).trimmed() == QLatin1String("1");
    const bool registered = emailRegistered(context, email);
    if (forRegistration && registered)
        throw ReplyError {CodeConflict, QStringLiteral("该邮箱已注册")};
    if (!forRegistration && !registered)
        throw ReplyError {CodeNotFound, QStringLiteral("该邮箱未注册")};
    // Only a request that would mail counts against the address and the service.
    if (const qint64 wait = context.codes().mailWait(email, context.now()))
        throw ReplyError {CodeTooManyRequests, QStringLiteral("验证码发送过于频繁，请%1秒后再试").arg(wait)};
    const QString code = context.state.codeGenerator ? context.state.codeGenerator() : VerificationCodes::generate();
    context.codes().remember(email, code, context.now());
    if (context.state.mailer)
        context.state.mailer(email, code);
    return str(QStringLiteral("验证码已发送至邮箱"));
}

struct Registration {
    QString venueName;
    QString province;
    QString city;
    QString district;
    QString address;
    qint64 venueType = 0;
    QString email;
    QString mobile;
    QString code;
};

Answer registerVenue(RequestContext &context, Json &)
{
    const RequestParams &params = context.params;
    Registration venue;
    venue.venueName = params.nonEmptyText(QStringLiteral("venueName"), QStringLiteral("场馆名称"), kMaxVenueNameLength);
    venue.province = params.requiredText(QStringLiteral("province")).trimmed();
    if (venue.province.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择场馆地址")};
    venue.city = params.text(QStringLiteral("city")).trimmed();
    venue.district = params.text(QStringLiteral("distinct")).trimmed();
    for (const QString *region : {&venue.province, &venue.city, &venue.district})
        RequestParams::checkStoredText(*region, QStringLiteral("场馆地址"), kMaxRegionLength);
    venue.address = params.nonEmptyText(QStringLiteral("address"), QStringLiteral("详细地址"), kMaxAddressLength);
    const auto venueType = params.optionalInt(QStringLiteral("venueType"));
    if (!venueType || *venueType < 0 || *venueType > 19)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择所属行业")};
    venue.venueType = *venueType;
    venue.email = emailParam(context);
    venue.mobile = params.nonEmptyText(QStringLiteral("mobile"), QStringLiteral("手机号"));
    if (!isMobile(venue.mobile))
        throw ReplyError {CodeBadRequest, QStringLiteral("手机号不正确")};
    const QString digest = digestParam(context, QStringLiteral("password"));

    // Duplicates are refused before the code is looked at, so that the user
    // can correct the address or number and use the same code.
    refuseTakenEmailOrMobile(context, venue.email, venue.mobile);
    venue.code = checkedCode(context, venue.email);

    return Deferred {passwordHashing(context, digest),
        [venue](RequestContext &context, const QVariant &hash, Json &) -> Answer {
            const qint64 at = context.now().toSecsSinceEpoch();
            // The code is spent by the transaction that uses it: a failed
            // commit leaves it to the user for another try.
            Transaction transaction(context.db());
            refuseTakenEmailOrMobile(context, venue.email, venue.mobile);
            if (!context.codes().spend(venue.email, venue.code, context.now()))
                throw wrongCode();
            const qint64 orgId
                = context.db()
                      .run(QStringLiteral("INSERT INTO orgs (name, org_type, tel, email, province, city, district, "
                                          "address, created_at) VALUES (:name, :type, :tel, :email, :province, "
                                          ":city, :district, :address, :at)"),
                          {{"name", venue.venueName}, {"type", venue.venueType}, {"tel", venue.mobile},
                              {"email", venue.email}, {"province", venue.province}, {"city", venue.city},
                              {"district", venue.district}, {"address", venue.address}, {"at", at}})
                      .lastInsertId()
                      .toLongLong();
            context.db().run(
                QStringLiteral("INSERT INTO employees (org_id, name, mobile, email, password_hash, gender, role, "
                               "status, join_date, created_at) VALUES (:org, '管理员', :mobile, :email, :hash, 1, 1, "
                               "1, :joined, :at)"),
                {{"org", orgId}, {"mobile", venue.mobile}, {"email", venue.email}, {"hash", PasswordHash::made(hash)},
                    {"joined", dateText(context.now().date())}, {"at", at}});
            seedRolePermissions(context.db(), orgId);
            transaction.commit();
            return Json(str(QStringLiteral("注册成功，请登录")));
        },
        {PasswordQueue::kNewOrganisations, addressHolder(venue.email)}};
}

Answer resetPassword(RequestContext &context, Json &)
{
    const QString email = emailParam(context);
    const QString digest = digestParam(context, QStringLiteral("newPassword"));
    const QVariant orgId
        = context.db().scalar(QStringLiteral("SELECT org_id FROM employees WHERE email = :email"), {{"email", email}});
    if (!orgId.isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("该邮箱未注册")};
    const QString code = checkedCode(context, email);
    return Deferred {passwordHashing(context, digest),
        [email, code](RequestContext &context, const QVariant &hash, Json &) -> Answer {
            // The new password also ends every session signed in with the old
            // one: the database starts a new generation of the employee's tokens.
            Transaction transaction(context.db());
            if (!context.codes().spend(email, code, context.now()))
                throw wrongCode();
            const QSqlQuery update
                = context.db().run(QStringLiteral("UPDATE employees SET password_hash = :hash WHERE email = :email"),
                    {{"hash", PasswordHash::made(hash)}, {"email", email}});
            if (update.numRowsAffected() != 1)
                throw ReplyError {CodeNotFound, QStringLiteral("该邮箱未注册")};
            transaction.commit();
            return Json(str(QStringLiteral("密码重置成功")));
        },
        {orgId.toLongLong(), addressHolder(email)}};
}

} // namespace

// Letters and digits, a single "-", "|" or "." between two of them, at least
// two characters before the at sign; labels of letters and digits joined by at
// most one hyphen; an ending of two or more letters. Checked without a
// backtracking pattern so that long input costs linear time.
bool isEmailAddress(const QString &text)
{
    const auto isAlnum = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    };
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 2 || text.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    const QStringView local = QStringView(text).first(at);
    if (!isAlnum(local.front()) || !isAlnum(local.back()))
        return false;
    for (qsizetype i = 0; i < local.size(); ++i) {
        const QChar c = local[i];
        if (isAlnum(c))
            continue;
        if ((c != QLatin1Char('-') && c != QLatin1Char('|') && c != QLatin1Char('.')) || !isAlnum(local[i + 1]))
            return false;
    }
    const QList<QStringView> labels = QStringView(text).sliced(at + 1).split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    const QStringView ending = labels.back();
    if (ending.size() < 2)
        return false;
    for (QChar c : ending) {
        if (!isAlnum(c) || c.isDigit())
            return false;
    }
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        const QStringView label = labels[i];
        if (label.isEmpty() || !isAlnum(label.front()) || !isAlnum(label.back()) || label.count(QLatin1Char('-')) > 1)
            return false;
        for (QChar c : label) {
            if (!isAlnum(c) && c != QLatin1Char('-'))
                return false;
        }
    }
    return true;
}

void addAccountRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/account/login"), {Method::Get, false, login});
    routes.insert(QStringLiteral("/account/send_captcha_email"), {Method::Get, false, sendCaptchaEmail});
    routes.insert(QStringLiteral("/account/register"), {Method::Post, false, registerVenue});
    routes.insert(QStringLiteral("/account/reset_password"), {Method::Post, false, resetPassword});
}

} // namespace booking
