/*
 * Drives the settings commands of a running service through a test client and checks each result
 * both in the replies and directly in the service's database. Before every test, init starts a
 * fresh service without demo data and signs in as the fixture's admin, whose organisation the SQL
 * here takes to be org_id 1. It then registers a second organisation and seeds a project with two
 * grounds, one of them with an order, plus the second organisation's project, ground and payment
 * method. cleanup stops the service after each test. The data-driven refusal test swaps
 * placeholders for the seeded ids and compares a database snapshot before and after, so a refused
 * command must change none of the tables it could touch.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace {

// Strings come out without their quotes and any other value as its JSON dump, so a number 1 and a
// string "1" both read as "1". Comparisons then do not depend on which one the service sends.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The defaults make a valid request: a 60-minute board from 30600 s (08:30) to 79200 s (22:00)
// after midnight, a minimum of 1 and an empty sort. Each refusal row can therefore change just one
// field.
Fields projectFields(const QString &name, const QString &duration = QStringLiteral("60"),
    const QString &start = QStringLiteral("30600"), const QString &end = QStringLiteral("79200"),
    const QString &minimum = QStringLiteral("1"), const QString &sort = QString())
{
    return {{"projectName", name}, {"duration", duration}, {"startSecs", start}, {"endSecs", end}, {"minNum", minimum},
        {"sort", sort}};
}

// Province, city and district are fixed, so a row only varies the fields under test. The district
// goes under the key "distinct", the same key get_org_info answers with.
Fields profileFields(
    const QString &name, const QString &type, const QString &tel, const QString &email, const QString &address)
{
    return {{"orgName", name}, {"orgType", type}, {"tel", tel}, {"email", email}, {"province", "浙江省"},
        {"city", "杭州市"}, {"distinct", "西湖区"}, {"address", address}};
}

} // namespace

// Registers Fields with Qt's meta-type system so that QTest::addColumn<Fields> and QFETCH can
// carry it through the data rows.
Q_DECLARE_METATYPE(Fields)

// The settings commands of the stand-in: what each refuses, what each changes,
// and that every one stays inside the token's organisation.
class ServiceSettingsTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    // init and cleanup run around every test function and around every data row of
    // refusalsChangeNothing, so each one starts from the same seeded state.
    void init();
    void cleanup();

    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void newProjectListsEmptyAndSortsAtZero();
    void groundsFollowTheirCommands();
    void removedGroundLeavesItsTemplates();
    void profileRenamesTheNextSignIn();
    void paymentMethodsStartOnAndSwitch();
    void settingStepsCountAProjectFirst();

private:
    // Posts and answers the envelope's `info` as text; fails the test
    // unless the service took it.
    QString accepted(const QString &path, const Fields &fields, const QByteArray &token = {});
    // Answers the first column of the first row as text, or an empty string when the query fails
    // or returns no row. Such a failure only shows later, as a mismatch in the caller's
    // comparison.
    QString scalar(const QString &sql);
    // On failure QVERIFY2 marks the test failed and returns from this helper only, so the caller
    // carries on.
    void exec(const QString &sql);
    // What the commands can touch, as one text.
    QString snapshot();
    // Answers the `info` part of get_project as seen by the given token's organisation.
    Json projects(const QByteArray &token);
    // Always asks as the main organisation, with an empty search, so it lists every ground of the
    // project.
    Json grounds(qint64 projectId);

    // These ids are known only after init has seeded the rows. The refusal rows therefore name
    // them by placeholders.
    QByteArray m_token;
    QByteArray m_otherToken;
    qint64 m_project = 0;
    qint64 m_firstGround = 0;
    qint64 m_bookedGround = 0;
    qint64 m_otherProject = 0;
    qint64 m_otherGround = 0;
    qint64 m_otherPayment = 0;
};

void ServiceSettingsTest::init()
{
    // Its own projects only: the demo ones would take the names and ids it uses.
    startService(false);
    // A failed start is recorded through QTest, and init returns before signing in to a service
    // that is not running.
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    // The second organisation lets the refusal rows aim at rows outside the admin's organisation.
    // Its token also creates those rows.
    m_otherToken = registerOrganisation(QStringLiteral("第二场馆"), QStringLiteral("13600000002"),
        QStringLiteral("second@venue.example"), QStringLiteral("second2"));
    QVERIFY(!m_otherToken.isEmpty());

    accepted(QStringLiteral("/setting/create_project"), projectFields(QStringLiteral("网球")));
    // The admin's organisation is taken to be org_id 1 here and in the queries below.
    m_project = scalar(QStringLiteral("SELECT id FROM projects WHERE org_id = 1 AND name = '网球'")).toLongLong();
    for (const QString &ground : {QStringLiteral("1号场"), QStringLiteral("2号场")}) {
        accepted(QStringLiteral("/setting/create_venue"),
            {{"groundName", ground}, {"projectId", QString::number(m_project)}, {"sort", ""}});
    }
    // The ground names are still unique here because the second organisation creates its own
    // ground of the same name later. Each name therefore picks exactly one row, and moving these
    // lines below that creation would break that.
    m_firstGround = scalar(QStringLiteral("SELECT id FROM grounds WHERE name = '1号场'")).toLongLong();
    m_bookedGround = scalar(QStringLiteral("SELECT id FROM grounds WHERE name = '2号场'")).toLongLong();
    // This order on the second ground is what makes the "remove a booked ground" row get refused.
    exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, date, start_secs, end_secs, status, created_at) "
                        "VALUES (1, %1, '2024-03-05', 36000, 39600, 2, 0)")
             .arg(m_bookedGround));

    accepted(QStringLiteral("/setting/create_project"), projectFields(QStringLiteral("篮球")), m_otherToken);
    // At this point the second organisation owns the only project outside org 1, so the `!=` query
    // finds exactly that one. The same holds for its ground and payment method below.
    m_otherProject = scalar(QStringLiteral("SELECT id FROM projects WHERE org_id != 1")).toLongLong();
    accepted(QStringLiteral("/setting/create_venue"),
        {{"groundName", "1号场"}, {"projectId", QString::number(m_otherProject)}, {"sort", ""}}, m_otherToken);
    m_otherGround = scalar(QStringLiteral("SELECT id FROM grounds WHERE org_id != 1")).toLongLong();
    accepted(QStringLiteral("/setting/create_payment_pattern"), {{"paymentTypeName", "会员码"}}, m_otherToken);
    m_otherPayment = scalar(QStringLiteral("SELECT id FROM payment_patterns WHERE org_id != 1")).toLongLong();
}

void ServiceSettingsTest::cleanup()
{
    // Stopping after every test lets the next init start a fresh service.
    stopService();
}

QString ServiceSettingsTest::accepted(const QString &path, const Fields &fields, const QByteArray &token)
{
    // An empty token means the admin's own token.
    const Json reply = m_client->post(path, fields, token.isEmpty() ? m_token : token);
    // QVERIFY2 returns from the enclosing function on failure, and this helper returns a QString.
    // Wrapping it in a lambda invoked on the spot makes the return leave only the void lambda, so
    // the failure is recorded and the reply text is still returned.
    [&] { QVERIFY2(codeOf(reply) == 200, qPrintable(path + QLatin1Char(' ') + infoText(reply))); }();
    return infoText(reply);
}

QString ServiceSettingsTest::scalar(const QString &sql)
{
    QSqlQuery query(directDatabase());
    if (!query.exec(sql) || !query.next())
        return QString();
    return query.value(0).toString();
}

void ServiceSettingsTest::exec(const QString &sql)
{
    QSqlQuery query(directDatabase());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

QString ServiceSettingsTest::snapshot()
{
    // Each table's rows are glued into one text joined by ';', and the whole snapshot is the five
    // texts run together. Template-to-ground links are only counted, so adding or dropping a link
    // changes the snapshot but moving one does not.
    return scalar(QStringLiteral("SELECT group_concat(id || name || duration || start_secs || end_secs || min_num "
                                 "|| sort, ';') FROM projects"))
        + scalar(QStringLiteral("SELECT group_concat(id || project_id || name || sort, ';') FROM grounds"))
        + scalar(QStringLiteral("SELECT group_concat(id || name || status, ';') FROM payment_patterns"))
        + scalar(QStringLiteral("SELECT group_concat(name || org_type || tel || email || province || city || "
                                "district || address, ';') FROM orgs"))
        + scalar(QStringLiteral("SELECT count(*) FROM price_template_grounds"));
}

Json ServiceSettingsTest::projects(const QByteArray &token)
{
    return m_client->get(QStringLiteral("/setting/get_project"), {}, token)["info"];
}

Json ServiceSettingsTest::grounds(qint64 projectId)
{
    return m_client->get(QStringLiteral("/setting/get_venue_list"),
        {{"projectid", QString::number(projectId)}, {"search", ""}}, m_token)["info"];
}

void ServiceSettingsTest::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("code");
    // Each row gives the command path, its form, and the reply code and info text the service must
    // answer with.
    QTest::addColumn<QString>("message");
    // "$P" is the organisation's project, "$G" its first ground, "$B" its
    // booked ground; "$Q", "$H" and "$M" the second organisation's project,
    // ground and payment method.
    const QString project = QStringLiteral("/setting/create_project");
    QTest::addRow("project without a name") << project << projectFields(QString()) << 400 << "请输入项目类型";
    QTest::addRow("project name of blanks")
        << project << projectFields(QStringLiteral("  ")) << 400 << "请输入项目类型";
    QTest::addRow("project name taken") << project << projectFields(QStringLiteral("网球")) << 409 << "项目已存在";
    // Eleven characters, one past the limit of ten.
    QTest::addRow("project name past 10")
        << project << projectFields(QStringLiteral("一二三四五六七八九十一")) << 400 << "项目类型不能超过10个字符";
    // Only 30 or 60 is accepted as the board scale.
    QTest::addRow("duration 45") << project << projectFields(QStringLiteral("排球"), QStringLiteral("45")) << 400
                                 << "看板刻度只能是30或60分钟";
    const QString notHalfHour = QStringLiteral("看板时间须为00:00至23:30之间的整点或半点");
    // 30601 is one second past 08:30, so it is not on a half hour.
    QTest::addRow("start off the half hour")
        << project << projectFields(QStringLiteral("排球"), QStringLiteral("30"), QStringLiteral("30601")) << 400
        << notHalfHour;
    // 86400 s is 24:00, and the latest allowed mark is 23:30 (84600 s).
    QTest::addRow("end at 24:00") << project
                                  << projectFields(QStringLiteral("排球"), QStringLiteral("30"), QStringLiteral("0"),
                                         QStringLiteral("86400"))
                                  << 400 << notHalfHour;
    // A negative time is refused with the same half-hour message.
    QTest::addRow("start before midnight")
        << project << projectFields(QStringLiteral("排球"), QStringLiteral("30"), QStringLiteral("-1800")) << 400
        << notHalfHour;
    // 79200 to 30600 runs backwards. An equal start and end is accepted, as
    // newProjectListsEmptyAndSortsAtZero shows.
    QTest::addRow("start after end") << project
                                     << projectFields(QStringLiteral("排球"), QStringLiteral("30"),
                                            QStringLiteral("79200"), QStringLiteral("30600"))
                                     << 400 << "开始时间不能晚于结束时间";
    QTest::addRow("minimum 0") << project
                               << projectFields(QStringLiteral("排球"), QStringLiteral("30"), QStringLiteral("30600"),
                                      QStringLiteral("79200"), QStringLiteral("0"))
                               << 400 << "单次起订数量不能小于1";
    // A sort that does not parse as a number gets a format error naming the field.
    QTest::addRow("sort not a number") << project
                                       << projectFields(QStringLiteral("排球"), QStringLiteral("30"),
                                              QStringLiteral("30600"), QStringLiteral("79200"), QStringLiteral("1"),
                                              QStringLiteral("x"))
                                       << 400 << "参数格式错误：sort";

    const QString venue = QStringLiteral("/setting/create_venue");
    QTest::addRow("ground without a name")
        << venue << Fields {{"groundName", ""}, {"projectId", "$P"}, {"sort", ""}} << 400 << "请输入场地名称";
    // Another organisation's project is answered with 404, the same code as a project that does
    // not exist.
    QTest::addRow("ground of another organisation's project")
        << venue << Fields {{"groundName", "3号场"}, {"projectId", "$Q"}, {"sort", ""}} << 404 << "项目不存在";
    QTest::addRow("ground of no project")
        << venue << Fields {{"groundName", "3号场"}, {"projectId", "987654"}, {"sort", ""}} << 404 << "项目不存在";
    // The name is the one init gave the first ground of this project.
    QTest::addRow("ground name taken in the project")
        << venue << Fields {{"groundName", "1号场"}, {"projectId", "$P"}, {"sort", ""}} << 409
        << "该项目下已有同名场地";

    const QString update = QStringLiteral("/setting/update_ground");
    QTest::addRow("renamed to nothing") << update << Fields {{"id", "$G"}, {"groundName", ""}, {"sort", "1"}} << 400
                                        << "请输入场地名称";
    QTest::addRow("another organisation's ground")
        << update << Fields {{"id", "$H"}, {"groundName", "9号场"}, {"sort", "1"}} << 404 << "场地不存在";
    // Renaming the first ground to the second ground's name clashes. Renaming it to its own name
    // is accepted, as groundsFollowTheirCommands shows.
    QTest::addRow("renamed to a name taken")
        << update << Fields {{"id", "$G"}, {"groundName", "2号场"}, {"sort", "1"}} << 409 << "该项目下已有同名场地";

    const QString remove = QStringLiteral("/setting/remove_ground");
    QTest::addRow("remove an unknown ground")
        << remove << Fields {{"id", "987654"}, {"projectId", "$P"}} << 404 << "场地不存在";
    QTest::addRow("remove another organisation's ground")
        << remove << Fields {{"id", "$H"}, {"projectId", "$Q"}} << 404 << "场地不存在";
    // The admin's ground with the second organisation's project gets 400 rather than 404.
    QTest::addRow("remove with the wrong project")
        << remove << Fields {{"id", "$G"}, {"projectId", "$Q"}} << 400 << "场地不属于该项目";
    // This ground carries the order inserted by init.
    QTest::addRow("remove a booked ground")
        << remove << Fields {{"id", "$B"}, {"projectId", "$P"}} << 409 << "该场地已有预订，不能删除";

    const QString profile = QStringLiteral("/setting/edit_org_info");
    const QString mail = QStringLiteral("desk@venue.example");
    QTest::addRow("profile without a name")
        << profile << profileFields({}, "3", "0571", mail, "湖滨路 1 号") << 400 << "请输入门店名称";
    QTest::addRow("profile without a telephone")
        << profile << profileFields("新名", "3", {}, mail, "湖滨路 1 号") << 400 << "请输入联系电话";
    QTest::addRow("profile without an e-mail")
        << profile << profileFields("新名", "3", "0571", {}, "湖滨路 1 号") << 400 << "请输入邮箱";
    QTest::addRow("profile with a malformed e-mail")
        << profile << profileFields("新名", "3", "0571", "desk@venue", "湖滨路 1 号") << 400 << "邮箱格式不正确";
    QTest::addRow("profile without an address")
        << profile << profileFields("新名", "3", "0571", mail, {}) << 400 << "请输入详细地址";
    // Industry types 20, -1 and an empty one are refused as unchosen, and "x" fails to parse, so
    // it gets the format error instead. Types 0 and 3 are accepted elsewhere.
    for (const char *type : {"20", "-1", "x", ""}) {
        QTest::addRow("industry %s", type) << profile << profileFields("新名", type, "0571", mail, "湖滨路 1 号") << 400
                                           << (QByteArray(type) == "x" ? "参数格式错误：orgType" : "请选择所属行业");
    }

    const QString method = QStringLiteral("/setting/create_payment_pattern");
    QTest::addRow("method without a name") << method << Fields {{"paymentTypeName", ""}} << 400 << "请输入支付名称";
    QTest::addRow("method name past 10") << method << Fields {{"paymentTypeName", "一二三四五六七八九十一"}} << 400
                                         << "支付名称不能超过10个字符";
    // The organisation already has a method of this name, one of those listed in
    // paymentMethodsStartOnAndSwitch.
    QTest::addRow("method name taken") << method << Fields {{"paymentTypeName", "现金"}} << 409 << "支付方式已存在";

    const QString status = QStringLiteral("/setting/edit_payment_status");
    QTest::addRow("switch an unknown method")
        << status << Fields {{"id", "987654"}, {"status", "0"}} << 404 << "支付方式不存在";
    QTest::addRow("switch another organisation's method")
        << status << Fields {{"id", "$M"}, {"status", "0"}} << 404 << "支付方式不存在";
    // The status check answers 400 for any value other than 0 or 1.
    QTest::addRow("switch to status 2") << status << Fields {{"id", "1"}, {"status", "2"}} << 400 << "状态只能是0或1";
}

void ServiceSettingsTest::refusalsChangeNothing()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Placeholders are replaced as substrings in every field value. Since each placeholder fills a
    // whole value, "$P" becomes, for example, "1".
    const QList<QPair<QString, qint64>> ids = {{"$P", m_project}, {"$G", m_firstGround}, {"$B", m_bookedGround},
        {"$Q", m_otherProject}, {"$H", m_otherGround}, {"$M", m_otherPayment}};
    // Binding by reference edits the fetched copy of the row's fields in place.
    for (auto &[key, value] : fields) {
        for (const auto &[name, id] : ids)
            value.replace(name, QString::number(id));
    }
    // The snapshot is taken before the post, so a refused command that still wrote anything shows
    // up as a difference in the final comparison.
    const QString before = snapshot();
    const Json reply = m_client->post(path, fields, m_token);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), message);
    QCOMPARE(snapshot(), before);
}

void ServiceSettingsTest::newProjectListsEmptyAndSortsAtZero()
{
    // A board from 00:00 to 23:30 with a 30-minute scale, a minimum of 2 and an empty sort, which
    // must come back stored as 0.
    accepted(QStringLiteral("/setting/create_project"),
        projectFields(QStringLiteral("羽毛球"), QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("84600"),
            QStringLiteral("2")));
    // The admin now has two projects. The new one is picked out by name rather than by position.
    const Json list = projects(m_token);
    Json made;
    for (const Json &project : list) {
        if (textOf(project["projectName"]) == QStringLiteral("羽毛球"))
            made = project;
    }
    QVERIFY(made.is_object());
    QCOMPARE(made["groundCount"].get<int>(), 0);
    QVERIFY(made["template"].is_array() && made["template"].empty());
    QCOMPARE(made["duration"].get<int>(), 30);
    QCOMPARE(made["startTime"].get<int>(), 0);
    QCOMPARE(made["endTime"].get<int>(), 84600);
    QCOMPARE(made["minNum"].get<int>(), 2);
    QCOMPARE(made["sort"].get<int>(), 0);
    // A start equal to its end is a board of one slot.
    accepted(QStringLiteral("/setting/create_project"),
        projectFields(QStringLiteral("台球"), QStringLiteral("30"), QStringLiteral("36000"), QStringLiteral("36000")));
    // The other organisation sees only its own project.
    const Json theirs = projects(m_otherToken);
    // The admin's two or three projects must not appear in the second organisation's list.
    QCOMPARE(theirs.size(), std::size_t(1));
    QCOMPARE(textOf(theirs[0]["projectName"]), QStringLiteral("篮球"));
}

void ServiceSettingsTest::groundsFollowTheirCommands()
{
    // The seeded project is the only one at this point, so index 0 is that project and its two
    // grounds are counted.
    QCOMPARE(projects(m_token)[0]["groundCount"].get<int>(), 2);
    const Json listed = grounds(m_project);
    QCOMPARE(listed.size(), std::size_t(2));
    // An empty sort on creation is stored as 0.
    QCOMPARE(listed[0]["sort"].get<int>(), 0);
    QCOMPARE(listed[0]["projectId"].get<qint64>(), m_project);

    // Keeping a ground's own name is accepted, because only another ground's name counts as taken.
    QCOMPARE(accepted(QStringLiteral("/setting/update_ground"),
                 {{"id", QString::number(m_firstGround)}, {"groundName", "1号场"}, {"sort", "5"}}),
        QStringLiteral("修改成功"));
    // Surrounding blanks are trimmed and an empty sort resets to 0, as the query below shows
    // ("中心场|0").
    QCOMPARE(accepted(QStringLiteral("/setting/update_ground"),
                 {{"id", QString::number(m_firstGround)}, {"groundName", " 中心场 "}, {"sort", ""}}),
        QStringLiteral("修改成功"));
    QCOMPARE(scalar(QStringLiteral("SELECT name || '|' || sort FROM grounds WHERE id = %1").arg(m_firstGround)),
        QStringLiteral("中心场|0"));
    // The same name in another project is another ground.
    accepted(QStringLiteral("/setting/create_project"), projectFields(QStringLiteral("排球")));
    const QString second = scalar(QStringLiteral("SELECT id FROM projects WHERE name = '排球'"));
    // This create must succeed, since name clashes are checked only within one project.
    accepted(QStringLiteral("/setting/create_venue"), {{"groundName", "中心场"}, {"projectId", second}, {"sort", "3"}});

    QCOMPARE(accepted(QStringLiteral("/setting/remove_ground"),
                 {{"id", QString::number(m_firstGround)}, {"projectId", QString::number(m_project)}}),
        QStringLiteral("删除成功"));
    // Removal drops the list from two grounds to one, and the project's groundCount follows.
    QCOMPARE(grounds(m_project).size(), std::size_t(1));
    QCOMPARE(projects(m_token)[0]["groundCount"].get<int>(), 1);
}

void ServiceSettingsTest::removedGroundLeavesItsTemplates()
{
    // Seeds a price rule. The template's rule_id takes last_insert_rowid(), which works because
    // the same direct connection inserted that rule just before.
    exec(QStringLiteral("INSERT INTO price_rules (org_id, name, sort, created_at) VALUES (1, '平日', 0, 0)"));
    exec(QStringLiteral("INSERT INTO price_templates (org_id, project_id, rule_id, name, weeks, created_at) "
                        "VALUES (1, %1, last_insert_rowid(), '平日价', '1_2_3', 0)")
             .arg(m_project));
    // Only one template exists, so the UNION ALL gives exactly two links, one per ground.
    exec(QStringLiteral("INSERT INTO price_template_grounds (template_id, ground_id) SELECT id, %1 FROM "
                        "price_templates UNION ALL SELECT id, %2 FROM price_templates")
             .arg(m_firstGround)
             .arg(m_bookedGround));
    accepted(QStringLiteral("/setting/remove_ground"),
        {{"id", QString::number(m_firstGround)}, {"projectId", QString::number(m_project)}});
    // The template survives the removal of one of its grounds, and its `grounds` keeps only the
    // other one.
    const Json entries = projects(m_token)[0]["template"];
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(textOf(entries[0]["grounds"]), QString::number(m_bookedGround));
}

void ServiceSettingsTest::profileRenamesTheNextSignIn()
{
    // Blanks count: a name of blanks is a name, saved as typed.
    QCOMPARE(accepted(QStringLiteral("/setting/edit_org_info"),
                 profileFields(QStringLiteral("湖畔 球馆"), QStringLiteral("0"), QStringLiteral("057188886666"),
                     QStringLiteral("desk@venue.example"), QStringLiteral("湖滨路 1 号"))),
        QStringLiteral("保存成功"));
    const Json info = m_client->get(QStringLiteral("/setting/get_org_info"), {}, m_token)["info"];
    // The whole reply is compared as text, so types count too: orgType must come back as the
    // number 0, not a string.
    QCOMPARE(info.dump(),
        std::string(R"({"orgName":"湖畔 球馆","orgType":0,"tel":"057188886666","email":"desk@venue.example",)"
                    R"("province":"浙江省","city":"杭州市","distinct":"西湖区","address":"湖滨路 1 号"})"));
    // A fresh sign-in with the digested password must already carry the new name.
    const Json signIn = m_client->get(QStringLiteral("/account/login"),
        {{"account", m_fixture->adminAccount()}, {"password", ServiceTestClient::digest(m_fixture->adminPassword())}});
    QCOMPARE(textOf(signIn["info"]["orgName"]), QStringLiteral("湖畔 球馆"));
    // The other organisation keeps its own.
    QCOMPARE(textOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, m_otherToken)["info"]["orgName"]),
        QStringLiteral("第二场馆"));
}

void ServiceSettingsTest::paymentMethodsStartOnAndSwitch()
{
    // The name is sent with surrounding blanks and is listed trimmed.
    QCOMPARE(accepted(QStringLiteral("/setting/create_payment_pattern"), {{"paymentTypeName", " 抖音 "}}),
        QStringLiteral("添加成功"));
    // Lists each method as "name:status". The availableOnly flag asks for enabled methods only.
    const auto names = [this](bool availableOnly) {
        const Fields query = availableOnly ? Fields {{"availableOnly", "1"}} : Fields {};
        QStringList list;
        const Json reply = m_client->get(QStringLiteral("/setting/get_payment_pattern"), query, m_token);
        for (const Json &method : reply["info"])
            list.append(textOf(method["typeName"]) + u':' + textOf(method["status"]));
        return list;
    };
    // The organisation starts with cash, WeChat and Alipay enabled. The new method follows them,
    // enabled as well.
    QCOMPARE(names(true), QStringList({"现金:1", "微信:1", "支付宝:1", "抖音:1"}));
    const QString cash = scalar(QStringLiteral("SELECT id FROM payment_patterns WHERE name = '现金'"));
    accepted(QStringLiteral("/setting/edit_payment_status"), {{"id", cash}, {"status", "0"}});
    QCOMPARE(names(true), QStringList({"微信:1", "支付宝:1", "抖音:1"}));
    // The full list also shows the bank-card method, which starts disabled, and keeps the order
    // the methods have regardless of status.
    QCOMPARE(names(false), QStringList({"现金:0", "微信:1", "支付宝:1", "银行卡:0", "抖音:1"}));
    accepted(QStringLiteral("/setting/edit_payment_status"), {{"id", cash}, {"status", "1"}});
    // Switching cash back on returns it to the front, so the order does not depend on when a
    // method was switched.
    QCOMPARE(names(true).first(), QStringLiteral("现金:1"));
}

void ServiceSettingsTest::settingStepsCountAProjectFirst()
{
    const auto step = [this](const QByteArray &token) {
        // Reads the setup step from the home command as an integer.
        return m_client->get(QStringLiteral("/home/get_setting_step"), {}, token)["info"].get<int>();
    };
    const QByteArray third = registerOrganisation(QStringLiteral("第三场馆"), QStringLiteral("13600000003"),
        QStringLiteral("third@venue.example"), QStringLiteral("third3"));
    QVERIFY(!third.isEmpty());
    // A newly registered organisation with nothing set up is at step 0.
    QCOMPARE(step(third), 0);
    // A project without any ground is the first step done.
    accepted(QStringLiteral("/setting/create_project"), projectFields(QStringLiteral("游泳")), third);
    QCOMPARE(step(third), 1);
    // The admin's organisation, whose project has grounds, is also at step 1, so a project alone
    // is what the first step counts.
    QCOMPARE(step(m_token), 1);
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(ServiceSettingsTest)
#include "test_service_settings.moc"
