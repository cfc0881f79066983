/*
 * Runs the write commands listed in writeRoutes() against an in-process BookingService over HTTP
 * and checks three things. Dropping any one key must either still succeed or give 400, some
 * optional texts left out must be stored as empty text rather than NULL, and stored texts that are
 * too long or hold control or direction characters must be refused with an exact message.
 * initTestCase starts the service, signs in the seeded administrator, adds a few rows, fills
 * m_values with the values behind each "$name" placeholder, then freezes the database as
 * start.sqlite. send() snapshots every table around each post and sets m_changed when anything
 * differs, and init() restores start.sqlite before the next row only when that flag is set.
 */
#include "booking_service.h"
#include "service_test_client.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets Fields be a QTest data column, so it works with addColumn<Fields> and QFETCH.
Q_DECLARE_METATYPE(Fields)

namespace {

// startService makes the service's code generator return this value, so the register and
// reset_password rows can send the code without reading it from mail.
const QString kCode = QStringLiteral("ABCDEF");
// Joined four times with '&' to build the roleString that save_role_permission receives.
const QString kAllowAll = QStringLiteral("1-1,2-1,3-1,301-1,302-1,303-1,4-1,401-1,402-1,5-1,501-1,502-1,6-1,601-1,"
                                         "602-1,603-1,604-1");

// Every command of the service as the client sends it, on the demo data that
// initTestCase() leaves. "$name" stands for an id (or a value) looked up
// then; each request is accepted as it is.
const QList<std::pair<QString, Fields>> &writeRoutes()
{
    // Built once, on the first call. Its order sets the row order in
    // everyKeyLeftOutIsRefusedOrNotNeeded_data. A value that equals an m_values key, such as
    // "$cash", is swapped for the looked-up value by resolved() only at send time.
    static const QList<std::pair<QString, Fields>> routes = {
        {"/account/register",
            {{"venueName", "城东网球馆"}, {"province", "浙江省"}, {"city", "杭州市"}, {"distinct", "西湖区"},
                {"address", "文三路 8 号"}, {"venueType", "2"}, {"email", "new@venue.example"},
                {"mobile", "13912340000"}, {"password", ServiceTestClient::digest("secret1")}, {"code", kCode}}},
        {"/account/reset_password",
            {{"email", "admin@korvel.example"}, {"newPassword", ServiceTestClient::digest("fresh99")}, {"type", "2"},
                {"code", kCode}}},
        {"/member/edit_customer_info",
            {{"icon", ""}, {"customerId", "$customer"}, {"name", "张伟"}, {"mobile", "13800000001"}, {"gender", "1"},
                {"year", ""}, {"month", "5"}, {"day", "9"}, {"remark", "常客"}}},
        {"/member/delete_customer", {{"id", "$prospect"}}},
        {"/member/create_member",
            {{"name", "赵六"}, {"mobile", "13811112222"}, {"gender", "1"}, {"icon", ""}, {"year", ""}, {"month", ""},
                {"day", ""}, {"remark", "新会员"}, {"isOpenCard", "1"}, {"cardTypeId", "$cardType"},
                {"cardId", "NEW0001"}, {"value", "500"}, {"paymentType", "$cash"}}},
        {"/member/open_card",
            {{"cardTypeId", "$cardType"}, {"cardId", "NEW0002"}, {"payment", "500"}, {"paymentType", "$cash"},
                {"customerId", "$prospect"}, {"value", "500"}, {"remark", "办卡"}}},
        {"/member/create_card_type",
            {{"orgId", "1"}, {"cardTypeName", "新卡种"}, {"btype", "1"}, {"initialQuantity", "100"}, {"price", "1"},
                {"value", "100"}, {"validityDate", "30"}, {"sort", ""}, {"info", "介绍"}}},
        {"/member/edit_card_type",
            {{"cardTypeId", "$cardType"}, {"orgId", "1"}, {"cardTypeName", "500元储值卡"}, {"btype", "1"},
                {"initialQuantity", "500"}, {"price", "500"}, {"value", "500"}, {"validityDate", "365"}, {"sort", "1"},
                {"status", "1"}, {"info", "介绍"}}},
        {"/member/edit_card_type_status", {{"cardTypeId", "$cardType"}, {"status", "0"}}},
        {"/member/recharge_card",
            {{"customerId", "$customer"}, {"cardId", "1600000001"}, {"rechargeNum", "100"}, {"rechargeMoney", "100"},
                {"payTypeId", "$cash"}, {"remark", "充值"}}},
        {"/member/extend_card",
            {{"customerId", "$customer"}, {"cardId", "1600000001"}, {"days", "30"}, {"oldExpiredDate", "$cardEnd"},
                {"fee", "10"}, {"payType", "$cash"}, {"remark", "延期"}}},
        {"/member/return_card",
            {{"customerId", "$customer"}, {"cardId", "1600000001"}, {"price", "100"}, {"payType", "$cash"},
                {"remark", "退卡"}}},
        {"/member/edit_account",
            {{"customerId", "$customer"}, {"cardId", "1600000001"}, {"oldLeft", "$cardLeft"}, {"newLeft", "300"},
                {"remark", "变动"}}},
        {"/member/delete_customer_card", {{"customerId", "$customer"}, {"cardId", "1600000001"}}},
        {"/setting/create_project",
            {{"projectName", "篮球"}, {"duration", "60"}, {"startSecs", "28800"}, {"endSecs", "79200"}, {"minNum", "1"},
                {"sort", ""}}},
        {"/setting/create_venue", {{"groundName", "8号场"}, {"projectId", "$project"}, {"sort", ""}}},
        {"/setting/update_ground", {{"id", "$spareGround"}, {"groundName", "7号场乙"}, {"sort", "7"}}},
        {"/setting/remove_ground", {{"id", "$spareGround"}, {"projectId", "$project"}}},
        {"/setting/edit_org_info",
            {{"orgName", "星河体育中心"}, {"orgType", "3"}, {"tel", "13800138000"}, {"email", "admin@korvel.example"},
                {"province", "广东省"}, {"city", "深圳市"}, {"distinct", "南山区"}, {"address", "科技园路 1 号"}}},
        {"/setting/create_payment_pattern", {{"paymentTypeName", "储值"}}},
        {"/setting/edit_payment_status", {{"id", "$cash"}, {"status", "0"}}},
        {"/setting/create_rules", {{"ruleName", "新规则"}, {"sort", ""}, {"priceStr", "0_24_60_50_1_"}}},
        {"/setting/delete_rules", {{"id", "$spareRule"}}},
        {"/setting/create_template",
            {{"priceName", "新定价"}, {"weeks", "1_2_3"}, {"projectId", "$project"}, {"groundIds", "$ground1"},
                {"ruleId", "$rule"}, {"statusId", "1"}, {"sort", ""}}},
        {"/setting/delete_template", {{"id", "$template"}}},
        {"/setting/create_employee",
            {{"icon", ""}, {"name", "周前台"}, {"gender", "0"}, {"mobile", "13912345678"}, {"birthdayMonth", "03"},
                {"birthdayDay", "15"}, {"email", "zhou@venue.example"},
                {"password", ServiceTestClient::digest("desk123")}, {"joinDate", "2024-03-01"}, {"department", ""},
                {"roleId", "3"}}},
        {"/setting/edit_employee_info",
            {{"id", "$employee"}, {"name", "李店长"}, {"gender", "1"}, {"icon", "assets/images/avatar2.png"},
                {"mobile", "13800138001"}, {"birthdayMonth", "05"}, {"birthdayDay", "12"},
                {"email", "manager@korvel.example"}, {"password", "$handle"}, {"joinDate", ""}, {"department", ""},
                {"statusId", "1"}, {"roleId", "2"}}},
        {"/setting/edit_employee_role", {{"employeeId", "$employee"}, {"roleId", "3"}}},
        {"/setting/edit_employee_status", {{"statusId", "0"}, {"employeeId", "$employee"}}},
        {"/setting/create_department", {{"name", "新部门"}, {"desc", "说明"}}},
        {"/setting/edit_department", {{"id", "$spareDepartment"}, {"name", "空部门乙"}, {"desc", "说明"}}},
        {"/setting/delete_department", {{"id", "$spareDepartment"}}},
        {"/setting/save_role_permission",
            {{"roleString", QStringList {kAllowAll, kAllowAll, kAllowAll, kAllowAll}.join(QLatin1Char('&'))}}},
        {"/booking/single_booking",
            {{"groundId", "$ground1"}, {"customerType", "0"}, {"customerId", ""}, {"cardId", ""},
                {"projectid", "$project"}, {"date", "2024-03-06"}, {"startTime", "36000"}, {"endTime", "39600"},
                {"payId", "$cash"}, {"standardPrice", ""}, {"realPrice", ""}, {"statusId", "1"}, {"name", "王先生"},
                {"mobile", "13700001111"}, {"fixedBooking", "0"}, {"cardTypeId", ""}, {"remark", "散客"},
                {"count", "1"}, {"duration", "60"}}},
        {"/booking/batch_booking",
            {{"customerId", ""}, {"name", "周先生"}, {"mobile", "13700004444"}, {"startDate", "2024-03-06"},
                {"endDate", "2024-03-20"}, {"customerType", "0"}, {"cardId", ""}, {"weeks", "3"},
                {"groundId", "$ground2"}, {"startTime", "36000"}, {"endTime", "39600"}, {"price", ""},
                {"remark", "每周固定"}, {"projectid", "$project"}, {"statusId", "1"}, {"count", "1"},
                {"duration", "60"}}},
        {"/booking/multiple_venue_lock",
            {{"groundId", "$ground3"}, {"date", "2024-03-06"}, {"statusId", "1"}, {"projectId", "$project"},
                {"times", "36000-39600"}}},
        {"/booking/venue_lock",
            {{"groundId", "$ground3"}, {"date", "2024-03-06"}, {"statusId", "1"}, {"projectId", "$project"},
                {"times", "36000-39600,39600-43200"}}},
        {"/booking/checking_out",
            {{"orderId", "$unpaid"}, {"payId", "$cash"}, {"consume", "80"}, {"newRemark", "结账"}}},
        {"/booking/cancel_booking", {{"orderId", "$unpaid"}, {"payId", "$cash"}}},
        {"/statement/cancel_consume", {{"id", "$paid"}, {"payId", ""}}},
        {"/statement/cancel_extend", {{"id", "$extension"}}},
    };
    return routes;
}

// Linear search that returns the first route with this exact path. An unknown path gives an empty
// Fields, which would be posted with no keys at all.
Fields routeFields(const QString &path)
{
    for (const auto &[routePath, fields] : writeRoutes()) {
        if (routePath == path)
            return fields;
    }
    return {};
}

// Works on its own copy and replaces the value of every field named `key`. If no field has that
// name, the fields come back unchanged, so the route's default value is posted instead.
Fields withValue(Fields fields, const QString &key, const QString &value)
{
    for (auto &field : fields) {
        if (field.first == key)
            field.second = value;
    }
    return fields;
}

// A text that the service stores, with its label in messages, its longest
// length and whether it may break lines.
struct StoredText {
    // Must equal a path in writeRoutes(), because the test takes every other field from that
    // route.
    const char *path;
    const char *key;
    // Start of the expected refusal message. Several keys share one label, for example province,
    // city and distinct on register.
    const char *label;
    // Longest accepted length. The data function sends one character more than this and expects a
    // refusal.
    int maxLength;
    // True where line breaks ("\n" and "\r\n") must be accepted. A lone "\r" is still refused.
    bool remark;
};

// Each entry becomes 13 rows in storedTextsAreBoundedAndPlain_data, one per value tried there.
const StoredText kStoredTexts[] = {
    {"/account/register", "venueName", "场馆名称", 16, false},
    {"/account/register", "province", "场馆地址", 20, false},
    {"/account/register", "city", "场馆地址", 20, false},
    {"/account/register", "distinct", "场馆地址", 20, false},
    {"/account/register", "address", "详细地址", 64, false},
    {"/member/edit_customer_info", "name", "姓名", 10, false},
    {"/member/edit_customer_info", "remark", "备注", 500, true},
    {"/member/create_member", "name", "姓名", 10, false},
    {"/member/create_member", "remark", "备注", 256, true},
    {"/member/create_member", "cardId", "卡号", 32, false},
    {"/member/open_card", "cardId", "卡号", 32, false},
    {"/member/open_card", "remark", "备注", 128, true},
    {"/member/create_card_type", "cardTypeName", "卡种名称", 20, false},
    {"/member/create_card_type", "info", "会员卡介绍", 256, true},
    {"/member/edit_card_type", "cardTypeName", "卡种名称", 20, false},
    {"/member/edit_card_type", "info", "会员卡介绍", 256, true},
    {"/member/recharge_card", "remark", "备注", 500, true},
    {"/member/extend_card", "remark", "备注", 500, true},
    {"/member/return_card", "remark", "备注", 500, true},
    {"/member/edit_account", "remark", "备注", 500, true},
    {"/setting/create_project", "projectName", "项目类型", 10, false},
    {"/setting/create_venue", "groundName", "场地名称", 64, false},
    {"/setting/update_ground", "groundName", "场地名称", 64, false},
    {"/setting/edit_org_info", "orgName", "门店名称", 16, false},
    {"/setting/edit_org_info", "tel", "联系电话", 16, false},
    {"/setting/edit_org_info", "province", "所在地", 20, false},
    {"/setting/edit_org_info", "city", "所在地", 20, false},
    {"/setting/edit_org_info", "distinct", "所在地", 20, false},
    {"/setting/edit_org_info", "address", "详细地址", 64, false},
    {"/setting/create_payment_pattern", "paymentTypeName", "支付名称", 10, false},
    {"/setting/create_rules", "ruleName", "规则名称", 64, false},
    {"/setting/create_template", "priceName", "定价名称", 64, false},
    {"/setting/create_employee", "name", "员工姓名", 32, false},
    {"/setting/edit_employee_info", "name", "员工姓名", 32, false},
    {"/setting/create_department", "name", "部门名称", 16, false},
    {"/setting/create_department", "desc", "职能说明", 128, true},
    {"/setting/edit_department", "name", "部门名称", 16, false},
    {"/setting/edit_department", "desc", "职能说明", 128, true},
    {"/booking/single_booking", "name", "姓名", 30, false},
    {"/booking/single_booking", "mobile", "手机号", 11, false},
    {"/booking/single_booking", "remark", "备注", 256, true},
    {"/booking/batch_booking", "name", "姓名", 30, false},
    {"/booking/batch_booking", "mobile", "手机号", 11, false},
    {"/booking/batch_booking", "remark", "备注", 256, true},
    {"/booking/checking_out", "newRemark", "备注", 256, true},
};

} // namespace

