#include "booking_service.h"

#include "demo_seed.h"
#include "http_front.h"
#include "json_web_token.h"
#include "password_hash.h"
#include "reply_error.h"
#include "route_rights.h"
#include "service_context.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

using namespace booking;

namespace {

const RouteTable &routeTable()
{
    static const RouteTable table = [] {
        RouteTable routes;
        addAccountRoutes(routes);
        addMemberRoutes(routes);
        addCardOperationRoutes(routes);
        addSettingRoutes(routes);
        addPricingRoutes(routes);
        addStaffRoutes(routes);
        addReportRoutes(routes);
        addBookingRoutes(routes);
        return routes;
    }();
    return table;
}

QByteArray toBytes(const Json &envelope)
{
    const std::string text = envelope.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

Json failure(int code, const QString &message)
{
    return Json {{"code", code}, {"info", str(message)}};
}

QString randomText(int length)
{
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
    return text;
}

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The demo organisation of a new database, so that a client has something to
// show from its first sign-in.
BookingService::Administrator seedDemo(
    const ServiceDatabase &db, const QDateTime &now, bool seedAreas, PasswordHash::Cost cost)
{
    const qint64 at = now.toSecsSinceEpoch();
    BookingService::Administrator admin {QStringLiteral("13800138000"), randomText(12)};

    Transaction transaction(db);
    const qint64 orgId
        = db.run(QStringLiteral("INSERT INTO orgs (name, org_type, tel, email, province, city, district, "
                                "address, created_at) VALUES (:name, 3, :tel, :email, '广东省', '深圳市', "
                                "'南山区', '科技园路 1 号', :at)"),
                {{"name", QStringLiteral("星河体育中心")}, {"tel", admin.account},
                    {"email", QStringLiteral("admin@korvel.example")}, {"at", at}})
              .lastInsertId()
              .toLongLong();
    const qint64 administratorId
        = db.run(QStringLiteral(
                     "INSERT INTO employees (org_id, name, mobile, email, password_hash, gender, role, status, "
                     "join_date, created_at) VALUES (:org, '管理员', :mobile, :email, :hash, 1, 1, 1, :joined, :at)"),
                {{"org", orgId}, {"mobile", admin.account}, {"email", QStringLiteral("admin@korvel.example")},
                    {"hash", PasswordHash::made(PasswordHash::make(md5Hex(admin.password), cost))},
                    {"joined", dateText(now.date())}, {"at", at}})
              .lastInsertId()
              .toLongLong();
    seedRolePermissions(db, orgId);

    struct CardTypeSeed {
        int kind;
        const char *name;
        int validityDays;
        double value;
        double price;
        double initialQuantity;
        int status;
        const char *description;
    };
    const CardTypeSeed cardTypes[] = {
        {1, "500元储值卡", 365, 500, 500, 500, 1, "充值500元，订场按会员价扣费"},
        {1, "1000元储值卡", 365, 1000, 1000, 1100, 1, "充1000元送100元"},
        {2, "10次卡", 180, 300, 30, 10, 1, "可订场10次"},
        {3, "20小时卡", 365, 800, 40, 20, 1, "可订场20小时"},
        {2, "体验次卡", 30, 50, 25, 2, 0, "已停用的体验卡"},
    };
    int sort = 1;
    for (const CardTypeSeed &type : cardTypes) {
        db.run(QStringLiteral("INSERT INTO card_types (org_id, kind, name, validity_days, value, price, sort, status, "
                              "initial_quantity, description, created_at) VALUES (:org, :kind, :name, :days, :value, "
                              ":price, :sort, :status, :initial, :desc, :at)"),
            {{"org", orgId}, {"kind", type.kind}, {"name", QString::fromUtf8(type.name)}, {"days", type.validityDays},
                {"value", type.value}, {"price", type.price}, {"sort", sort++}, {"status", type.status},
                {"initial", type.initialQuantity}, {"desc", QString::fromUtf8(type.description)}, {"at", at}});
    }
    const std::pair<const char *, int> payments[] = {{"现金", 1}, {"微信", 1}, {"支付宝", 1}, {"银行卡", 0}};
    for (const auto &[name, status] : payments) {
        db.run(QStringLiteral("INSERT INTO payment_patterns (org_id, name, status, created_at) "
                              "VALUES (:org, :name, :status, :at)"),
            {{"org", orgId}, {"name", QString::fromUtf8(name)}, {"status", status}, {"at", at}});
    }
    if (seedAreas) {
        const DemoOrg demo {db, orgId, administratorId, now};
        seedDemoMembers(demo);
        seedDemoVenues(demo);
        seedDemoBookings(demo);
        seedDemoCardUse(demo);
        seedDemoStaff(demo);
        seedDemoReports(demo);
    }
    transaction.commit();
    return admin;
}

// The hash an unknown account is checked against. Nothing can match it that
// matters (a match on it opens no account), so one per process and cost will
// do, and a service started again does not pay for a new one.
QString decoyPasswordHash(PasswordHash::Cost cost)
{
    const auto make = [cost] {
        QByteArray digest(16, Qt::Uninitialized);
        QRandomGenerator::system()->generate(digest.begin(), digest.end());
        return PasswordHash::make(QString::fromLatin1(digest.toHex()), cost);
    };
    if (cost == PasswordHash::Cost::Least) {
        static const QString least = make();
        return least;
    }
    static const QString interactive = make();
    return interactive;
}

// Checks the token of a request and fills in whom it names. A token is
// refused unless its signature holds, it has not expired, and the employee it
// names still belongs to its organisation, is enabled and has not started a
// new generation of tokens since (a new password, status or role).
void authenticate(RequestContext &context, const QByteArray &token)
{
    const ReplyError expired {CodeUnauthorized, QStringLiteral("登录已失效，请重新登录")};
    const auto payload = JsonWebToken::verify(token, context.state.jwtSecret);
    if (!payload)
        throw expired;
    const auto integer = [&](const char *claim) -> std::optional<qint64> {
        const auto it = payload->find(claim);
        if (it == payload->end() || !it->is_number_integer())
            return std::nullopt;
        return it->get<qint64>();
    };
    const auto employeeId = integer("employeeId");
    const auto orgId = integer("orgId");
    const auto expiry = integer("exp");
    const auto generation = integer("gen");
    if (!employeeId || !orgId || !expiry || !generation || *expiry <= context.now().toSecsSinceEpoch())
        throw expired;
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT status, token_generation FROM employees WHERE id = :id AND org_id = :org"),
        {{"id", *employeeId}, {"org", *orgId}});
    if (!query.next() || query.value(0).toInt() != 1 || query.value(1).toLongLong() != *generation)
        throw expired;
    context.employeeId = *employeeId;
    context.orgId = *orgId;
}

// Looks again at the caller of a command whose work was on a worker, before
// the command goes on to write: meanwhile the caller may have been switched
// off, lost the right its path needs, or had its sessions ended.
void checkCallerAgain(RequestContext &context, const QByteArray &token, const QString &path)
{
    const QVariant status
        = context.db().scalar(QStringLiteral("SELECT status FROM employees WHERE id = :id AND org_id = :org"),
            {{"id", context.employeeId}, {"org", context.orgId}});
    if (status.isValid() && status.toInt() != 1)
        throw ReplyError {CodeForbidden, QStringLiteral("账号已停用，请联系管理员")};
    authenticate(context, token);
    checkRouteRight(context, path);
}

} // namespace

