/*
 * Tests drive MemberController's customer pages against a ScriptedHttpServer: adding a customer
 * with an optional card, issuing a card from the list, the edit panel fed from the list and a
 * details request, and list filtering. They also check the customer_logic and Avatars rules those
 * pages use. Each test gets a fresh server whose default answer carries code 500, a new
 * MemberController put into a reset registry, and a RecordingFeedback whose last toast shows
 * warnings and answer texts. Sent form bodies and queries are read back by path and decoded into
 * ordered pairs, so tests compare exact keys, values and order.
 */
#include "api/form_data.h"
#include "api/network_tool.h"
#include "common/avatars.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/member/customer_logic.h"
#include "pages/primary/member/member_controller.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"

#include <QTest>

#include <memory>

namespace {

using Fields = QList<QPair<QString, QString>>;

// Every path gets this answer unless a test scripts its own, so unexpected requests are refused
// rather than accepted.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";
const QByteArray kAccepted = R"({"code":200,"info":"操作成功"})";
// Row 0 is customer 7, with an icon, birthday month 5 day 9 and a card. Row 1 is customer 8, with
// no icon and zeroes. Tests rely on this order.
const QByteArray kCustomers = R"({"code":200,"total":2,"info":[
 {"id":7,"realname":"张伟","icon":"assets/images/avatar3.png","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,"cardCount":1,"statusId":1,"remark":"常客"},
 {"id":8,"realname":"王强","icon":"","mobile":"13700000003","gender":0,"year":0,"month":0,"day":0,"cardCount":0,"statusId":0,"remark":""}]})";
// Details for customer 7: the pay total 1234.5 is shown as 1234.50, and the booking count is 3.
const QByteArray kDetailsOf7 = R"({"code":200,"info":{"pay":1234.5,"bookingNum":3,"cardNum":1,
 "customer":{"id":7,"realname":"张伟","icon":"assets/images/avatar3.png","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,"cardCount":1,"statusId":1,"remark":"常客"}}})";

// Splits on & and then at the first =, decoding both sides. Pairs stay in sent order, so a compare
// of two Fields checks order as well as content. Empty pieces, such as one left by a trailing &,
// are skipped.
Fields decodeForm(const QByteArray &encoded)
{
    Fields fields;
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        fields.append({FormEncoding::decodeComponent(pair.left(eq)), FormEncoding::decodeComponent(pair.mid(eq + 1))});
    }
    return fields;
}

// Returns the value of the first pair with that name. "<absent>" tells a missing key apart from
// one sent empty.
QString field(const Fields &fields, const QString &key)
{
    for (const auto &[name, value] : fields) {
        if (name == key)
            return value;
    }
    return QStringLiteral("<absent>");
}

// Choosing this type copies its value 500.00 into the fee input. Its id, validityDate and
// initialQuantity go out as cardTypeId 1, validityDate 365 and leftNum 500, its type as btype 1,
// with unit 元.
CardTypeModel storedValueCard()
{
    CardTypeModel type;
    type.id = QStringLiteral("1");
    type.type = QStringLiteral("1");
    type.cardTypeName = QStringLiteral("500元储值卡");
    type.validityDate = QStringLiteral("365");
    type.value = QStringLiteral("500.00");
    type.initialQuantity = QStringLiteral("500");
    return type;
}

} // namespace

// Lets Fields be a QTest column type.
Q_DECLARE_METATYPE(Fields)

class TestCustomerController : public QObject {
    Q_OBJECT
public:
    // QTest calls this before it creates the application object, so the environment is isolated
    // before anything reads it.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void cardNumberBirthdayAndAvatarRules_data();
    void cardNumberBirthdayAndAvatarRules();
    void addFormChecksInOrder_data();
    void addFormChecksInOrder();
    void createBodyCarriesTheCardKeysAlsoWithoutACard_data();
    void createBodyCarriesTheCardKeysAlsoWithoutACard();
    void issueSendsTheFeeTwiceWithoutChecks();
    void issueToARowNoLongerListedSendsNothing();
    void failedDetailsLeaveTheRowsOwnValuesInTheEditForm();
    void editSendsTheListedAvatarUntilAnotherIsPicked();
    void savedEditClosesThePanelAndReloads();
    void filterAsksOnceForTheFirstPageAndSearchKeepsThePage();

private:
    // Owned by the registry; it is nulled in cleanup after the registry reset destroys it.
    MemberController *c = nullptr;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;