// What each command of the service does with what a caller sends: every key
// left out in turn, and texts too long or holding what no name may hold.
// Each row starts from the same database: one a command changed is put back.
class WriteRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void everyKeyLeftOutIsRefusedOrNotNeeded_data();
    void everyKeyLeftOutIsRefusedOrNotNeeded();
    void optionalTextLeftOutIsStoredEmpty_data();
    void optionalTextLeftOutIsStoredEmpty();
    void storedTextsAreBoundedAndPlain_data();
    void storedTextsAreBoundedAndPlain();

private:
    void startService(const QString &copyFrom);
    void stopService();
    QString scalar(const QString &sql);
    // Every row of every table, so that a refusal can be seen to change nothing.
    QString snapshot();
    Fields resolved(Fields fields) const;
    // Posts `fields` and checks what every answer must be; the reply.
    Json send(const QString &path, const Fields &fields);

    // Holds service.sqlite, its -wal/-shm side files and start.sqlite. All of these go away with
    // the directory when the test object is destroyed.
    QTemporaryDir m_dir;
    // Recreated by startService on every restore, so anything configured on it (clock, code
    // generator, password cost) must be set again in startService rather than once.
    std::unique_ptr<BookingService> m_service;
    std::unique_ptr<ServiceTestClient> m_client;
    // Obtained once in initTestCase and reused for every request, including after restarts from
    // start.sqlite.
    QByteArray m_token;
    // Placeholder → value. Filled only in initTestCase, before start.sqlite is taken, so the ids
    // stay valid in every restored copy.
    QHash<QString, QString> m_values;
    // The database a command has changed since it was put back.
    bool m_changed = false;
    // Handed to the service clock, so anything that depends on the current time sees the same
    // instant in every row and after every restart.
    const QDateTime m_now {QDate(2024, 3, 5), QTime(10, 0)};
};

