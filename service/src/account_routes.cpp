#include "json_web_token.h"
#include "password_hash.h"
#include "reply_error.h"
#include "service_context.h"

#include <QRegularExpression>

namespace booking {

namespace {

constexpr qint64 kTokenLifetimeSeconds = 7 * 24 * 3600;

// Letters and digits, a single "-", "|" or "." between two of them, at least
// two characters before the at sign; labels of letters and digits joined by at
// most one hyphen; an ending of two or more letters. Checked without a
// backtracking pattern so that long input costs linear time.
bool isEmail(const QString &text)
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

bool isMobile(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(text).hasMatch();
}

QString emailParam(const RequestContext &context, const QString &key = QStringLiteral("email"))
{
    const QString email = context.params.nonEmptyText(key, QStringLiteral("邮箱")).toLower();
    if (!isEmail(email))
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

bool emailRegistered(const RequestContext &context, const QString &email)
{
    return context.db()
        .scalar(QStringLiteral("SELECT id FROM employees WHERE email = :email"), {{"email", email}})
        .isValid();
}

void consumeCode(RequestContext &context, const QString &email)
{
    const QString code = context.params.nonEmptyText(QStringLiteral("code"), QStringLiteral("验证码"));
    if (!context.state.codes.consume(email, code, context.now()))
        throw ReplyError {CodeBadRequest, QStringLiteral("验证码错误或已过期")};
}

Json login(RequestContext &context, Json &extra)
{
    const QString account = context.params.requiredText(QStringLiteral("account")).trimmed();
    const QString password = context.params.requiredText(QStringLiteral("password"));
    const ReplyError refused {CodeBadRequest, QStringLiteral("账号或密码错误")};
    if (account.isEmpty() || password.isEmpty())
        throw refused;

    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT e.id, e.org_id, e.name, e.icon, e.mobile, e.password_hash, e.role, e.status, o.name "
                       "FROM employees e JOIN orgs o ON o.id = e.org_id "
                       "WHERE e.mobile = :account OR e.email = :email"),
        {{"account", account}, {"email", account.toLower()}});
    if (!query.next() || !PasswordHash::matches(query.value(5).toString(), password))
        throw refused;
    if (query.value(7).toInt() != 1)
        throw ReplyError {CodeForbidden, QStringLiteral("账号已停用，请联系管理员")};