    // Recorded requests to one path, in arrival order.
    QList<ScriptedHttpServer::Request> asked(const QByteArray &path) const
    {
        QList<ScriptedHttpServer::Request> found;
        for (const auto &request : m_server->requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // Waits for both rows and then settles, so later request counts are not disturbed by this
    // load.
    void loadCustomers()
    {
        m_server->setScript("/member/get_customer_list", ScriptedHttpServer::answer(200, kCustomers));
        c->getCustomerListData();
        QTRY_COMPARE(c->customers().rows().size(), 2);
        QVERIFY(settle());
    }
};

void TestCustomerController::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->listen());
    m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
    NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    // Org id 12 is the prefix of the generated card numbers, for example 1240506070809.
    StorageKeys::orgId.setData(QStringLiteral("12"));
    m_feedback = std::make_unique<RecordingFeedback>();
    // The reset comes before put; otherwise put would return an instance left from a previous
    // test, since the first put of a type stays.
    ControllerRegistry::resetForTesting();
    c = ControllerRegistry::put(std::make_unique<MemberController>());
}

void TestCustomerController::cleanup()
{
    // Settles before the registry and server go, so no answer reaches a destroyed controller. The
    // server is reset last because it still has to answer.
    QVERIFY(settle());
    Clock::setForTesting({});
    ControllerRegistry::resetForTesting();
    c = nullptr;
    m_feedback.reset();
    m_server.reset();
}

void TestCustomerController::cardNumberBirthdayAndAvatarRules_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // A card number is the org id, the last digit of the year, then two-digit month, day, hour,
    // minute and second. Org 12 at 2024-05-06 07:08:09 gives 12 4 05 06 07 08 09, and org 3 at
    // 2029-12-31 23:59:59 gives 3 9 12 31 23 59 59.
    const QDateTime may6(QDate(2024, 5, 6), QTime(7, 8, 9));
    QTest::addRow("card number: org 12 at 07:08:09 on 6 May 2024")
        << generatedCardNumber(QStringLiteral("12"), may6) << QStringLiteral("1240506070809");
    QTest::addRow("card number: 23:59:59 on 31 Dec 2029") << generatedCardNumber(QStringLiteral("3"),
        QDateTime(QDate(2029, 12, 31), QTime(23, 59, 59))) << QStringLiteral("391231235959");
    // Joins month and day with '/', so a bare "/" means both were sent as empty texts.
    const auto birthday = [](const QString &text) -> QString {
        const BirthdayParams p = birthdayParams(text);
        return p.month + QLatin1Char('/') + p.day;
    };
    // Leading zeros are dropped ("05-09" sends 5 and 9). The list's "00-00" sends 0 and 0, while
    // no text at all sends empty values.
    QTest::addRow("birthday 05-09 sends 5 and 9") << birthday(QStringLiteral("05-09")) << QStringLiteral("5/9");
    QTest::addRow("birthday 01-05 sends 1 and 5") << birthday(QStringLiteral("01-05")) << QStringLiteral("1/5");
    QTest::addRow("birthday 12-31 sends 12 and 31") << birthday(QStringLiteral("12-31")) << QStringLiteral("12/31");
    QTest::addRow("no birthday of the list (00-00) sends 0 and 0")
        << birthday(QStringLiteral("00-00")) << QStringLiteral("0/0");
    QTest::addRow("no birthday sends empty texts") << birthday(QString()) << QStringLiteral("/");
    // A picked month and day are padded to two digits each.
    QTest::addRow("picked birthday text") << monthDayText(1, 5) << QStringLiteral("01-05");
    // No icon gives 10 whatever the current mark is. Otherwise the digits 1 to 5 are looked for in
    // that order, and the first one found, minus one, is the mark: avatar3 gives 2, and avatar52
    // gives 1 because 2 is tried before 5. With no such digit, the current mark is kept.
    const auto mark = [](const QString &icon, int current) { return QString::number(Avatars::markFor(icon, current)); };
    QTest::addRow("mark: no icon is none") << mark(QString(), 2) << QStringLiteral("10");
    QTest::addRow("mark: third image") << mark(QStringLiteral("assets/images/avatar3.png"), 10) << QStringLiteral("2");
    QTest::addRow("mark: digits tried 1 to 5 in turn")
        << mark(QStringLiteral("x/avatar52.png"), 10) << QStringLiteral("1");
    QTest::addRow("mark: no digit keeps the mark") << mark(QStringLiteral("photo.png"), 3) << QStringLiteral("3");
    // An icon under assets/images is shown as it is. An absolute path or a link gives
    // kPlaceholder.
    QTest::addRow("shown: an application avatar") << Avatars::shownImage(QStringLiteral("assets/images/avatar5.png"))
                                                  << QStringLiteral("assets/images/avatar5.png");
    QTest::addRow("shown: none") << Avatars::shownImage(QString()) << Avatars::kPlaceholder;
    QTest::addRow("shown: a path of the service's own")
        << Avatars::shownImage(QStringLiteral("/etc/avatar1.png")) << Avatars::kPlaceholder;
    QTest::addRow("shown: a link") << Avatars::shownImage(QStringLiteral("http://x.example/avatar2.png"))
                                   << Avatars::kPlaceholder;
}

