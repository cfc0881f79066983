/*
 * Runs the pricing settings controller end to end against a running service signed in as the
 * admin, and checks the results in two places: the service's SQLite file, read directly, and the
 * booking controller's grid. Setup registers a navigation shell, the setting controller and the
 * booking controller in ControllerRegistry, so booking is live when a template is saved. QtTest
 * runs the three tests in declaration order on one shared database. The second test's template
 * picks the rule that the first test stored, so the first must pass before the second can.
 */
#include "api/network_tool.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "service_fixture.h"
#include "service_sign_in.h"
#include "session/controller_registry.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Charge rules and pricing templates made in the settings controller against
// the stand-in's demo organisation, and the booking grid priced by them.

namespace {

// The rows of `sql` in the service's database, columns joined by "|".
QStringList rowsOf(const QString &databasePath, const QString &sql)
{
    // Rows are collected outside the inner block so they outlive the connection objects that
    // produce them.
    QStringList rows;
    {
        // The QSqlDatabase and QSqlQuery live in an inner block so they are destroyed before
        // removeDatabase runs below; Qt warns about removing a named connection while a handle to
        // it still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pricingFlow"));
        db.setDatabaseName(databasePath);
        // If opening or the query fails, no rows are added and an empty list comes back, so the
        // caller's comparison reports the mismatch.
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql)) {
                while (query.next()) {
                    QStringList values;
                    // Columns are read until value(i) turns invalid past the last one, so no
                    // column count is needed; "SELECT a, b" yields "a|b".
                    for (int i = 0; query.value(i).isValid(); ++i)
                        values.append(query.value(i).toString());
                    rows.append(values.join(QLatin1Char('|')));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pricingFlow"));
    return rows;
}

// Returns a pointer into `list`, or nullptr when no entry carries that name.
const PricingLogic::CardTypeChoice *cardType(const QList<PricingLogic::CardTypeChoice> &list, const QString &name)
{
    for (const PricingLogic::CardTypeChoice &choice : list) {
        if (choice.cardTypeName == name)
            return &choice;
    }
    return nullptr;
}

} // namespace

class TestPricingFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Isolates the environment, starts the service and signs in, then registers the controllers
    // that the tests drive.
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(startAndSignIn(m_service, &error), qPrintable(error));
        // The shell shows booking and settings: a saved template reloads booking.
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        shell->setModuleList({2, 6});
        m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
        m_booking = ControllerRegistry::put(std::make_unique<BookingController>());
        // Waits for the controllers' startup work to finish before the first test runs.
        QVERIFY(settle());
    }

    void cleanupTestCase()
    {
        QVERIFY(settle());
        // Settles first so outstanding work completes before the registry drops its controllers.
        ControllerRegistry::resetForTesting();
    }

    // Recorded feedback is cleared before each test, so lastToast only reflects that test's own
    // actions.
    void init() { m_feedback.clear(); }

    void ruleTypedOnTheSeededCardTypesIsStored();
    void templateOnTwoGroundsPricesTheGrid();
    void ruleInUseCannotBeDeleted();

private:
    ServiceFixture m_service;
    RecordingFeedback m_feedback;
    SettingController *m_settings = nullptr;
    BookingController *m_booking = nullptr;
};