// An empty copyFrom keeps service.sqlite as it is, and the service creates it on first start.
// Otherwise the old file and its -wal and -shm side files are removed first. QFile::copy does not
// overwrite, and a leftover WAL could otherwise be applied to the fresh copy.
void WriteRoutesTest::startService(const QString &copyFrom)
{
    const QString path = m_dir.filePath(QStringLiteral("service.sqlite"));
    if (!copyFrom.isEmpty()) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        // A failed QVERIFY here returns only from startService. The failure is recorded, but the
        // caller carries on.
        QVERIFY(QFile::copy(copyFrom, path));
    }
    m_service = std::make_unique<BookingService>();
    // Capturing `this` is fine because the service is owned by this object and reset before it.
    m_service->setClockForTesting([this] { return m_now; });
    m_service->setCodeGeneratorForTesting([] { return kCode; });
    // The weakest hash cost keeps the many rows that post passwords quick.
    m_service->setPasswordCostForTesting(booking::PasswordHash::Cost::Least);
    QString error;
    QVERIFY2(m_service->start(path, 0, &error), qPrintable(error));
    // The client is built only after start(), from the service's baseUrl().
    m_client = std::make_unique<ServiceTestClient>(m_service->baseUrl());
}

// Drops the client first, then the service. initTestCase checks that no -wal file remains after
// this, before it copies the database file.
void WriteRoutesTest::stopService()
{
    m_client.reset();
    m_service.reset();
}

void WriteRoutesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // No source file, so the service starts on a new service.sqlite. The seeded administrator and
    // the demo rows queried below come from that start.
    startService(QString());
    const auto administrator = m_service->seededAdministrator();
    QVERIFY(administrator);
    m_token = m_client->signIn(administrator->account, administrator->password);
    QVERIFY(!m_token.isEmpty());

    // What the commands act on, besides the demo data: codes to register and
    // to reset with, an extension to revoke, and a ground, a rule and a
    // department that nothing uses.
    const auto accepted = [this](const QString &path, const Fields &fields) {
        const Json reply = m_client->post(path, fields, m_token);
        QVERIFY2(codeOf(reply) == 200, qPrintable(path + QLatin1Char(' ') + infoText(reply)));
    };
    // Requests codes for the two addresses that the register and reset_password rows use, so each
    // of those commands finds a pending code equal to kCode.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/account/send_captcha_email"),
                 {{"email", "new@venue.example"}, {"code", ""}, {"type", "1"}})),
        200);
    QCOMPARE(codeOf(m_client->get(
                 QStringLiteral("/account/send_captcha_email"), {{"email", "admin@korvel.example"}, {"code", ""}})),
        200);
    // These two are looked up before the rest because the extend_card call below needs them.
    m_values.insert(
        QStringLiteral("$customer"), scalar(QStringLiteral("SELECT id FROM customers WHERE realname = '张伟'")));
    m_values.insert(
        QStringLiteral("$cash"), scalar(QStringLiteral("SELECT id FROM payment_patterns WHERE name = '现金'")));
    // Extending the card here creates the card_operations row that the $extension lookup finds. It
    // also moves end_date, which is why $cardEnd is read only afterwards.
    const QString card = scalar(QStringLiteral("SELECT end_date FROM cards WHERE card_no = '1600000001'"));
    accepted(QStringLiteral("/member/extend_card"),
        {{"customerId", m_values.value("$customer")}, {"cardId", "1600000001"}, {"days", "10"},
            {"oldExpiredDate", card}, {"fee", "5"}, {"payType", m_values.value("$cash")}, {"remark", ""}});
    m_values.insert(
        QStringLiteral("$project"), scalar(QStringLiteral("SELECT id FROM projects WHERE name = '羽毛球'")));
    // The ground, rule and department created here are what $spareGround, $spareRule and
    // $spareDepartment point at. The update, remove and delete rows therefore act on rows nothing
    // else refers to.
    accepted(QStringLiteral("/setting/create_venue"),
        {{"groundName", "7号场"}, {"projectId", m_values.value("$project")}, {"sort", "7"}});
    accepted(
        QStringLiteral("/setting/create_rules"), {{"ruleName", "闲置规则"}, {"sort", ""}, {"priceStr", "0_24_1_1_1_"}});
    accepted(QStringLiteral("/setting/create_department"), {{"name", "空部门"}, {"desc", ""}});

    // Alternates placeholder name and query. The loop below reads them in pairs.
    const QStringList lookups = {
        "$prospect",
        "SELECT id FROM customers WHERE realname = '王强'",
        "$cardType",
        "SELECT id FROM card_types WHERE name = '500元储值卡'",
        "$cardEnd",
        "SELECT end_date FROM cards WHERE card_no = '1600000001'",
        "$cardLeft",
        "SELECT left_num FROM cards WHERE card_no = '1600000001'",
        "$ground1",
        "SELECT id FROM grounds WHERE name = '1号场'",
        "$ground2",
        "SELECT id FROM grounds WHERE name = '2号场'",
        "$ground3",
        "SELECT id FROM grounds WHERE name = '3号场'",
        "$spareGround",
        "SELECT id FROM grounds WHERE name = '7号场'",
        "$rule",
        "SELECT id FROM price_rules WHERE name = '羽毛球标准价'",
        "$spareRule",
        "SELECT id FROM price_rules WHERE name = '闲置规则'",
        "$template",
        "SELECT min(id) FROM price_templates",
        "$spareDepartment",
        "SELECT id FROM departments WHERE name = '空部门'",
        "$employee",
        "SELECT id FROM employees WHERE mobile = '13800138001'",
        "$unpaid",
        "SELECT id FROM orders WHERE customer_name = '李女士' AND status = 1",
        "$paid",
        "SELECT id FROM orders WHERE customer_name = '王先生' AND status = 2",
        "$extension",
        "SELECT id FROM card_operations WHERE kind = 3",
    };
    // `i + 1 < size` stops before a trailing name that has no query. An empty result (no row, a
    // NULL, or a failed query) fails with the placeholder's name.
    for (qsizetype i = 0; i + 1 < lookups.size(); i += 2) {
        const QString value = scalar(lookups.at(i + 1));
        QVERIFY2(!value.isEmpty(), qPrintable(lookups.at(i)));
        m_values.insert(lookups.at(i), value);
    }
    // $handle is the stored password value as the employee list returns it. edit_employee_info
    // sends it back unchanged. The search by mobile must match exactly one employee.
    const Json staff = m_client->get(QStringLiteral("/setting/get_employee_list"),
        {{"page", "0"}, {"pageSize", "100"}, {"status", ""}, {"roleId", ""}, {"departmentId", ""},
            {"search", "13800138001"}},
        m_token);
    QCOMPARE(staff["info"].size(), std::size_t(1));
    m_values.insert(QStringLiteral("$handle"), QString::fromStdString(staff["info"][0]["password"].get<std::string>()));

    // The database every row starts from.
    stopService();
    const QString start = m_dir.filePath(QStringLiteral("start.sqlite"));
    // A -wal file left behind would hold changes the plain copy below would lose.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("service.sqlite-wal"))));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("service.sqlite")), start));
    // From here on the service runs on a copy, and start.sqlite is never written to.
    startService(start);
}