void TestCustomerController::cardNumberBirthdayAndAvatarRules()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

// Each row fills every field checked before the one it leaves empty, so the warnings must come in
// this order: name, mobile, mobile validity, card type, card number, fee, payment. With openCard 0
// the card fields are never checked and no warning is expected.
void TestCustomerController::addFormChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<int>("openCard");
    QTest::addColumn<QString>("cardTypeLabel");
    QTest::addColumn<QString>("cardNumber");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("warning");
    const QString ok = QStringLiteral("13800000009");
    QTest::addRow("no name") << ""
                             << "" << 1 << ""
                             << ""
                             << ""
                             << ""
                             << "请输入姓名";
    QTest::addRow("no mobile") << "李四"
                               << "" << 1 << ""
                               << ""
                               << ""
                               << ""
                               << "请输入手机号";
    QTest::addRow("mobile prefix 154") << "李四"
                                       << "15400000000" << 1 << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "无效的手机号";
    QTest::addRow("no card type") << "李四" << ok << 1 << ""
                                  << "A1"
                                  << "5"
                                  << "现金"
                                  << "请选择卡种名称";
    QTest::addRow("no card number") << "李四" << ok << 1 << "卡"
                                    << ""
                                    << "5"
                                    << "现金"
                                    << "请输入卡号";
    QTest::addRow("no fee") << "李四" << ok << 1 << "卡"
                            << "A1"
                            << ""
                            << "现金"
                            << "请输入办卡费用";
    QTest::addRow("no payment") << "李四" << ok << 1 << "卡"
                                << "A1"
                                << "5"
                                << ""
                                << "请选择支付方式";
    QTest::addRow("否 skips the card checks") << "李四" << ok << 0 << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "";
}

void TestCustomerController::addFormChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    QFETCH(int, openCard);
    QFETCH(QString, cardTypeLabel);
    QFETCH(QString, cardNumber);
    QFETCH(QString, fee);
    QFETCH(QString, payment);
    QFETCH(QString, warning);
    AddMemberForm form;
    form.name = name;
    form.mobile = mobile;
    form.openCardFlag = openCard;
    IssueCardBlock card;
    card.cardTypeLabel = cardTypeLabel;
    card.cardNumber = cardNumber;
    card.fee = fee;
    card.paymentLabel = payment;
    // value_or turns "no warning" into the empty text of the last row.
    QCOMPARE(addMemberWarning(form, card).value_or(QString()), warning);

    // Through the controller: the warning shows and nothing is sent.
    c->addNameInput.setText(name);
    c->addMobileInput.setText(mobile);
    c->setOpenCardFlag(openCard);
    c->issueCardNumberInput.setText(cardNumber);
    // An empty label stands for "no type picked". Rows that name one pick storedValueCard; the
    // label text itself is not passed on.
    if (!cardTypeLabel.isEmpty())
        c->chooseIssueCardType(storedValueCard());
    c->issueFeeInput.setText(fee);
    if (!payment.isEmpty())
        c->chooseIssuePayment(payment, QStringLiteral("1"));
    c->createCustomer();
    QVERIFY(settle());
    // The warning alone stops the send: exactly one create request when there is no warning, none
    // otherwise.
    QCOMPARE(asked("/member/create_member").size(), warning.isEmpty() ? 1 : 0);
    if (!warning.isEmpty())
        QCOMPARE(m_feedback->lastToast(), warning);
}