// 00:00-08:00 at 60 with members at 50; 08:00-24:00 at 80 with an amount per
// card type: 70 yuan of the 500 yuan card, 1 visit of the count card.
void TestPricingFlow::ruleTypedOnTheSeededCardTypesIsStored()
{
    // The load is asynchronous; QTRY_VERIFY polls until the list arrives.
    m_settings->pricing()->getCardTypeList();
    QTRY_VERIFY(!m_settings->pricing()->valueCardTypeList().isEmpty());
    const PricingLogic::CardTypeChoice *stored
        = cardType(m_settings->pricing()->valueCardTypeList(), QStringLiteral("500元储值卡"));
    const PricingLogic::CardTypeChoice *visits
        = cardType(m_settings->pricing()->countCardTypeList(), QStringLiteral("10次卡"));
    // Both seeded card types must be offered; their `tc` fields are filled in below as the
    // per-card prices.
    QVERIFY(stored && visits);
    // A switched-off card type is not offered.
    QVERIFY(!cardType(m_settings->pricing()->countCardTypeList(), QStringLiteral("体验次卡")));

    // The form is reset first so input left from an earlier use does not leak into this rule.
    m_settings->pricing()->resetRuleForm();
    m_settings->pricing()->ruleNameController.setText(QStringLiteral("会员时段价"));
    m_settings->pricing()->ruleSortController.setText(QStringLiteral("0"));
    // Ending segment 0 at 08:00 splits the day into two items, 00:00–08:00 and 08:00–24:00, as the
    // stored rows show.
    m_settings->pricing()->chooseSegmentEnd(0, QStringLiteral("08:00"));
    m_settings->pricing()->ruleItemList().at(0).standardPriceController->setText(QStringLiteral("60"));
    m_settings->pricing()->ruleItemList().at(0).memberPriceController->setText(QStringLiteral("50"));
    m_settings->pricing()->ruleItemList().at(1).standardPriceController->setText(QStringLiteral("80"));
    // Detailed mode on the second segment is what enables per-card-type prices; open and confirm
    // enclose the edits to the card fields.
    m_settings->pricing()->chooseSegmentMode(1, QStringLiteral("详细设置"));
    m_settings->pricing()->openMemberPrices(1);
    stored->tc->setText(QStringLiteral("70"));
    visits->tc->setText(QStringLiteral("1"));
    m_settings->pricing()->confirmMemberPrices(1);
    m_settings->pricing()->createPriceRule();
    // Creating the rule is asynchronous; the success toast marks that it has been stored.
    QTRY_COMPARE(m_feedback.lastToast(), QStringLiteral("添加成功"));
    QCOMPARE(m_feedback.toasts.last().kind, Feedback::ToastKind::Success);

    // Traced from the form: item 1 is type 1, hours 0–8, prices 60/50. Item 2 is type 2
    // (detailed), hours 8–24, standard 80 and member 0, because its member prices are kept per
    // card type instead.
    QCOMPARE(rowsOf(m_service.databasePath(),
                 QStringLiteral("SELECT i.price_type, i.start_hour, i.end_hour, i.standard_price, i.member_price "
                                "FROM price_rule_items i JOIN price_rules r ON r.id = i.rule_id "
                                "WHERE r.name = '会员时段价' ORDER BY i.start_hour")),
        (QStringList {"1|0|8|60|50", "2|8|24|80|0"}));
    // The per-card prices belong to the detailed item; ordering by card kind puts the stored-value
    // card before the count card.
    QCOMPARE(rowsOf(m_service.databasePath(),
                 QStringLiteral("SELECT t.name, c.price FROM price_rule_card_prices c "
                                "JOIN price_rule_items i ON i.id = c.item_id JOIN price_rules r ON r.id = i.rule_id "
                                "JOIN card_types t ON t.id = c.card_type_id WHERE r.name = '会员时段价' "
                                "ORDER BY t.kind")),
        (QStringList {"500元储值卡|70", "10次卡|1"}));
    // The reloaded table lists it, first by its order.
    QTRY_VERIFY(!m_settings->pricing()->priceRuleList().isEmpty());
    QCOMPARE(m_settings->pricing()->priceRuleList().first().ruleName, QStringLiteral("会员时段价"));
    // The summary prints prices with two decimals, and it shows the detailed segment's member
    // price as its stored 0.
    QCOMPARE(PricingLogic::ruleSummary(m_settings->pricing()->priceRuleList().first()),
        QStringLiteral("00:00 至 08:00，散客价每小时60.00元，会员价每小时50.00元\n"
                       "08:00 至 24:00，散客价每小时80.00元，会员价每小时0.00元"));
}

