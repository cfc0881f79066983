/*
 * Exercises the members page's card-type tab with a RecordingProxy between the app and the
 * service, so the requests the app posts can be inspected. initTestCase registers a second venue
 * before the window is built but does not sign in. The first slot signs in as the admin, then
 * adds, edits and switches off a count card type. It checks the table, the VenueCatalogue cache
 * and the posted form bodies along the way. The second slot signs out, signs in as the second
 * venue and checks that its card type is posted and stored under its own organisation id, so it
 * relies on running after the first.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/recording_proxy.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/sign_in_screen.h"
#include "gui/window_driver.h"
#include "pages/primary/member/content/card_type_table.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/member_view.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"
#include "venue_registration.h"
#include "widget/common_button.h"
#include "widget/common_text_field.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"
#include "widget/radio_group.h"
#include "widget/toggle_switch.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The second venue's sign-in, registered in initTestCase and used after the sign-out.
const QString kMobileB = QStringLiteral("13911113333");
const QString kEmailB = QStringLiteral("owner@nanhu.cn");
const QString kPasswordB = QStringLiteral("nanhu123");

// Each pair is split on '&' and then at its first '=', with both sides decoded; the first matching
// key wins and an absent key gives an empty string. In "orgId=1&value=250.00", for example, key
// "value" gives "250.00".
QString field(const QByteArray &body, const QString &key)
{
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (FormEncoding::decodeComponent(pair.left(eq)) == key)
            return FormEncoding::decodeComponent(pair.mid(eq + 1));
    }
    return QString();
}

} // namespace

class TestCardTypeFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    // Forwards to the service and keeps each request, and the app is pointed only at it.
    RecordingProxy m_proxy;
    std::unique_ptr<MainWindow> m_window;
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    MemberIndexPage *page() const { return m_window->findChild<MemberIndexPage *>(); }
    CardTypeTable *table() const { return page()->findChild<CardTypeTable *>(); }
    // The position the switch of `row` shows.
    bool switchOn(int row) const
    {
        // Reads SwitchRole of the Status column, which is what the switch draws rather than the
        // record's status field.
        return table()->model()->index(row, CardTypeTableModel::Status).data(RecordTableModel::SwitchRole).toBool();
    }
    MemberController *members() const { return ControllerRegistry::find<MemberController>(); }

    void openCardTypes()
    {
        QVERIFY(m_ui.click("navTile_member"));
        QTRY_VERIFY(page());
        QVERIFY(m_ui.click("tab2"));
        QTRY_VERIFY(table() && table()->isVisible());
        // Loading finishes before any rows are counted.
        QVERIFY(settle());
    }

    // Types `text` over whatever the field of `drawer` called `name` holds.
    void retype(MyDrawer *drawer, const char *name, const QString &text)
    {
        auto *box = drawer->content()->findChild<CommonTextField *>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        box->editor()->setFocus();
        // Ctrl+A and Backspace clear prefilled text first, so the exact comparison also holds in
        // the edit drawer.
        QTest::keyClick(box->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->editor(), Qt::Key_Backspace);
        QTest::keyClicks(box->editor(), text);
        QCOMPARE(box->text(), text);
    }

    // First row with that name, or -1.
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            if (table()->model()->record(row).cardTypeName == name)
                return row;
        }
        return -1;
    }

    bool cached(const QString &name) const
    {
        // Checks the enabled card types held by VenueCatalogue, not the table.
        for (const CardTypeModel &type : VenueCatalogue::instance().enabledCardTypes()) {
            if (type.cardTypeName == name)
                return true;
        }
        return false;
    }

    QList<RecordingProxy::Request> posted(const QByteArray &path) const
    {
        QList<RecordingProxy::Request> found;
        for (const auto &request : m_proxy.requests()) {
            // Only POST requests whose target equals `path` exactly are kept, in recorded order.
            if (request.method == "POST" && request.target == path)
                found.append(request);
        }
        return found;
    }

    // The card types of organisation `org` in the service's database.
    QStringList namesInDatabase(qint64 org)
    {
        QStringList names;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(m_service.databasePath());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT name FROM card_types WHERE org_id = :org ORDER BY id"));
                // The organisation id is bound as a parameter, and the names are returned ordered
                // by id.
                query.bindValue(QStringLiteral(":org"), org);
                query.exec();
                while (query.next())
                    names.append(query.value(0).toString());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        QVERIFY(m_proxy.listen(QUrl(m_service.baseUrl())));
        // The app is pointed at the proxy, not at the service, so every request it makes is
        // recorded.
        NetworkTool::instance().setBaseUrlForTesting(m_proxy.url());
        const QString refused = registerVenue(m_service,
            {.venueName = QStringLiteral("南湖网球馆"), .mobile = kMobileB, .email = kEmailB, .password = kPasswordB});
        // An empty string means the registration succeeded; otherwise its text becomes the failure
        // message.
        QVERIFY2(refused.isEmpty(), qPrintable(refused));

        m_window.reset(MyProgram().build());
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        ControllerRegistry::resetForTesting();
        Feedback::install(nullptr);
    }

    // Staff add a count card type, find it in every card-type select, edit it
    // and switch it off, all through the page.
    void addEditAndSwitchOffACountCard()
    {
        signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
        QVERIFY(!QTest::currentTestFailed());
        openCardTypes();
        // The first organisation starts with five card types.
        QTRY_COMPARE(table()->model()->rowCount(), 5);

        QVERIFY(m_ui.click("addCardTypeButton"));
        MyDrawer *add = page()->drawer(MemberController::AddCardTypeDrawer);
        QTRY_COMPARE(add->panelWidth(), 640);
        // choice(1) of the kind group is the kind whose price follows quantity and unit price.
        QTest::mouseClick(add->content()->findChild<RadioGroup *>("cardTypeKind")->choice(1), Qt::LeftButton);
        retype(add, "cardTypeName", QStringLiteral("VIP10"));
        retype(add, "initialQuantity", QStringLiteral("10"));
        retype(add, "unitPrice", QStringLiteral("25"));
        // The price is derived here: 10 × 25 = 250.00.
        QCOMPARE(add->content()->findChild<CommonTextField *>("cardTypePrice")->text(), QStringLiteral("250.00"));
        retype(add, "validityDays", QStringLiteral("90"));
        QTest::mouseClick(add->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!members()->drawerOpen());
        QTRY_VERIFY(rowOf(QStringLiteral("VIP10")) >= 0);
        QTRY_VERIFY(cached(QStringLiteral("VIP10")));
        // The add form is cleared once the new type is saved.
        QVERIFY(members()->cardTypeNameInput.text().isEmpty());
        const auto created = posted("/member/create_card_type");
        // Exactly one create request is sent, and its body carries organisation 1 and the derived
        // 250.00.
        QCOMPARE(created.size(), 1);
        QCOMPARE(field(created.first().body, "orgId"), QStringLiteral("1"));
        QCOMPARE(field(created.first().body, "value"), QStringLiteral("250.00"));

        int row = rowOf(QStringLiteral("VIP10"));
        QVERIFY(RecordTableDriver::click(table()->view(), row, CardTypeTableModel::kEdit));
        MyDrawer *edit = page()->drawer(MemberController::EditCardTypeDrawer);
        QTRY_COMPARE(edit->panelWidth(), 640);
        QTRY_VERIFY(!edit->isAnimating());
        QCOMPARE(edit->content()->findChild<CommonTextField *>("cardTypePrice")->text(), QStringLiteral("250.00"));
        // Waits up to 10 seconds for the toast layer to go before the screenshot.
        QTRY_VERIFY_WITH_TIMEOUT(!m_ui.find("toastLayer"), 10000);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("member_edit_card_type_window.png"))));
        retype(edit, "cardTypeName", QStringLiteral("VIP12"));
        retype(edit, "initialQuantity", QStringLiteral("12"));
        // 12 × 25 = 300.00, with the unit price kept from the add.
        QCOMPARE(edit->content()->findChild<CommonTextField *>("cardTypePrice")->text(), QStringLiteral("300.00"));
        QTest::mouseClick(edit->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!members()->drawerOpen());
        QTRY_VERIFY(cached(QStringLiteral("VIP12")));
        QTRY_VERIFY(rowOf(QStringLiteral("VIP12")) >= 0);
        // Saving the edit drops the old name from the cache.
        QVERIFY(!cached(QStringLiteral("VIP10")));
        // The edit form keeps what was sent.
        QCOMPARE(members()->cardTypeNameInput.text(), QStringLiteral("VIP12"));

        row = rowOf(QStringLiteral("VIP12"));
        QVERIFY(switchOn(row));
        QVERIFY(RecordTableDriver::click(table()->view(), table()->toggle(row)));
        // QTRY waits for the switch to show off; settle then lets the record refresh before its
        // status "0" is read.
        QTRY_VERIFY(!switchOn(row));
        QVERIFY(settle());
        QCOMPARE(table()->model()->record(row).status, QStringLiteral("0"));
        // Switched off, it stays in the cache until the cache is next loaded.
        QVERIFY(cached(QStringLiteral("VIP12")));
        // After this reload, disabled types are left out of the cache, so VIP12 has to be gone.
        ControllerRegistry::find<NavigationController>()->getAllCardTypeList();
        QTRY_VERIFY(!VenueCatalogue::instance().enabledCardTypes().isEmpty());
        QVERIFY(!cached(QStringLiteral("VIP12")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_ui.find("toastLayer"), 10000);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("member_card_types_window.png"))));
    }

    // After a sign-out, a second organisation signed in on the same run adds
    // its card type under its own id, not the first one's.
    void theNextOrganisationAddsUnderItsOwnId()
    {
        ControllerRegistry::find<NavigationController>()->signOut();
        QTRY_VERIFY(m_ui.find("loginCard"));
        QVERIFY(settle());
        // Cleared so that posted() sees only the second organisation's requests, which first()
        // below relies on.
        m_proxy.clear();
        signInOnScreen(m_ui, kMobileB, kPasswordB);
        QVERIFY(!QTest::currentTestFailed());
        const QString orgB = StorageKeys::orgId.value();
        // The second venue's id comes from storage and must be neither empty nor the first
        // organisation's "1".
        QVERIFY(!orgB.isEmpty() && orgB != QLatin1String("1"));
        openCardTypes();
        // Compared at once, relying on the settle inside openCardTypes.
        QCOMPARE(table()->model()->rowCount(), 0);

        QVERIFY(m_ui.click("addCardTypeButton"));
        MyDrawer *add = page()->drawer(MemberController::AddCardTypeDrawer);
        QTRY_COMPARE(add->panelWidth(), 640);
        retype(add, "cardTypeName", QStringLiteral("B100"));
        // No kind is chosen here, so the price is typed directly.
        retype(add, "cardTypePrice", QStringLiteral("100"));
        retype(add, "validityDays", QStringLiteral("30"));
        QTest::mouseClick(add->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!members()->drawerOpen());
        QTRY_COMPARE(table()->model()->rowCount(), 1);
        QCOMPARE(table()->model()->record(0).cardTypeName.value_or(QString()), QStringLiteral("B100"));
        // The posted orgId must be the signed-in organisation's own.
        QCOMPARE(field(posted("/member/create_card_type").first().body, "orgId"), orgB);
        // The database holds B100 only under the second organisation.
        QCOMPARE(namesInDatabase(orgB.toLongLong()), QStringList {QStringLiteral("B100")});
        QVERIFY(!namesInDatabase(1).contains(QStringLiteral("B100")));
    }
};

// QTEST_MAIN supplies main() and runs the slots in declaration order, which the second slot
// depends on.
QTEST_MAIN(TestCardTypeFlow)
#include "test_card_type_flow.moc"