// Runs before every data row. It restarts only after a row that changed some table, so refused
// requests cost no restart. Example: a successful delete_customer sets m_changed, and the next row
// starts again from start.sqlite.
void WriteRoutesTest::init()
{
    if (m_changed) {
        stopService();
        startService(m_dir.filePath(QStringLiteral("start.sqlite")));
        m_changed = false;
    }
}

void WriteRoutesTest::cleanupTestCase()
{
    stopService();
    // Only valid once no QSqlDatabase or QSqlQuery for "rows" exists. scalar() and snapshot() keep
    // theirs inside inner blocks for this reason.
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
}

// Opens its own connection to service.sqlite beside the running service and returns the first
// column of the first row. It returns an empty string when the file cannot be opened, the query
// fails, no row matches, or the value is NULL.
QString WriteRoutesTest::scalar(const QString &sql)
{
    QString value;
    {
        // database(name, false) hands back the existing connection without opening it, so the name
        // is set on a closed connection below.
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("rows"))
            ? QSqlDatabase::database(QStringLiteral("rows"), false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(m_dir.filePath(QStringLiteral("service.sqlite")));
        if (!db.open())
            return value;
        QSqlQuery query(db);
        if (query.exec(sql) && query.next())
            value = query.value(0).toString();
        query.finish();
        db.close();
    }
    return value;
}