// A project of three grounds, listed first; a template on two of them: the
// grid shows just those two, priced by the rule; without the template the
// next booking load shows none.
void TestPricingFlow::templateOnTwoGroundsPricesTheGrid()
{
    // runSql hands back the new project's id through `projectId`. In seconds since midnight,
    // start_secs 25200 is 07:00 and end_secs 36000 is 10:00.
    QVariant projectId;
    QVERIFY(ServiceFixture::runSql(m_service.databasePath(),
        {QStringLiteral("INSERT INTO projects (org_id, name, duration, start_secs, end_secs, min_num, sort, "
                        "created_at) VALUES (1, '篮球', 60, 25200, 36000, 1, 0, 0)")},
        &projectId));
    // Sort values 1, 2 and 3 fix the ground order, so indexes 0 and 2 below are 东场 and 南场.
    QVERIFY(ServiceFixture::runSql(m_service.databasePath(),
        {QStringLiteral("INSERT INTO grounds (org_id, project_id, name, sort, created_at) VALUES (1, %1, '东场', 1, 0)")
                .arg(projectId.toLongLong()),
            QStringLiteral("INSERT INTO grounds (org_id, project_id, name, sort, created_at) VALUES (1, %1, '西场', 2, "
                           "0)")
                .arg(projectId.toLongLong()),
            QStringLiteral("INSERT INTO grounds (org_id, project_id, name, sort, created_at) VALUES (1, %1, '南场', 3, "
                           "0)")
                .arg(projectId.toLongLong())}));

    // The template form takes its project choices from the venue list and its rule choices from
    // the rules list, so both are loaded first.
    m_settings->venue()->getOrgProjectList();
    m_settings->pricing()->getPriceRulesList();
    QTRY_VERIFY(!m_settings->pricing()->templateProjectItems().isEmpty());
    QCOMPARE(m_settings->pricing()->templateProjectItems().first().projectName, QStringLiteral("篮球"));
    QTRY_VERIFY(!m_settings->pricing()->ruleSelectItems().isEmpty());
    QCOMPARE(m_settings->pricing()->ruleSelectItems().first().label, QStringLiteral("会员时段价"));

    m_settings->pricing()->templateNameController.setText(QStringLiteral("篮球全周"));
    m_settings->pricing()->weekListDidChange(0);
    m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().first());
    // Choosing a project loads its grounds asynchronously; all three must be present before
    // toggling by index.
    QTRY_COMPARE(m_settings->pricing()->templateGroundList().size(), 3);
    m_settings->pricing()->toggleGround(0);
    m_settings->pricing()->toggleGround(2);
    m_settings->pricing()->chooseTemplateRule(m_settings->pricing()->ruleSelectItems().first());
    // The side panel is opened so the test can confirm that saving closes it.
    m_settings->openSidePanel(SettingController::PricingTemplatePanel);
    m_settings->pricing()->createPriceTemplate();
    QTRY_COMPARE(m_feedback.lastToast(), QStringLiteral("添加成功"));
    QVERIFY(!m_settings->drawerOpen());

    // Booking was asked to reload everything: its first project is the new
    // one, with the template's two grounds, 07:00 to 10:00.
    QTRY_COMPARE(m_booking->currentProjectId(), projectId.toString());
    QTRY_VERIFY(m_booking->isDayLoaded());
    QVERIFY(settle());
    // Only the two grounds in the template get rows; 西场 is left out.
    QCOMPARE(m_booking->rowCount(), 2);
    QCOMPARE(m_booking->groundList().at(0).groundName, QStringLiteral("东场"));
    QCOMPARE(m_booking->groundList().at(1).groundName, QStringLiteral("南场"));
    QCOMPARE(m_booking->columnCount(), 4);
    QStringList prices;
    for (int column = 0; column < m_booking->columnCount(); ++column)
        prices.append(m_booking->cell(1, column, CellMoment {}).price);
    // 08:00 begins the second segment: a segment runs up to its end, not including it.
    QCOMPARE(prices, (QStringList {"￥60.00", "￥80.00", "￥80.00", "￥80.00"}));

    // Templates come grouped, so the new one's id is found by its name across every group.
    QString templateId;
    QTRY_VERIFY(!m_settings->pricing()->priceTemplateList().isEmpty());
    for (const PricingLogic::TemplateGroup &group : m_settings->pricing()->priceTemplateList()) {
        for (const PricingLogic::PriceTemplate &entry : group.templates) {
            if (entry.templateName == QStringLiteral("篮球全周"))
                templateId = entry.id;
        }
    }
    QVERIFY(!templateId.isEmpty());
    // Cleared so the toast check below sees the removal message and not the earlier "added" one.
    m_feedback.clear();
    m_settings->pricing()->removePriceTemplate(templateId);
    QTRY_COMPARE(m_feedback.lastToast(), QStringLiteral("删除成功"));
    // Booking is reloaded explicitly here, and the result is waited for.
    m_booking->loadData();
    // Without a template the grid has no rows, yet the ground list counts as loaded and the
    // project stays current.
    QTRY_COMPARE(m_booking->rowCount(), 0);
    QVERIFY(m_booking->isGroundListLoaded());
    QCOMPARE(m_booking->currentProjectId(), projectId.toString());
    QVERIFY(m_booking->priceTemplates().isEmpty());
}

void TestPricingFlow::ruleInUseCannotBeDeleted()
{
    // The search text filters the rule list down to one rule. It is cleared at the end so later
    // list loads are unfiltered.
    m_settings->pricing()->ruleSearchController.setText(QStringLiteral("羽毛球"));
    m_settings->pricing()->getPriceRulesList();
    QTRY_COMPARE(m_settings->pricing()->priceRuleList().size(), 1);
    // A plain QObject serves as the confirmation handle; dialogsClosed staying 0 shows that the
    // refused delete left it open.
    QObject confirmation;
    m_settings->pricing()->removePriceRule(m_settings->pricing()->priceRuleList().first().id, &confirmation);
    QTRY_COMPARE(m_feedback.lastToast(), QStringLiteral("该规则正在被定价模版使用，不能删除"));
    QCOMPARE(m_feedback.toasts.last().kind, Feedback::ToastKind::Error);
    QCOMPARE(m_feedback.dialogsClosed, 0);
    m_settings->pricing()->ruleSearchController.clear();
}

// QTEST_MAIN supplies main(), which creates the application and runs the slots. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPricingFlow)
#include "test_pricing_flow.moc"