// A request on its way to its answer, perhaps through the worker pool.
struct BookingService::Pending {
    RequestContext context;
    Json extra;
    Respond respond;
    QString path;
    // What let the caller in, for a path that needs a token; "" for others.
    QByteArray token;
};

BookingService::BookingService(QObject *parent) : QObject(parent), m_state(std::make_unique<ServiceState>())
{
    m_state->mailer = [this](const QString &email, const QString &code) {
        qInfo().noquote() << QStringLiteral("code for %1: %2").arg(email, code);
        keepMailedCode(email, code);
        Q_EMIT codeMailed(email, code);
    };
    // A few threads: enough that sign-ins do not queue behind each other,
    // few enough that hashing leaves cores to everything else. A few checks
    // wait for each: a sign-in waits a few hashes' time at most.
    m_workers.setMaxThreadCount(qBound(2, QThread::idealThreadCount() / 2, 4));
    m_state->passwords.setCapacity(4 * m_workers.maxThreadCount());
}

BookingService::~BookingService()
{
    stop();
}

void BookingService::setJwtSecret(const QString &secret)
{
    m_fixedSecret = secret;
}

bool BookingService::start(const QString &databasePath, quint16 port, QString *error)
{
    stop();
    m_seededAdministrator.reset();
    const QFileInfo file(databasePath);
    if (!file.absoluteDir().exists() && !QDir().mkpath(file.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(file.absolutePath());
        return false;
    }
    // Listen first: a database created and seeded by a start that then could
    // not listen would keep an administrator password that nobody was shown.
    auto server = std::make_unique<HttpFront>(
        [this](const HttpRequest &request, const Respond &respond) { answer(request, respond); });
    const quint16 chosen = server->listen(QHostAddress::LocalHost, port);
    if (chosen == 0) {
        if (error)
            *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    bool created = false;
    if (!m_state->database.open(databasePath, &created, error))
        return false;
    try {
        if (created)
            m_seededAdministrator = seedDemo(m_state->database, m_state->now(), m_seedAreas, m_state->passwordCost);
        if (!m_fixedSecret.isEmpty()) {
            m_state->jwtSecret = m_fixedSecret.toUtf8();
        } else {
            QString secret = m_state->database.setting(QStringLiteral("jwt_secret"));
            if (secret.isEmpty()) {
                QByteArray bytes(32, Qt::Uninitialized);
                QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
                secret = QString::fromLatin1(bytes.toBase64());
                m_state->database.setSetting(QStringLiteral("jwt_secret"), secret);
            }
            m_state->jwtSecret = secret.toUtf8();
        }
        m_state->decoyPasswordHash = PasswordHash::made(decoyPasswordHash(m_state->passwordCost));
    } catch (const ReplyError &failure) {
        if (error)
            *error = failure.message;
        m_state->database.close();
        return false;
    }

    m_server = std::move(server);
    m_port = chosen;
    m_state->baseUrl = baseUrl();
    return true;
}

void BookingService::stop()
{
    ++m_run;
    m_server.reset();
    m_workers.clear();
    m_state->passwords.clear();
    m_port = 0;
    m_state->baseUrl.clear();
    m_state->database.close();
    m_state->jwtSecret.clear();
}

bool BookingService::isRunning() const
{
    return m_server != nullptr;
}

quint16 BookingService::port() const
{
    return m_port;
}

QString BookingService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

std::optional<BookingService::Administrator> BookingService::seededAdministrator() const
{
    return m_seededAdministrator;
}

QString BookingService::lastMailedCode(const QString &email) const
{
    const auto it = m_mailed.constFind(email.trimmed().toLower());
    if (it == m_mailed.cend() || it->sentAt.secsTo(m_state->now()) > VerificationCodes::kValiditySeconds)
        return {};
    return it->code;
}

void BookingService::keepMailedCode(const QString &email, const QString &code)
{
    const QDateTime now = m_state->now();
    // Swept when it has doubled since the last sweep: a stream of codes for
    // ever new addresses costs memory for ten minutes, not for good.
    if (m_mailed.size() >= 64 && m_mailed.size() >= 2 * m_mailedAtLastSweep) {
        m_mailed.removeIf([&](const QHash<QString, MailedCode>::iterator &it) {
            return it->sentAt.secsTo(now) > VerificationCodes::kValiditySeconds;
        });
        m_mailedAtLastSweep = m_mailed.size();
    }
    m_mailed.insert(email, MailedCode {code, now});
}

void BookingService::setClockForTesting(std::function<QDateTime()> clock)
{
    m_state->clock = std::move(clock);
}

void BookingService::setCodeGeneratorForTesting(std::function<QString()> generator)
{
    m_state->codeGenerator = std::move(generator);
}

void BookingService::setPasswordCostForTesting(PasswordHash::Cost cost)
{
    m_state->passwordCost = cost;
}

void BookingService::setBeforeHashingForTesting(std::function<void()> hook)
{
    m_beforeHashing = std::move(hook);
}

void BookingService::setPasswordQueueForTesting(int capacity)
{
    m_state->passwords.setCapacity(capacity);
}

int BookingService::passwordChecksPending() const
{
    return m_state->passwords.size();
}

QString BookingService::defaultDatabasePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.korvel-service");
    return folder + QStringLiteral("/korvel-service.sqlite");
}

void BookingService::answerForTesting(const HttpRequest &request, std::function<void(const HttpBody &)> respond)
{
    answer(request, respond);
}

void BookingService::answer(const HttpRequest &request, const Respond &respond)
{
    const auto route = routeTable().constFind(request.path);
    if (route == routeTable().cend()) {
        respond(toBytes(failure(CodeNotFound, QStringLiteral("接口不存在"))));
        return;
    }
    const bool isGet = request.method == "GET";
    const bool isPost = request.method == "POST";
    if ((route->method == Method::Get && !isGet) || (route->method == Method::Post && !isPost)) {
        respond(toBytes(failure(CodeMethodNotAllowed, QStringLiteral("请求方式不支持"))));
        return;
    }

    auto pending = std::make_shared<Pending>(
        Pending {RequestContext {*m_state, RequestParams(FormFields::decode(isGet ? request.query : request.body)),
                     request.peer.toString()},
            Json::object(), respond, request.path, QByteArray()});
    const Route &target = *route;
    settle(pending, [&]() -> Answer {
        if (target.needsToken) {
            const QByteArray token = request.header("authorization").trimmed();
            authenticate(pending->context, token);
            // What the role allows is the service's to judge, not the client's.
            checkRouteRight(pending->context, pending->path);
            pending->token = token;
        }
        pending->context.params.checkEncoding();
        return target.handler(pending->context, pending->extra);
    });
}

void BookingService::settle(const std::shared_ptr<Pending> &pending, const std::function<Answer()> &step)
{
    try {
        const Answer answer = step();
        if (const std::shared_ptr<Deferred> deferred = answer.deferred()) {
            // Refused at once when the workers have more than they get through
            // in a moment: queued, it would wait out the whole flood ahead of it.
            if (!m_state->passwords.hasRoom(deferred->ticket))
                throw ReplyError {CodeTooManyRequests, QStringLiteral("请求过多，请稍后再试")};
            m_state->passwords.take(deferred->ticket);
            // What the request holds is handed back whole to the event loop,
            // so none of it is destroyed on the worker.
            m_workers.start([this, run = m_run, before = m_beforeHashing, deferred, pending]() mutable {
                if (before)
                    before();
                QVariant result = deferred->work();
                QMetaObject::invokeMethod(
                    this,
                    [this, run, deferred = std::move(deferred), pending = std::move(pending),
                        result = std::move(result)] {
                        // A service stopped meanwhile has nothing to answer with.
                        if (run != m_run)
                            return;
                        m_state->passwords.giveBack(deferred->ticket);
                        settle(pending, [&] {
                            if (!pending->token.isEmpty())
                                checkCallerAgain(pending->context, pending->token, pending->path);
                            return deferred->then(pending->context, result, pending->extra);
                        });
                    },
                    Qt::QueuedConnection);
            });
            return;
        }
        if (answer.isRaw()) {
            pending->respond(HttpBody(answer.rawBody(), answer.rawType()));
            return;
        }
        Json envelope = Json::object();
        envelope["code"] = int(CodeOk);
        envelope["info"] = answer.info();
        for (auto it = pending->extra.begin(); it != pending->extra.end(); ++it)
            envelope[it.key()] = it.value();
        pending->respond(toBytes(envelope));
    } catch (const ReplyError &error) {
        pending->respond(toBytes(failure(error.code, error.message)));
    } catch (const std::exception &error) {
        qWarning().noquote() << "request" << pending->path << "failed:" << error.what();
        pending->respond(toBytes(failure(CodeInternal, QStringLiteral("服务器内部错误"))));
    }
}