// Serialises every table, in name order, as one string, so that two calls compare equal only if no
// row changed. sqlite_master also lists SQLite's own tables, such as sqlite_sequence when it
// exists, so a moved counter there also counts as a change.
QString WriteRoutesTest::snapshot()
{
    QString rows;
    {
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("rows"))
            ? QSqlDatabase::database(QStringLiteral("rows"), false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(m_dir.filePath(QStringLiteral("service.sqlite")));
        if (!db.open())
            return rows;
        QSqlQuery tables(db);
        tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        QStringList names;
        while (tables.next())
            names.append(tables.value(0).toString());
        tables.finish();
        for (const QString &table : std::as_const(names)) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
            rows += table + QLatin1Char(':');
            while (query.next()) {
                for (int i = 0; i < query.record().count(); ++i)
                    rows += query.value(i).isNull() ? QStringLiteral("\x01") : query.value(i).toString() + u'\x02';
                rows += QLatin1Char('\n');
            }
            query.finish();
        }
        db.close();
    }
    return rows;
}

// Replaces a value only when the whole value is a known placeholder. "$cash" is replaced, "x$cash"
// or "" stays as it is.
Fields WriteRoutesTest::resolved(Fields fields) const
{
    for (auto &field : fields) {
        if (m_values.contains(field.second))
            field.second = m_values.value(field.second);
    }
    return fields;
}

