#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/recording_proxy.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "gui/window_driver.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"
#include "widget/common_select_options.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace {

// Organisation B, registered through the service as a new venue would be.
const QString kOrgB = QStringLiteral("北岸羽毛球馆");
const QString kMobileB = QStringLiteral("13911112222");
const QString kEmailB = QStringLiteral("owner@beian.cn");
const QString kPasswordB = QStringLiteral("beian123");

// What organisation A has beyond the demo data: a project (listed first, so
// that it is the booking page's current one) and a customer.
const QString kOrgA = QStringLiteral("星河体育中心");
const QString kCustomerA = QStringLiteral("张三");
const QString kProjectA = QStringLiteral("羽毛球");

bool seedOrganisationA(const QString &databasePath, QString *projectId)
{
    QVariant project;
    if (!ServiceFixture::runSql(databasePath,
            {QStringLiteral("INSERT INTO projects (org_id, name, duration, start_secs, end_secs, "
                            "min_num, sort, created_at) VALUES (1, '羽毛球', 60, 28800, 79200, 1, 0, 0)")},
            &project))
        return false;
    *projectId = project.toString();
    return ServiceFixture::runSql(databasePath,
        {QStringLiteral("INSERT INTO customers (org_id, realname, mobile, created_at) "
                        "VALUES (1, '张三', '13700000001', 0)")});
}

// One exchange with the service through the client, waited for.
std::optional<BaseEntity> exchange(bool post, const QString &path, const FormData &data)
{
    std::optional<BaseEntity> answer;
    bool done = false;
    QObject context;
    const auto handler = [&](std::optional<BaseEntity> reply) {
        answer = std::move(reply);
        done = true;
    };
    if (post)
        NetworkTool::instance().post(path, data, &context, handler);
    else
        NetworkTool::instance().get(path, data, &context, handler);
    if (!QTest::qWaitFor([&done] { return done; }, kWaitBoundMs))
        return std::nullopt;
    return answer;
}

// The form fields of a request, query and body alike.
QList<QPair<QString, QString>> fieldsOf(const RecordingProxy::Request &request)
{
    QList<QPair<QString, QString>> fields;
    const qsizetype mark = request.target.indexOf('?');
    for (const QByteArray &encoded : {mark < 0 ? QByteArray() : request.target.mid(mark + 1), request.body}) {
        for (const QByteArray &pair : encoded.split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            const auto decode = [](QByteArray text) {
                return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
            };
            fields.append(
                {decode(pair.left(eq < 0 ? pair.size() : eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1))});
        }
    }
    return fields;
}

// Every text the widgets under `root` show or hand to assistive technology,
// hidden ones too (closed drawers, tabs not selected): labels, fields,
// buttons, the painted items of kit controls, and the cells of every table.
QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    const std::function<void(QAccessibleInterface *)> painted = [&](QAccessibleInterface *iface) {
        if (!iface || !iface->isValid())
            return;
        texts << iface->text(QAccessible::Name) << iface->text(QAccessible::Value);
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (child && !qobject_cast<QWidget *>(child->object()))
                painted(child);
        }
    };
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            texts << line->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        painted(QAccessible::queryAccessibleInterface(widget));
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column)
                    texts << model->index(row, column).data().toString();
            }
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The first of `marks` that some text in `texts` contains, or "".
QString firstShown(const QStringList &texts, const QStringList &marks)
{
    for (const QString &mark : marks) {
        for (const QString &text : texts) {
            if (text.contains(mark))
                return mark + QStringLiteral(" in \"") + text + QLatin1Char('"');
        }
    }
    return QString();
}