// With openCard 0 and no type ever picked, the card keys are still sent, empty, with unit 小时.
// cardId, value and paymentType still go, because the number, fee and payment were filled in.
void TestCustomerController::createBodyCarriesTheCardKeysAlsoWithoutACard_data()
{
    QTest::addColumn<bool>("pickCard");
    QTest::addColumn<int>("openCard");
    QTest::addColumn<Fields>("body");
    QTest::addRow("是 with a stored-value card")
        << true << 1
        << Fields {{"name", "李四"}, {"mobile", "13800000009"}, {"gender", "0"}, {"icon", "assets/images/avatar2.png"},
               {"year", ""}, {"month", "1"}, {"day", "5"}, {"remark", "朋友介绍"}, {"isOpenCard", "1"},
               {"cardTypeId", "1"}, {"cardId", "1240506070809"}, {"value", "480"}, {"paymentType", "2"},
               {"validityDate", "365"}, {"leftNum", "500"}, {"unit", "元"}, {"btype", "1"}};
    QTest::addRow("否 with nothing ever picked: empty keys, unit 小时")
        << false << 0
        << Fields {{"name", "李四"}, {"mobile", "13800000009"}, {"gender", "0"}, {"icon", "assets/images/avatar2.png"},
               {"year", ""}, {"month", "1"}, {"day", "5"}, {"remark", "朋友介绍"}, {"isOpenCard", "0"},
               {"cardTypeId", ""}, {"cardId", "1240506070809"}, {"value", "480"}, {"paymentType", "2"},
               {"validityDate", ""}, {"leftNum", ""}, {"unit", "小时"}, {"btype", ""}};
}