// Snapshots before and after the post. m_changed is set before any check runs, so a row that fails
// a check still gets the database restored for the next row. The flag is only ever ORed, so
// several sends in one row accumulate.
Json WriteRoutesTest::send(const QString &path, const Fields &fields)
{
    const QString before = snapshot();
    const Json reply = m_client->post(path, resolved(fields), m_token);
    const int code = codeOf(reply);
    const QString after = snapshot();
    m_changed = m_changed || after != before;
    // An answer for whatever a caller sends, never the service's own failure:
    // 200, or a refusal that says why and leaves every row as it was.
    [&] {
        QVERIFY2(code == 200 || (code >= 400 && code < 500),
            qPrintable(QString::number(code) + QLatin1Char(' ') + infoText(reply)));
        QVERIFY(!infoText(reply).isEmpty());
        if (code != 200)
            QCOMPARE(after, before);
    }();
    return reply;
}

// A route with n fields yields 1 + n rows. delete_customer, for example, gives "with every key"
// and "without id", and the second posts no fields at all.
void WriteRoutesTest::everyKeyLeftOutIsRefusedOrNotNeeded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<bool>("whole");
    for (const auto &[path, fields] : writeRoutes()) {
        QTest::addRow("%s with every key", qPrintable(path)) << path << fields << true;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            Fields without = fields;
            without.removeAt(i);
            QTest::addRow("%s without %s", qPrintable(path), qPrintable(fields.at(i).first))
                << path << without << false;
        }
    }
}

// send() already demands 200 or a 4xx that changed nothing. Here every refusal is narrowed to
// exactly 400, and acceptance without a key is allowed, since such a key is optional.
void WriteRoutesTest::everyKeyLeftOutIsRefusedOrNotNeeded()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(bool, whole);
    const Json reply = send(path, fields);
    if (whole)
        QCOMPARE(codeOf(reply), 200);
    // A key the route needs, left out, is the caller's mistake in the form
    // itself: 400, never "not found" or another refusal.
    else if (codeOf(reply) != 200)
        QCOMPARE(codeOf(reply), 400);
}

// Each row names the route, the key to drop, and a query whose column is aliased v, so that the
// test can wrap it as a subquery. The WHERE clauses rely on the names and values the route's own
// fields in writeRoutes() set.
void WriteRoutesTest::optionalTextLeftOutIsStoredEmpty_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addRow("card type created without info") << "/member/create_card_type"
                                                    << "info"
                                                    << "SELECT description AS v FROM card_types WHERE name = '新卡种'";
    QTest::addRow("card type edited without info")
        << "/member/edit_card_type"
        << "info"
        << "SELECT description AS v FROM card_types WHERE name = '500元储值卡'";
    QTest::addRow("checkout without newRemark") << "/booking/checking_out"
                                                << "newRemark"
                                                << "SELECT remark AS v FROM orders WHERE customer_name = '李女士'";
    QTest::addRow("organisation without province") << "/setting/edit_org_info"
                                                   << "province"
                                                   << "SELECT province AS v FROM orgs WHERE id = 1";
    QTest::addRow("organisation without city") << "/setting/edit_org_info"
                                               << "city"
                                               << "SELECT city AS v FROM orgs WHERE id = 1";
    QTest::addRow("organisation without distinct") << "/setting/edit_org_info"
                                                   << "distinct"
                                                   << "SELECT district AS v FROM orgs WHERE id = 1";
    QTest::addRow("department created without desc")
        << "/setting/create_department"
        << "desc"
        << "SELECT description AS v FROM departments WHERE name = '新部门'";
    QTest::addRow("department edited without desc")
        << "/setting/edit_department"
        << "desc"
        << "SELECT description AS v FROM departments WHERE name = '空部门乙'";
    QTest::addRow("employee created without icon") << "/setting/create_employee"
                                                   << "icon"
                                                   << "SELECT icon AS v FROM employees WHERE mobile = '13912345678'";
    QTest::addRow("booking without remark") << "/booking/single_booking"
                                            << "remark"
                                            << "SELECT remark AS v FROM orders WHERE date = '2024-03-06'";
}