QStringList labelTexts(const QWidget *window)
{
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestAccountSwitch : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    RecordingProxy m_proxy;
    std::unique_ptr<MainWindow> m_window;
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};
    QString m_projectA;

    LoginController *login() const { return ControllerRegistry::find<LoginController>(); }

    void signIn(const QString &account, const QString &password)
    {
        QTRY_VERIFY(m_ui.find("loginCard"));
        login()->clearInput();
        QVERIFY(m_ui.type("loginAccount", account));
        QVERIFY(m_ui.type("loginPassword", password));
        QVERIFY(m_ui.type("loginCode", login()->captchaController.code()));
        QTest::keyClick(m_ui.editor("loginCode"), Qt::Key_Return);
        QTRY_COMPARE(Router::instance().location(), QStringLiteral("/home"));
        QTRY_VERIFY(m_ui.find<NavigationPage>("shellScreen"));
    }

    void openBookingAndMembers()
    {
        QVERIFY(m_ui.click("navTile_booking"));
        QVERIFY(m_ui.click("navTile_member"));
        QVERIFY(settle());
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        QVERIFY(seedOrganisationA(m_service.databasePath(), &m_projectA));
        QVERIFY(m_proxy.listen(QUrl(m_service.baseUrl())));
        NetworkTool::instance().setBaseUrlForTesting(m_proxy.url());

        const auto mailed = exchange(false, QStringLiteral("/account/send_captcha_email"),
            {{QStringLiteral("email"), kEmailB}, {QStringLiteral("code"), QStringLiteral("AB12CD")},
                {QStringLiteral("type"), QStringLiteral("1")}});
        QVERIFY(mailed && mailed->isSuccess());
        const auto registered = exchange(true, QStringLiteral("/account/register"),
            {{QStringLiteral("venueName"), kOrgB}, {QStringLiteral("province"), QStringLiteral("广东省")},
                {QStringLiteral("city"), QStringLiteral("深圳市")},
                {QStringLiteral("distinct"), QStringLiteral("南山区")},
                {QStringLiteral("address"), QStringLiteral("海岸路 9 号")}, {QStringLiteral("venueType"), 3},
                {QStringLiteral("email"), kEmailB}, {QStringLiteral("mobile"), kMobileB},
                {QStringLiteral("password"), ServiceFixture::passwordDigest(kPasswordB)},
                {QStringLiteral("code"), m_service.service().lastMailedCode(kEmailB)}});
        QVERIFY2(registered && registered->isSuccess(), registered ? qPrintable(registered->message()) : "no answer");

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

    // Organisation A signs in, opens booking and members and leaves choices
    // there, opens the settings; its shell then shows nothing of A once the
    // account's state is cleared. A signs out; organisation B signs in on
    // the same run. Nothing B's client asks carries A's ids or choices, and
    // nothing it shows is A's.
    void theNextAccountGetsNothingOfThePrevious()
    {
        signIn(m_service.adminAccount(), m_service.adminPassword());
        openBookingAndMembers();
        auto *booking = ControllerRegistry::find<BookingController>();
        auto *members = ControllerRegistry::find<MemberController>();
        QVERIFY(booking && members);
        QTRY_COMPARE(booking->currentProjectId(), m_projectA);
        QTRY_VERIFY(!members->customers().rows().empty());
        QTRY_VERIFY(!VenueCatalogue::instance().enabledCardTypes().isEmpty());
        const QString tokenA = StorageKeys::token.value();
        const QString cardTypeA = VenueCatalogue::instance().enabledCardTypes().first().id;
        const QString cardTypeNameA
            = VenueCatalogue::instance().enabledCardTypes().first().cardTypeName.value_or(QString());
        QVERIFY(!cardTypeNameA.isEmpty());
        // Choices of A's user: a filter, a search, a tab, another day.
        members->cards().filter().cardType.value = cardTypeA;
        members->customers().searchInput.setText(QStringLiteral("张"));
        members->setTabIndex(2);
        booking->setSelectedDate(QStringLiteral("2020-01-06"));
        booking->forms().memberSearchInput.setText(QStringLiteral("张"));
        QVERIFY(m_ui.click("navTile_setting"));
        QVERIFY(settle());

        // The shell that showed A's account shows nothing of it once its
        // controllers are clear: every view refreshed on the one signal.
        const auto *shell = m_ui.find<NavigationPage>("shellScreen");
        QVERIFY(shell);
        const QStringList marksA {kOrgA, kProjectA, cardTypeNameA, kCustomerA, QStringLiteral("2020-01-06")};
        QTRY_VERIFY(shownTexts(shell).contains(kOrgA));
        QTRY_VERIFY(!firstShown(shownTexts(shell), {kProjectA}).isEmpty());
        ControllerRegistry::clearAccountState();
        // Rows and bodies built afresh have taken the old ones' places.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString left = firstShown(shownTexts(shell), marksA);
        QVERIFY2(left.isEmpty(), qPrintable(left));

        ControllerRegistry::find<NavigationController>()->signOut();
        QTRY_VERIFY(m_ui.find("loginCard"));
        // What A's session had asked is out of the way before B's begins.
        QVERIFY(settle());
        m_proxy.clear();

        signIn(kMobileB, kPasswordB);
        openBookingAndMembers();
        QTRY_COMPARE(m_ui.find<QLabel>("navOrgName")->text(), kOrgB);

        const QList<RecordingProxy::Request> asked = m_proxy.requests();
        QStringList paths;
        for (const RecordingProxy::Request &request : asked) {
            paths.append(QString::fromLatin1(request.target.split('?').first()));
            QVERIFY2(!RecordingProxy::everything(request).contains(tokenA.toUtf8()), request.target.constData());
            for (const auto &[key, value] : fieldsOf(request)) {
                const QByteArray where = request.target + " " + key.toUtf8() + "=" + value.toUtf8();
                QVERIFY2(!(key.compare(QLatin1String("projectid"), Qt::CaseInsensitive) == 0 && value == m_projectA),
                    where.constData());
                QVERIFY2(!(key == QLatin1String("cardTypeId") && value == cardTypeA), where.constData());
                QVERIFY2(!value.contains(QStringLiteral("张")), where.constData());
                QVERIFY2(value != QLatin1String("2020-01-06"), where.constData());
                QVERIFY2(key != QLatin1String("page") || value == QLatin1String("0"), where.constData());
            }
        }
        // B's sections did load, so the checks above saw their requests; B
        // has no project yet, so booking asked for no grounds and no day.
        QVERIFY(paths.contains(QStringLiteral("/member/get_customer_list")));
        QVERIFY(paths.contains(QStringLiteral("/setting/get_project")));
        QVERIFY(!paths.contains(QStringLiteral("/setting/get_venue_list")));
        QVERIFY(!paths.contains(QStringLiteral("/booking/get_booking_info")));

        // What the views read is B's: no project, no customer, no cached card
        // type or payment method, the first tab and today.
        QVERIFY(booking->currentProjectId().isEmpty());
        QVERIFY(booking->projectList().empty());
        QVERIFY(booking->timeSlots().empty());
        QCOMPARE(booking->selectedDate(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(members->customers().rows().empty());
        QCOMPARE(members->tabIndex(), 0);
        QVERIFY(members->cards().filter().cardType.value.isEmpty());
        QCOMPARE(members->orgId(), StorageKeys::orgId.value());
        QVERIFY(getAllCardTypeItems({}, {}, {}, false).isEmpty());
        QVERIFY(getAllPaymentTypes({}, {}, {}, false).isEmpty());
        const QStringList shown = labelTexts(m_window.get());
        QVERIFY2(!shown.contains(kOrgA), qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(!shown.join(QString()).contains(kCustomerA));

        // The shell as B sees it, and its user menu.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("shell_window.png"))));
        QVERIFY(m_ui.click("navUserBlock"));
        QTRY_VERIFY(m_ui.find("navUserMenu"));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("shell_user_menu_window.png"))));
        QTest::keyClick(m_ui.find("navUserMenu")->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!m_ui.find("navUserMenu"));
    }
};

QTEST_MAIN(TestAccountSwitch)
#include "test_account_switch.moc"