void TestCustomerController::createBodyCarriesTheCardKeysAlsoWithoutACard()
{
    QFETCH(bool, pickCard);
    QFETCH(int, openCard);
    QFETCH(Fields, body);
    // A fixed clock makes generateCardNumber give 1240506070809 for org 12.
    Clock::setForTesting([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    c->openAddMember();
    c->addNameInput.setText(QStringLiteral("李四"));
    c->addMobileInput.setText(QStringLiteral("13800000009"));
    c->setAddGender(0);
    c->setAddBirthday(monthDayText(1, 5));
    c->addRemarkInput.setText(QStringLiteral("朋友介绍"));
    // Index 1 confirms avatar2.png as the icon.
    c->setAddAvatarIndex(1);
    c->confirmAddAvatar();
    if (pickCard) {
        c->chooseIssueCardType(storedValueCard());
        // Picking the type fills the fee with its value; the test then overwrites it with 480.
        QCOMPARE(c->issueFeeInput.text(), QStringLiteral("500.00"));
    }
    c->generateCardNumber();
    c->issueFeeInput.setText(QStringLiteral("480"));
    c->chooseIssuePayment(QStringLiteral("微信"), QStringLiteral("2"));
    c->setOpenCardFlag(openCard);
    m_server->setScript("/member/create_member", ScriptedHttpServer::answer(200, kAccepted));
    c->createCustomer();
    QTRY_COMPARE(asked("/member/create_member").size(), 1);
    QCOMPARE(decodeForm(asked("/member/create_member").first().body), body);
    // Accepted: the drawer closes, name, mobile and remark empty, the list reloads.
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("操作成功"));
    QVERIFY(!c->drawerOpen());
    QVERIFY(c->addNameInput.text().isEmpty() && c->addRemarkInput.text().isEmpty());
    // Unlike the texts, the picked birthday stays after a successful create.
    QCOMPARE(c->addBirthday(), QStringLiteral("01-05"));
    QTRY_COMPARE(asked("/member/get_customer_list").size(), 1);
}

// The issue drawer sends what it holds without checks; the fee goes as the
// payment and as the value, and the picked type's values stay for the next issue.
void TestCustomerController::issueSendsTheFeeTwiceWithoutChecks()
{
    loadCustomers();
    c->chooseIssueCardType(storedValueCard());
    c->chooseIssuePayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->issueCardNumberInput.setText(QStringLiteral("A100"));
    c->issueFeeInput.setText(QStringLiteral("450"));
    c->issueRemarkInput.setText(QStringLiteral("续办"));
    // Opening the drawer on row 1, customer 8, keeps the values already filled in; all of them are
    // sent.
    c->openIssuing(1);
    m_server->setScript("/member/open_card", ScriptedHttpServer::answer(200, kAccepted));
    c->openCardBtnDidClick();
    QTRY_COMPARE(asked("/member/open_card").size(), 1);
    QCOMPARE(decodeForm(asked("/member/open_card").first().body),
        (Fields {{"cardTypeId", "1"}, {"cardId", "A100"}, {"payment", "450"}, {"paymentType", "1"}, {"customerId", "8"},
            {"value", "450"}, {"validityDate", "365"}, {"leftNum", "500"}, {"unit", "元"}, {"btype", "1"},
            {"remark", "续办"}}));
    QTRY_VERIFY(!c->drawerOpen());
    // Success empties the type label and the card number.
    QVERIFY(c->issueCardTypeLabel().isEmpty() && c->issueCardNumberInput.text().isEmpty());

    // Right after, with nothing picked again: no checks, the earlier type's id and values go.
    c->openIssuing(0);
    c->openCardBtnDidClick();
    QTRY_COMPARE(asked("/member/open_card").size(), 2);
    const Fields second = decodeForm(asked("/member/open_card").at(1).body);
    QCOMPARE(field(second, "cardTypeId"), QStringLiteral("1"));
    QCOMPARE(field(second, "cardId"), QString());
    QCOMPARE(field(second, "paymentType"), QStringLiteral("1"));
    QCOMPARE(field(second, "customerId"), QStringLiteral("7"));
}

// The drawer was opened on a row that a reload has since taken away: "确定"
// must not issue the card to whoever is listed there now, nor crash.
void TestCustomerController::issueToARowNoLongerListedSendsNothing()
{
    loadCustomers();
    c->openIssuing(1);
    m_server->setScript("/member/get_customer_list",
        ScriptedHttpServer::answer(200, R"({"code":200,"total":1,"info":[{"id":7,"realname":"张伟","statusId":1}]})"));
    c->getCustomerListData();
    QTRY_COMPARE(c->customers().rows().size(), 1);
    // Once the reload removes position 1, issueCustomer() has no one to return. Confirming then
    // neither sends nor closes the drawer.
    QVERIFY(!c->issueCustomer());
    c->openCardBtnDidClick();
    QVERIFY(settle());
    QCOMPARE(asked("/member/open_card").size(), 0);
    QVERIFY(c->drawerOpen());

    // An empty list, and a position past its end.
    m_server->setScript(
        "/member/get_customer_list", ScriptedHttpServer::answer(200, R"({"code":200,"total":0,"info":[]})"));
    c->getCustomerListData();
    QTRY_VERIFY(c->customers().rows().isEmpty());
    // A position past the end of an empty list must also send nothing.
    c->openIssuing(5);
    c->openCardBtnDidClick();
    QVERIFY(settle());
    QCOMPARE(asked("/member/open_card").size(), 0);
}

// Opening customer 8 after 7 while the details of 8 fail: the edit form holds
// 8's own values from its row and the figures "--"; "确定" saves 8 as listed,
// never 7's name and mobile over it.
void TestCustomerController::failedDetailsLeaveTheRowsOwnValuesInTheEditForm()
{
    loadCustomers();
    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, kDetailsOf7));
    c->openCustomer(c->customers().rows().at(0));
    // QTRY waits for the details answer; figure formats 1234.5 with two decimals.
    QTRY_COMPARE(CustomerTexts::figure(c->customerPayTotal()), QStringLiteral("1234.50"));
    QCOMPARE(c->customerBookingCount(), QStringLiteral("3"));
    QCOMPARE(c->editBirthday(), QStringLiteral("05-09"));
    // avatar3.png gives index 2.
    QCOMPARE(c->editAvatarIndex(), 2);

    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, kRefused));
    // Editing is switched on to check that opening another customer switches it off.
    c->setCustomerEditing(true);
    c->openCustomer(c->customers().rows().at(1));
    QVERIFY(settle());
    QCOMPARE(c->selectedCustomerId(), 8);
    QVERIFY(!c->customerEditing());
    QCOMPARE(CustomerTexts::figure(c->customerPayTotal()), QStringLiteral("--"));
    QCOMPARE(c->customerCardCount(), QStringLiteral("--"));
    QCOMPARE(c->editNameInput.text(), QStringLiteral("王强"));
    QCOMPARE(c->editMobileInput.text(), QStringLiteral("13700000003"));
    QCOMPARE(c->editGender(), 0);
    QCOMPARE(c->editAvatarIndex(), int(Avatars::kNone));
    // The body comes from row 8 alone: empty icon and year, month and day 0 from the row's zeroes,
    // and no value left from customer 7.
    m_server->setScript("/member/edit_customer_info", ScriptedHttpServer::answer(200, kAccepted));
    c->editCustomerInfo();
    QTRY_COMPARE(asked("/member/edit_customer_info").size(), 1);
    QCOMPARE(decodeForm(asked("/member/edit_customer_info").first().body),
        (Fields {{"icon", ""}, {"customerId", "8"}, {"name", "王强"}, {"mobile", "13700000003"}, {"gender", "0"},
            {"year", ""}, {"month", "0"}, {"day", "0"}, {"remark", ""}}));
}