    const qint64 employeeId = query.value(0).toLongLong();
    const qint64 orgId = query.value(1).toLongLong();
    const qint64 issuedAt = context.now().toSecsSinceEpoch();
    const Json payload
        = {{"employeeId", employeeId}, {"orgId", orgId}, {"iat", issuedAt}, {"exp", issuedAt + kTokenLifetimeSeconds}};
    extra["roleStr"] = str(roleModules(context.db(), orgId, query.value(6).toInt()));
    extra["token"] = JsonWebToken::sign(payload, context.state.jwtSecret).toStdString();
    return Json {{"orgName", str(query.value(8).toString())}, {"avatar", str(query.value(3).toString())},
        {"mobile", str(query.value(4).toString())}, {"employeeName", str(query.value(2).toString())}};
}

Json sendCaptchaEmail(RequestContext &context, Json &)
{
    const QString email = emailParam(context);
    // "type" 1 asks for a registration code; without it the code resets a
    // password. The client writes the code it will check under "code", and the
    // service mails exactly that code; it makes one of its own only when none
    // is given.
    const QString proposed = context.params.text(QStringLiteral("code")).trimmed();
    static const QRegularExpression codeShape(QStringLiteral("^[A-Za-z0-9]{4,16}$"));
    if (!proposed.isEmpty() && !codeShape.match(proposed).hasMatch())
        throw ReplyError {CodeBadRequest, QStringLiteral("验证码格式不正确")};
    const bool forRegistration = context.params.text(QStringLiteral("type")).trimmed() == QLatin1String("1");
    const bool registered = emailRegistered(context, email);
    if (forRegistration && registered)
        throw ReplyError {CodeConflict, QStringLiteral("该邮箱已注册")};
    if (!forRegistration && !registered)
        throw ReplyError {CodeNotFound, QStringLiteral("该邮箱未注册")};
    const QString code = !proposed.isEmpty() ? proposed
        : context.state.codeGenerator        ? context.state.codeGenerator()
                                             : VerificationCodes::generate();
    context.state.codes.remember(email, code, context.now());
    if (context.state.mailer)
        context.state.mailer(email, code);
    return str(QStringLiteral("验证码已发送至邮箱"));
}

Json registerVenue(RequestContext &context, Json &)
{
    const RequestParams &params = context.params;
    const QString venueName = params.nonEmptyText(QStringLiteral("venueName"), QStringLiteral("场馆名称"));
    const QString province = params.requiredText(QStringLiteral("province")).trimmed();
    if (province.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择场馆地址")};
    const QString city = params.text(QStringLiteral("city")).trimmed();
    const QString district = params.text(QStringLiteral("distinct")).trimmed();
    const QString address = params.nonEmptyText(QStringLiteral("address"), QStringLiteral("详细地址"));
    const auto venueType = params.optionalInt(QStringLiteral("venueType"));
    if (!venueType || *venueType < 0 || *venueType > 19)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择所属行业")};
    const QString email = emailParam(context);
    const QString mobile = params.nonEmptyText(QStringLiteral("mobile"), QStringLiteral("手机号"));
    if (!isMobile(mobile))
        throw ReplyError {CodeBadRequest, QStringLiteral("手机号不正确")};
    const QString digest = digestParam(context, QStringLiteral("password"));

    // Duplicates are refused before the code is spent, so that the user can
    // correct the address or number and use the same code.
    if (emailRegistered(context, email))
        throw ReplyError {CodeConflict, QStringLiteral("该邮箱已注册")};
    if (context.db()
            .scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = :mobile"), {{"mobile", mobile}})
            .isValid())
        throw ReplyError {CodeConflict, QStringLiteral("该手机号已注册")};
    consumeCode(context, email);

    const qint64 at = context.now().toSecsSinceEpoch();
    Transaction transaction(context.db());
    const qint64 orgId
        = context.db()
              .run(QStringLiteral("INSERT INTO orgs (name, org_type, tel, email, province, city, district, "
                                  "address, created_at) VALUES (:name, :type, :tel, :email, :province, "
                                  ":city, :district, :address, :at)"),
                  {{"name", venueName}, {"type", *venueType}, {"tel", mobile}, {"email", email}, {"province", province},
                      {"city", city}, {"district", district}, {"address", address}, {"at", at}})
              .lastInsertId()
              .toLongLong();
    context.db().run(
        QStringLiteral("INSERT INTO employees (org_id, name, mobile, email, password_hash, gender, role, "
                       "status, join_date, created_at) VALUES (:org, '管理员', :mobile, :email, :hash, 1, 1, "
                       "1, :joined, :at)"),
        {{"org", orgId}, {"mobile", mobile}, {"email", email}, {"hash", PasswordHash::make(digest)},
            {"joined", dateText(context.now().date())}, {"at", at}});
    seedRolePermissions(context.db(), orgId);
    transaction.commit();
    return str(QStringLiteral("注册成功，请登录"));
}

Json resetPassword(RequestContext &context, Json &)
{
    const QString email = emailParam(context);
    const QString digest = digestParam(context, QStringLiteral("newPassword"));
    if (!emailRegistered(context, email))
        throw ReplyError {CodeNotFound, QStringLiteral("该邮箱未注册")};
    consumeCode(context, email);
    context.db().run(QStringLiteral("UPDATE employees SET password_hash = :hash WHERE email = :email"),
        {{"hash", PasswordHash::make(digest)}, {"email", email}});
    return str(QStringLiteral("密码重置成功"));
}

} // namespace

void addAccountRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/account/login"), {Method::Get, false, login});
    routes.insert(QStringLiteral("/account/send_captcha_email"), {Method::Get, false, sendCaptchaEmail});
    routes.insert(QStringLiteral("/account/register"), {Method::Post, false, registerVenue});
    routes.insert(QStringLiteral("/account/reset_password"), {Method::Post, false, resetPassword});
}

} // namespace booking