// Starts from the route's full fields and drops every field named `key`. The typeof check comes
// first because scalar() returns an empty string for both NULL and "".
void WriteRoutesTest::optionalTextLeftOutIsStoredEmpty()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    Fields fields = routeFields(path);
    fields.removeIf([&key](const auto &field) { return field.first == key; });
    QCOMPARE(codeOf(send(path, fields)), 200);
    // "", not NULL.
    QCOMPARE(scalar(QStringLiteral("SELECT typeof(v) FROM (%1)").arg(stored)), QStringLiteral("text"));
    QCOMPARE(scalar(stored), QString());
}

// Besides the two length rows, each value is a short digit string with one odd character, well
// below every maxLength, so only that character decides the outcome. Example: for the booking
// mobile, maxLength 11 gives a row of 12 eights that expects the message built from the label and
// 11.
void WriteRoutesTest::storedTextsAreBoundedAndPlain_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    for (const StoredText &text : kStoredTexts) {
        const QString label = QString::fromUtf8(text.label);
        const QString tooLong = label + QStringLiteral("不能超过%1个字符").arg(text.maxLength);
        const QString refused = label + QStringLiteral("含有不允许的字符");
        // Captures the current entry by reference, so each row is named after the path, key and
        // case it is built for.
        const auto row = [&](const char *what, const QString &value, const QString &message) {
            QTest::addRow("%s %s %s", text.path, text.key, what)
                << QString::fromUtf8(text.path) << QString::fromUtf8(text.key) << value << message;
        };
        row("of 5000 characters", QString(5000, QLatin1Char('8')), tooLong);
        row("one character too long", QString(text.maxLength + 1, QLatin1Char('8')), tooLong);
        row("with NUL", QStringLiteral("13") + QChar(0) + QStringLiteral("8"), refused);
        row("with an escape sequence", QStringLiteral("13\x1b[2J8"), refused);
        row("with a tab", QStringLiteral("13\t8"), refused);
        row("with C1 NEL", QStringLiteral("13") + QChar(0x85) + QStringLiteral("8"), refused);
        row("with DEL", QStringLiteral("13") + QChar(0x7f) + QStringLiteral("8"), refused);
        row("with a right-to-left override", QStringLiteral("13") + QChar(0x202e) + QStringLiteral("8"), refused);
        row("with a left-to-right embedding", QStringLiteral("13") + QChar(0x202a) + QStringLiteral("8"), refused);
        row("with a first-strong isolate", QStringLiteral("13") + QChar(0x2068) + QStringLiteral("8"), refused);
        row("with a lone carriage return", QStringLiteral("13\r8"), refused);
        // An empty message means the value must be accepted. That holds only for line breaks in
        // texts marked remark.
        row("with a line break", QStringLiteral("13\n8"), text.remark ? QString() : refused);
        row("with a Windows line break", QStringLiteral("13\r\n8"), text.remark ? QString() : refused);
    }
}

// Every other field keeps its value from writeRoutes(), so only `key` differs from a request that
// is accepted. A refusal must be exactly 400 with the expected message as its info text.
void WriteRoutesTest::storedTextsAreBoundedAndPlain()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const Json reply = send(path, withValue(routeFields(path), key, value));
    if (message.isEmpty()) {
        QCOMPARE(codeOf(reply), 200);
        return;
    }
    QCOMPARE(codeOf(reply), 400);
    QCOMPARE(infoText(reply), message);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(WriteRoutesTest)
#include "test_write_routes.moc"