void TestCustomerController::editSendsTheListedAvatarUntilAnotherIsPicked()
{
    loadCustomers();
    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, kDetailsOf7));
    m_server->setScript("/member/edit_customer_info", ScriptedHttpServer::answer(200, kRefused));
    c->openCustomer(c->customers().rows().at(0));
    QVERIFY(settle());
    // The dialog opens on the third image; "确定" unchanged sends that same name.
    QCOMPARE(c->editAvatarIndex(), 2);
    // Confirming the dialog without a change keeps the listed icon.
    c->confirmEditAvatar();
    c->editCustomerInfo();
    QTRY_COMPARE(asked("/member/edit_customer_info").size(), 1);
    QCOMPARE(field(decodeForm(asked("/member/edit_customer_info").at(0).body), "icon"),
        QStringLiteral("assets/images/avatar3.png"));
    // A refusal keeps the panel open with its values.
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("服务异常"));
    QVERIFY(c->selectedCustomerId() == 7);

    // Not listed as picked: the placeholder still means "the listed one".
    c->setEditAvatarIndex(Avatars::kNone);
    c->editCustomerInfo();
    QTRY_COMPARE(asked("/member/edit_customer_info").size(), 2);
    QCOMPARE(field(decodeForm(asked("/member/edit_customer_info").at(1).body), "icon"),
        QStringLiteral("assets/images/avatar3.png"));

    // A pick for 7 left unsaved: opening 8 shows and sends 8's own (none).
    c->setEditAvatarIndex(4);
    c->confirmEditAvatar();
    QCOMPARE(c->editAvatar(), QStringLiteral("assets/images/avatar5.png"));
    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, kRefused));
    c->openCustomer(c->customers().rows().at(1));
    // Read before settle: opening customer 8 replaces the avatar at once, not when the failed
    // details answer arrives.
    QCOMPARE(c->editAvatar(), Avatars::kPlaceholder);
    QVERIFY(settle());
    c->editCustomerInfo();
    QTRY_COMPARE(asked("/member/edit_customer_info").size(), 3);
    QCOMPARE(field(decodeForm(asked("/member/edit_customer_info").at(2).body), "icon"), QString());

    // The checks, in order.
    c->editNameInput.clear();
    c->editCustomerInfo();
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("请输入客户姓名"));
    c->editNameInput.setText(QStringLiteral("王强"));
    c->editMobileInput.clear();
    c->editCustomerInfo();
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("请输入手机号"));
    // Starts with 12, a prefix isPhoneNumber refuses.
    c->editMobileInput.setText(QStringLiteral("12345678901"));
    c->editCustomerInfo();
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("无效的手机号"));
    QVERIFY(settle());
    // None of the three refused edits reached the server; the count stays at the three earlier
    // saves.
    QCOMPARE(asked("/member/edit_customer_info").size(), 3);
}

void TestCustomerController::savedEditClosesThePanelAndReloads()
{
    loadCustomers();
    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, kDetailsOf7));
    c->openCustomer(c->customers().rows().at(0));
    QVERIFY(settle());
    c->setCustomerEditing(true);
    // Drops earlier requests so the reload counts below see only what followed the save.
    m_server->clearRequests();
    m_server->setScript("/member/edit_customer_info", ScriptedHttpServer::answer(200, kAccepted));
    c->editCustomerInfo();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("操作成功"));
    // A successful save deselects the customer (id 0), closing the panel, and then reloads both
    // the customer list and the card list.
    QCOMPARE(c->selectedCustomerId(), 0);
    QVERIFY(!c->customerEditing());
    QTRY_COMPARE(asked("/member/get_customer_list").size(), 1);
    QTRY_COMPARE(asked("/member/get_customer_card_list").size(), 1);
}

void TestCustomerController::filterAsksOnceForTheFirstPageAndSearchKeepsThePage()
{
    loadCustomers();
    // Moves the customer list to page 2 before searching, so the search query can show which page
    // it asks for.
    c->customers().pager.setPage(2);
    QVERIFY(settle());
    m_server->clearRequests();
    c->customers().searchInput.setText(QStringLiteral("张"));
    // A search sends its searchType and keeps the current page 2.
    c->searchCustomers(QStringLiteral("手机号"));
    QVERIFY(settle());
    QCOMPARE(asked("/member/get_customer_list").size(), 1);
    Fields query = decodeForm(asked("/member/get_customer_list").first().query);
    QCOMPARE(field(query, "searchType"), QStringLiteral("手机号"));
    QCOMPARE(field(query, "page"), QStringLiteral("2"));

    // A filter, also the one shown: one load of page 0 with the words and the last condition.
    m_server->clearRequests();
    c->customers().searchInput.setText(QStringLiteral("李"));
    // Choosing a status, even the one already shown, causes exactly one load: page 0, pageSize 20,
    // the current search words, and the last searchType. "全部" is sent as an empty statusId.
    c->chooseCustomerStatus(QStringLiteral("全部"));
    QVERIFY(settle());
    QCOMPARE(asked("/member/get_customer_list").size(), 1);
    query = decodeForm(asked("/member/get_customer_list").first().query);
    QCOMPARE(query,
        (Fields {{"statusId", ""}, {"gender", ""}, {"searchType", "手机号"}, {"searchWords", "李"}, {"page", "0"},
            {"pageSize", "20"}}));
    QCOMPARE(c->customers().filter().status.label, QStringLiteral("全部"));
    m_server->clearRequests();
    // The gender label "女" is sent as gender 0.
    c->chooseCustomerGender(QStringLiteral("女"));
    QVERIFY(settle());
    QCOMPARE(asked("/member/get_customer_list").size(), 1);
    QCOMPARE(field(decodeForm(asked("/member/get_customer_list").first().query), "gender"), QStringLiteral("0"));
}

// A Qt core application is made without a GUI; the event loop is needed for the server exchanges
// and QTRY waits.
QTEST_GUILESS_MAIN(TestCustomerController)
#include "test_customer_controller.moc"
