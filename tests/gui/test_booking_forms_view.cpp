/*
 * Drives the booking page's drawer forms through a real NavigationPage shell against a
 * ScriptedHttpServer that answers each endpoint with canned JSON, with Clock pinned to 2026-03-18
 * 07:30. initTestCase builds the shell once and waits for the day and the customer list to load.
 * Every test then shares that one page and controller; init closes the drawers between tests so
 * each test opens its form afresh. The helpers open a form, pick a member, choose a select's entry
 * by its label and grab screenshots, mostly by clicking real widgets and polling with QTRY until
 * drawer animations end. Tests that switch drawer 1 to "非会员" switch it back to "会员", because later
 * tests reuse that form's state.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/popup/select_member_view.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "session/controller_registry.h"
#include "theme/theme_data.h"
#include "tools/storage_keys.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/kit_flyout.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/no_data_list.h"
#include "widget/square_check_box.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <memory>

// The booking forms in the booking page's drawers: what each choice shows
// and hides, the member picker taking the form's place and giving it back,
// the fixed-booking form's weekdays and calendar, screenshots of drawers
// 1, 7, 8 and 9, and the picker's rows.

namespace {

// The canned answers the page loads. The names and figures asserted later (grounds, payment types,
// customers, card balance) come from these.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"网球","duration":30,"startTime":28800,"endTime":43200,"minNum":1,
     "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":12,"standardPrice":40}]}]}]})";
// Ground ids 1 and 2. Choosing "网球B场" later expects batchGroundId() to be the string "2".
const QByteArray kGrounds = R"({"code":200,"info":[{"id":1,"groundName":"网球A场"},{"id":2,"groundName":"网球B场"}]})";
// A day with no occupys and no orders listed, so the tests can tap the cells they need.
const QByteArray kDay = R"({"code":200,"info":{"occupys":[],"orders":[]}})";
// Two payment types. openBookingForm waits for 3 payment options on the member form, while the
// walk-in booking form expects 2 in aChoiceLeavesTheOtherParts.
const QByteArray kPayments = R"({"code":200,"info":[{"id":3,"typeName":"现金"},{"id":4,"typeName":"微信"}]})";
// Two customers, in the order the picker's rows show them: row 0 is 陈先生 and row 1 is 林女士.
const QByteArray kCustomers = R"({"code":200,"info":[
    {"id":21,"realname":"陈先生","mobile":"13700003333"},{"id":22,"realname":"林女士","mobile":"13900004444"}]})";
// The first card's leftNum 372.5 and endTime are shown as "剩余：372.50元    有效期：2027-03-05" once it
// is chosen, with the amount given two decimals.
const QByteArray kCards = R"({"code":200,"info":[
    {"cardId":"VIP0001","cardTypeId":1,"cardTypeName":"500元储值卡","unit":"元","leftNum":372.5,"endTime":"2027-03-05"},
    {"cardId":"C0002","cardTypeId":3,"cardTypeName":"10次卡","unit":"次","leftNum":10,"endTime":"2026-09-14"}]})";

} // namespace

// A Qt Test object whose private slots run in declaration order. init runs before each test,
// around a shell built once in initTestCase.
class TestBookingFormsView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Sets the default locale before any widget exists, so locale-dependent text the widgets
        // format matches the Chinese strings asserted below.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        applyMainTheme(*qApp);
        // The fixed "now" makes the booking day 2026-03-18, the same day the date ranges set later
        // start from.
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(7, 30)); });
        // The server must be listening before url() is handed to NetworkTool below.
        QVERIFY(m_server.listen());
        // Registers the fallback answer, with empty info, for any path without its own script. The
        // paths that matter are scripted after it.
        m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
        m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds));
        m_server.setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, kDay));
        m_server.setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, kPayments));
        m_server.setScript("/member/get_customer_list", ScriptedHttpServer::answer(200, kCustomers));
        m_server.setScript("/booking/get_customer_cardlist", ScriptedHttpServer::answer(200, kCards));
        m_server.setScript(
            "/booking/single_booking", ScriptedHttpServer::answer(200, R"({"code":200,"info":"预订成功"})"));
        // The base URL is set before the shell is built, so the page's first loads reach the
        // scripted server.
        NetworkTool::instance().setBaseUrlForTesting(m_server.url());
        StorageKeys::roleId.setData(QStringLiteral("2"));
        // The feedback recorder collects toasts. init clears them before each test.
        m_feedback = std::make_unique<RecordingFeedback>();
        m_shell = std::make_unique<NavigationPage>();
        // A fixed window size keeps drawer geometry and screenshots the same on every run.
        m_shell->resize(1366, 768);
        m_shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_shell.get()));
        // The page appears only after the shell is shown, so this polls until findChild succeeds.
        QTRY_VERIFY(page());
        QTRY_VERIFY(controller()->isDayLoaded());
        // Both customers from kCustomers must be loaded before any test opens the member picker.
        QTRY_COMPARE(controller()->forms().customerList().size(), qsizetype(2));
        QVERIFY(settle());
    }

    void init()
    {
        // Closes whatever drawer the last test left open. Each watched drawer must animate back to
        // width 0 so the next open starts from closed.
        controller()->setDrawerOpen(false);
        for (const int index : {1, 7, 8, 9})
            QTRY_COMPARE(page()->drawer(index)->panelWidth(), 0);
        m_feedback->toasts.clear();
    }

    void cleanupTestCase()
    {
        // Tears down in reverse of setup: the shell first, then the controller registry, the
        // feedback recorder and the clock override.
        m_shell.reset();
        ControllerRegistry::resetForTesting();
        m_feedback.reset();
        Clock::setForTesting({});
    }

    // "非会员" takes the picker's button away and frees name and mobile;
    // "会员" brings them back; the picker takes the form's place and "确定"
    // gives it back with the member; the card row shows with "会员卡".
    void theBookingFormFollowsItsChoices()
    {
        BookingController *c = controller();
        openBookingForm();
        MyDrawer *form = page()->drawer(1);
        QVERIFY(shows(form, "selectMemberButton"));
        // While the type is "会员", the name field stays disabled until a member is picked.
        QVERIFY(!field(form, "bookingName")->editor()->isEnabled());
        // The two slots come from openBookingForm tapping cells (0,0) and (0,1). They show as
        // ground A's two half-hour slots, joined by "、".
        QCOMPARE(label(form, "bookedSlots"), QStringLiteral("网球A场：08:00 - 08:30、08:30 - 09:00"));
        QCOMPARE(label(form, "bookingAmount"), QStringLiteral("40.00"));

        // choose returns as soon as the entry is chosen, so the change in visibility is polled
        // with QTRY.
        choose(form, "customerTypeSelect", QStringLiteral("非会员"));
        QTRY_VERIFY(!shows(form, "selectMemberButton"));
        QVERIFY(field(form, "bookingName")->editor()->isEnabled());
        choose(form, "customerTypeSelect", QStringLiteral("会员"));
        QTRY_VERIFY(shows(form, "selectMemberButton"));

        // Picks row 1 (林女士) and returns once drawer 1 is back at width 640.
        pickMember(form, 1);
        QCOMPARE(field(form, "bookingName")->text(), QStringLiteral("林女士"));
        // Picking a member loads that member's cards, but the card row stays hidden until the
        // payment type is "会员卡".
        QTRY_COMPARE(c->forms().cardOptions().size(), qsizetype(2));
        QVERIFY(!shows(form, "cardRow"));
        choose(form, "paymentSelect", QStringLiteral("会员卡"));
        QTRY_VERIFY(shows(form, "cardSelect"));
        choose(form, "cardSelect", QStringLiteral("500元储值卡"));
        QTRY_COMPARE(label(form, "cardBalance"), QStringLiteral("剩余：372.50元    有效期：2027-03-05"));
        // Switching payment away from the member card hides the whole card row again.
        choose(form, "paymentSelect", QStringLiteral("现金"));
        QTRY_VERIFY(!shows(form, "cardRow"));
    }

    // The footer's buttons send with and without payment; "取消" only closes.
    void theBookingFormsFooter()
    {
        openBookingForm();
        MyDrawer *form = page()->drawer(1);
        // Switches to walk-in so the name and mobile inputs accept text.
        choose(form, "customerTypeSelect", QStringLiteral("非会员"));
        QTRY_VERIFY(field(form, "bookingName")->editor()->isEnabled());
        // Sets the controller's inputs directly rather than typing into the editors.
        controller()->forms().nameInput.setText(QStringLiteral("赵先生"));
        controller()->forms().mobileInput.setText(QStringLiteral("13800001111"));
        // Typing "4a0.5" leaves "40.5", because the price editor drops the letter.
        QTest::keyClicks(field(form, "bookingPrice")->editor(), QStringLiteral("4a0.5"));
        QCOMPARE(controller()->forms().priceInput.text(), QStringLiteral("40.5"));
        // Counts the earlier requests first, so the check is for exactly one more, whatever
        // earlier tests sent.
        const qsizetype sent = m_server.requestsTo("/booking/single_booking").size();
        QTest::mouseClick(form->findChild<CommonButton *>(QStringLiteral("bookOnlyButton")), Qt::LeftButton);
        QTRY_COMPARE(m_server.requestsTo("/booking/single_booking").size(), sent + 1);
        // The book-only button's request body carries statusId=1.
        QVERIFY(m_server.requestsTo("/booking/single_booking").last().body.contains("statusId=1"));
        // After the scripted success answer, the drawer closes.
        QTRY_VERIFY(!controller()->drawerOpen());
    }

    // A weekday's box ticks with a click and with Space; a date select opens
    // the range calendar.
    void theFixedBookingForm()
    {
        // Operate button 7 opens drawer 8, the fixed-booking form, which slides to width 640.
        controller()->operateButtons().at(7).onTap();
        MyDrawer *form = page()->drawer(8);
        QTRY_COMPARE(form->panelWidth(), 640);
        auto *monday = form->findChild<SquareCheckBox *>(QStringLiteral("weekday1"));
        QVERIFY(monday);
        QTest::mouseClick(monday, Qt::LeftButton);
        // The box named weekday1 maps to weekdayOptions index 0, and weekday5 to index 4.
        QVERIFY(controller()->forms().weekdayOptions().at(0).checked);
        auto *friday = form->findChild<SquareCheckBox *>(QStringLiteral("weekday5"));
        friday->setFocus();
        QTest::keyClick(friday, Qt::Key_Space);
        QVERIFY(controller()->forms().weekdayOptions().at(4).checked);
        // Looks the box up again and polls, so the widget's tick is checked as it shows once it
        // follows the model.
        QTRY_VERIFY(form->findChild<SquareCheckBox *>(QStringLiteral("weekday5"))->isTicked());
        auto *start = form->findChild<CommonSelectButton *>(QStringLiteral("batchStartDate"));
        QTest::mouseClick(start->face(), Qt::LeftButton);
        // KitFlyout::current gives the flyout open over the shell. It is dismissed so the calendar
        // does not stay over the next choose.
        QTRY_VERIFY(KitFlyout::current(m_shell.get()));
        KitFlyout::current(m_shell.get())->dismiss();
        choose(form, "batchGround", QStringLiteral("网球B场"));
        // "网球B场" has id 2 in kGrounds.
        QCOMPARE(controller()->forms().batchGroundId(), QStringLiteral("2"));
    }

    // A control worked from the keyboard keeps the focus, and stays the
    // same control: a weekday's box ticked with Space, an entry chosen with
    // Enter from the list that Space opened on a select.
    void aKeyLeavesTheFocusOnItsControl_data()
    {
        QTest::addColumn<int>("drawer");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("entry"); // empty for a box ticked with Space
        // An empty entry selects the checkbox branch. Each other row opens its select with Space
        // and chooses with Enter.
        QTest::addRow("weekday box") << 8 << "weekday3" << QString();
        QTest::addRow("fixed form's ground") << 7 << "batchGround"
                                             << "网球B场";
        QTest::addRow("customer type") << 1 << "customerTypeSelect"
                                       << "非会员";
        QTest::addRow("payment") << 1 << "paymentSelect"
                                 << "微信";
    }

    void aKeyLeavesTheFocusOnItsControl()
    {
        QFETCH(int, drawer);
        QFETCH(QString, control);
        QFETCH(QString, entry);
        BookingController *c = controller();
        // openForm also activates the shell, so key clicks reach the focused widget.
        MyDrawer *form = openForm(drawer);
        QPointer<QWidget> worked;
        if (entry.isEmpty()) {
            auto *box = form->findChild<SquareCheckBox *>(control);
            QVERIFY(box);
            // Reads the box's current state first, since earlier tests may have ticked weekday3
            // (index 2). The check is only that Space flips it.
            const bool ticked = c->forms().weekdayOptions().at(2).checked;
            worked = box;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
            QCOMPARE(c->forms().weekdayOptions().at(2).checked, !ticked);
        } else {
            QPointer<CommonSelectButton> select = form->findChild<CommonSelectButton *>(control);
            QVERIFY(select);
            // Focus goes to the select's face. The check later casts the face's parentWidget()
            // back to the select to read its text.
            worked = select->face();
            worked->setFocus(Qt::TabFocusReason);
            QTest::keyClick(worked, Qt::Key_Space);
            // Space on the face opens the popup list. Polling waits for it to exist.
            QTRY_VERIFY(select->popup());
            KitPopupList *list = select->popup();
            int row = 0;
            // Searches the list's rows by label. The QVERIFY fails if the entry is missing.
            while (row < list->count() && list->label(row) != entry)
                ++row;
            QVERIFY(row < list->count());
            list->list()->setCurrentRow(row);
            // Return on the current row chooses it, and the flyout must close as a result.
            QTest::keyClick(list->list(), Qt::Key_Return);
            QTRY_VERIFY(!KitFlyout::current(m_shell.get()));
        }
        QVERIFY(settle());
        // A QPointer becomes null when its widget is deleted, so a null here means the form
        // rebuilt the control instead of updating it.
        QVERIFY2(worked, "the control was built again");
        QCOMPARE(QApplication::focusWidget(), worked.data());
        if (!entry.isEmpty())
            QCOMPARE(qobject_cast<CommonSelectButton *>(worked->parentWidget())->faceText(), entry);
        // The next form starts from its own values.
        if (drawer == 1)
            choose(form, "customerTypeSelect", QStringLiteral("会员"));
    }

    // A choice in one part of a form changes that part alone: every control
    // of the drawer stays the same widget and the name typed in the form
    // stays, whichever part is chosen in, from the keyboard or by the page.
    void aChoiceLeavesTheOtherParts_data()
    {
        QTest::addColumn<int>("drawer");
        QTest::addColumn<QString>("control"); // a box ticked with Space, a select, or "" for the page's own change
        QTest::addColumn<QString>("entry");
        QTest::addRow("a weekday") << 8 << "weekday3" << QString();
        QTest::addRow("the ground") << 8 << "batchGround"
                                    << "网球B场";
        QTest::addRow("the start time") << 8 << "batchStartTime"
                                        << "09:00";
        QTest::addRow("the payment") << 8 << "paymentSelect"
                                     << "微信";
        // A row with no control drives the change from code: "range" sets the fixed form's date
        // range, and "cell" taps a cell behind the open form.
        QTest::addRow("the date range") << 7 << QString() << "range";
        QTest::addRow("the selection behind the form") << 8 << QString() << "cell";
        QTest::addRow("the booking form's payment") << 1 << "paymentSelect"
                                                    << "现金";
    }

    void aChoiceLeavesTheOtherParts()
    {
        QFETCH(int, drawer);
        QFETCH(QString, control);
        QFETCH(QString, entry);
        BookingController *c = controller();
        MyDrawer *form = openForm(drawer);
        // A walk-in's name is typed.
        if (drawer == 1)
            choose(form, "customerTypeSelect", QStringLiteral("非会员"));
        // The walk-in booking form offers 2 payment options and the fixed forms 3. Waiting for
        // that count shows that the form's choices have loaded.
        QTRY_COMPARE(c->forms().paymentOptions().size(), qsizetype(drawer == 1 ? 2 : 3));
        CommonTextField *name = field(form, "bookingName");
        QTRY_VERIFY(name->editor()->isEnabled());
        // Types key by key so the text goes through the editor into nameInput, which is checked
        // next.
        name->editor()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(name->editor(), QStringLiteral("Zhao Liu"));
        QCOMPARE(c->forms().nameInput.text(), QStringLiteral("Zhao Liu"));
        // Takes a snapshot of every child widget as a QPointer. Any widget deleted by the change
        // reads as null afterwards.
        QList<QPointer<QWidget>> before;
        for (QWidget *widget : form->findChildren<QWidget *>())
            before.append(widget);

        // An entry-less control is a box ticked with Space. A control with an entry is a select.
        // No control means "range" or otherwise "cell".
        if (!control.isEmpty() && entry.isEmpty()) {
            auto *box = form->findChild<SquareCheckBox *>(control);
            QVERIFY(box);
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
        } else if (!control.isEmpty()) {
            choose(form, qPrintable(control), entry);
            QTRY_VERIFY(!KitFlyout::current(m_shell.get()));
        } else if (entry == QLatin1String("range")) {
            // The range starts on the pinned clock's day.
            c->forms().setBatchDateRange(QStringLiteral("2026-03-18"), QStringLiteral("2026-04-30"));
        } else {
            // Changes the page's selection while drawer 8 stays open in front of it.
            c->tapCell(1, 3);
        }
        QVERIFY(settle());
        for (const QPointer<QWidget> &widget : std::as_const(before))
            QVERIFY2(widget, "a control of the form was built again");
        // Both the editor's text and the controller's input must still hold the typed name.
        QCOMPARE(name->text(), QStringLiteral("Zhao Liu"));
        QCOMPARE(c->forms().nameInput.text(), QStringLiteral("Zhao Liu"));
        if (drawer == 1)
            choose(form, "customerTypeSelect", QStringLiteral("会员"));
    }

    void screenshots()
    {
        openBookingForm();
        MyDrawer *form = page()->drawer(1);
        // Picks row 0 (陈先生) so that member's cards load for the card select.
        pickMember(form, 0);
        QTRY_COMPARE(controller()->forms().cardOptions().size(), qsizetype(2));
        choose(form, "paymentSelect", QStringLiteral("会员卡"));
        QTRY_VERIFY(shows(form, "cardSelect"));
        choose(form, "cardSelect", QStringLiteral("500元储值卡"));
        // Sets the remark directly, only to fill the screenshot.
        controller()->forms().remarkInput.setText(QStringLiteral("老会员，周三常订"));
        grab(QStringLiteral("booking_form_drawer1.png"));
        // Opens the picker from code. It shows as drawer 9.
        controller()->forms().openMemberPicker();
        QTRY_COMPARE(page()->drawer(9)->panelWidth(), 640);
        grab(QStringLiteral("booking_member_picker_drawer9.png"));
        for (const int drawer : {7, 8}) {
            // Closes drawers and waits on drawer 9 reaching width 0 before opening the next fixed
            // form.
            controller()->setDrawerOpen(false);
            QTRY_COMPARE(page()->drawer(9)->panelWidth(), 0);
            controller()->forms().openFixedBookingForm(drawer);
            QTRY_COMPARE(page()->drawer(drawer)->panelWidth(), 640);
            // Gives both fixed forms the same inputs: weekday options 0 and 2, a range from
            // 2026-03-18 to 2026-03-31, the first ground, start entry 2 and end entry 6 of their
            // lists.
            controller()->forms().toggleWeekday(0);
            controller()->forms().toggleWeekday(2);
            controller()->forms().setBatchDateRange(QStringLiteral("2026-03-18"), QStringLiteral("2026-03-31"));
            controller()->forms().chooseBatchGround(0);
            controller()->forms().chooseBatchStartTime(2);
            controller()->forms().chooseBatchEndTime(6);
            // Saves booking_fixed_form_drawer7.png, then booking_fixed_form_drawer8.png.
            grab(QStringLiteral("booking_fixed_form_drawer%1.png").arg(drawer));
        }
    }

    // The picker's rows: a click on a row's mark or anywhere else on the row
    // picks its member, and so do Space and Enter on the row or on its mark;
    // assistive technology sees each mark as a radio button named by its
    // row. A search that finds nobody shows the empty row.
    void theMemberPickerPicksByRowMarkAndKeyboard()
    {
        openBookingForm();
        QTest::mouseClick(
            page()->drawer(1)->findChild<CommonButton *>(QStringLiteral("selectMemberButton")), Qt::LeftButton);
        MyDrawer *picker = page()->drawer(9);
        QTRY_COMPARE(picker->panelWidth(), 640);
        // Waits for the animation to end so the visualRect positions used below are final.
        QTRY_VERIFY(!picker->isAnimating());
        RecordTableView *rows = memberRows(picker);
        QVERIFY(rows && rows->isVisible());
        QAbstractItemModel *model = rows->model();
        // The tester checks the model's consistency on every change for the rest of the test and
        // reports through QtTest.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->columnCount(), int(MemberPickerModel::ColumnCount));
        QCOMPARE(model->index(1, MemberPickerModel::Name).data().toString(), QStringLiteral("林女士"));
        QCOMPARE(model->index(1, MemberPickerModel::Mobile).data().toString(), QStringLiteral("13900004444"));
        QCOMPARE(model->headerData(MemberPickerModel::Name, Qt::Horizontal).toString(), QStringLiteral("会员姓名"));

        // A click on row 1's radio control leaves row 1 as the only marked row.
        QVERIFY(RecordTableDriver::click(rows, RecordControl {1, MemberPickerModel::Radio, 0}));
        QCOMPARE(markedRows(rows), QList<int> {1});
        // A click in row 0's mobile cell, away from the mark, still picks row 0 and unmarks row 1.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
            rows->visualRect(model->index(0, MemberPickerModel::Mobile)).center());
        QCOMPARE(markedRows(rows), QList<int> {0});

        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(rows);
        // Only the table's accessible children with the RadioButton role are kept: one per row, in
        // row order.
        QList<QAccessibleInterface *> radios;
        for (int i = 0; i < table->childCount(); ++i) {
            if (table->child(i)->role() == QAccessible::RadioButton)
                radios.append(table->child(i));
        }
        QCOMPARE(radios.size(), 2);
        // Each radio's accessible name joins the realname and the mobile with a space.
        QCOMPARE(radios.at(0)->text(QAccessible::Name), QStringLiteral("陈先生 13700003333"));
        QCOMPARE(radios.at(1)->text(QAccessible::Name), QStringLiteral("林女士 13900004444"));
        QVERIFY(radios.at(0)->state().checked);
        QVERIFY(!radios.at(1)->state().checked);
        // The press action on row 1's radio picks it, as a click would, and moves the checked
        // state across.
        radios.at(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(markedRows(rows), QList<int> {1});
        QVERIFY(radios.at(1)->state().checked);
        QVERIFY(!radios.at(0)->state().checked);

        // The window must be active for the table to take keyboard focus.
        m_shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
        rows->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(rows->hasFocus());
        // First the row itself, then its mark.
        QCOMPARE(rows->focusedRow(), 0);
        // An invalid focused control means the focus is on the whole row, not on its mark.
        QVERIFY(!rows->focusedControl().isValid());
        QTest::keyClick(rows, Qt::Key_Space);
        QCOMPARE(markedRows(rows), QList<int> {0});
        // Down moves to row 1, and Right moves into that row's radio mark.
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, Qt::Key_Right);
        QCOMPARE(rows->focusedControl(), (RecordControl {1, MemberPickerModel::Radio, 0}));
        QTest::keyClick(rows, Qt::Key_Return);
        QCOMPARE(markedRows(rows), QList<int> {1});
        // A pick keeps the keyboard where it was.
        QCOMPARE(rows->focusedControl(), (RecordControl {1, MemberPickerModel::Radio, 0}));
        // Up moves the focus to row 0, where Space picks row 0.
        QTest::keyClick(rows, Qt::Key_Up);
        QTest::keyClick(rows, Qt::Key_Space);
        QCOMPARE(markedRows(rows), QList<int> {0});

        auto *search = picker->findChild<CommonSearchBar *>();
        QVERIFY(search);
        // Rescripts the customer list as empty, so the next search finds nobody.
        m_server.setScript("/member/get_customer_list", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
        QTest::mouseClick(search->searchButton(), Qt::LeftButton);
        auto *empty = picker->findChild<NoDataList *>();
        QTRY_VERIFY(empty && empty->isVisible());
        // The empty-state list takes the table's place while there are no rows.
        QVERIFY(!rows->isVisible());
        QCOMPARE(model->rowCount(), 0);
        // Restores the two customers for the search that follows.
        m_server.setScript("/member/get_customer_list", ScriptedHttpServer::answer(200, kCustomers));
        QTest::mouseClick(search->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(model->rowCount(), 2);
        QTRY_VERIFY(rows->isVisible());
        QVERIFY(!empty->isVisible());
        // The fresh results come with no row marked, so the earlier pick is not carried over.
        QCOMPARE(markedRows(rows), QList<int> {});
    }

private:
    // Finds the page by type on each call. It is null until the shell creates it, which is why
    // initTestCase polls it.
    BookingIndexPage *page() const { return m_shell->findChild<BookingIndexPage *>(); }
    BookingController *controller() const { return page()->controller(); }

    void openBookingForm()
    {
        BookingController *c = controller();
        // Skips the taps when two slots are already selected from an earlier test. Either way,
        // exactly two must be selected before operate button 0 opens drawer 1.
        if (c->selectedSlots().size() != 2) {
            c->tapCell(0, 0);
            c->tapCell(0, 1);
        }
        QCOMPARE(c->selectedSlots().size(), qsizetype(2));
        c->operateButtons().at(0).onTap();
        QTRY_COMPARE(page()->drawer(1)->panelWidth(), 640);
        QTRY_VERIFY(!page()->drawer(1)->isAnimating());
        // The form is ready once its 3 payment options are in.
        QTRY_COMPARE(c->forms().paymentOptions().size(), qsizetype(3));
    }

    // The booking form (drawer 1) or a fixed-booking form opened, with the
    // window active for the keyboard.
    MyDrawer *openForm(int drawer)
    {
        if (drawer == 1)
            openBookingForm();
        else
            controller()->forms().openFixedBookingForm(drawer);
        MyDrawer *form = page()->drawer(drawer);
        // QTRY macros `return;` on failure, which cannot compile in a function returning a
        // pointer. The lambda gives them a void scope. After a failure, the failure is already
        // recorded and the form is still returned.
        [&] {
            QTRY_COMPARE(form->panelWidth(), 640);
            QTRY_VERIFY(!form->isAnimating());
            m_shell->activateWindow();
            QTRY_VERIFY(m_shell->isActiveWindow());
        }();
        return form;
    }

    // Opens the picker from the form, clicks the given row and confirms, then waits until the
    // form's drawer is open and still again.
    void pickMember(MyDrawer *form, int row)
    {
        QTest::mouseClick(form->findChild<CommonButton *>(QStringLiteral("selectMemberButton")), Qt::LeftButton);
        MyDrawer *picker = page()->drawer(9);
        QTRY_COMPARE(picker->panelWidth(), 640);
        QTRY_VERIFY(!picker->isAnimating());
        RecordTableView *rows = memberRows(picker);
        QVERIFY(rows && rows->isVisible());
        // In the middle of the row, as a person clicks it.
        const QRect name = rows->visualRect(rows->model()->index(row, MemberPickerModel::Name));
        // Clicks at the viewport's horizontal middle, on the row's line, rather than on its mark.
        QTest::mouseClick(
            rows->viewport(), Qt::LeftButton, {}, QPoint(rows->viewport()->width() / 2, name.center().y()));
        // The pick must mark exactly that row before confirm is pressed.
        QTRY_COMPARE(markedRows(rows), QList<int> {row});
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(form->panelWidth(), 640);
        QTRY_VERIFY(!form->isAnimating());
    }

    RecordTableView *memberRows(MyDrawer *picker)
    {
        return picker->findChild<RecordTableView *>(QStringLiteral("memberRows"));
    }

    // The rows whose radio mark shows.
    static QList<int> markedRows(const RecordTableView *rows)
    {
        QList<int> marked;
        for (int row = 0; row < rows->model()->rowCount(); ++row) {
            // A row counts as marked when the Radio column's RadioRole data is true.
            if (rows->model()->index(row, MemberPickerModel::Radio).data(RecordTableModel::RadioRole).toBool())
                marked.append(row);
        }
        return marked;
    }

    // Whether the control `name` of `form` shows (a part of a form that
    // does not apply hides).
    static bool shows(QWidget *form, const char *name)
    {
        auto *found = form->findChild<QWidget *>(QString::fromUtf8(name));
        // isVisibleTo(form) judges visibility relative to the form, so a hidden part reads false
        // even while the drawer itself is off screen.
        return found && found->isVisibleTo(form);
    }

    CommonTextField *field(QWidget *form, const char *name)
    {
        return form->findChild<CommonTextField *>(QString::fromUtf8(name));
    }

    QString label(QWidget *form, const char *name)
    {
        auto *found = form->findChild<QLabel *>(QString::fromUtf8(name));
        return found ? found->text() : QStringLiteral("<none>");
    }

    void choose(QWidget *form, const char *select, const QString &entry)
    {
        CommonSelectButton *button = nullptr;
        // The assignment sits inside QTRY_VERIFY, so the lookup is retried until the select
        // exists. The double parentheses mark it as a deliberate assignment.
        QTRY_VERIFY((button = form->findChild<CommonSelectButton *>(QString::fromUtf8(select))));
        QTest::mouseClick(button->face(), Qt::LeftButton);
        QTRY_VERIFY(button->popup());
        KitPopupList *list = button->popup();
        for (int row = 0; row < list->count(); ++row) {
            if (list->label(row) == entry) {
                // Chooses through the list itself rather than with a click, and returns right away
                // without waiting for the form to react.
                list->choose(row);
                return;
            }
        }
        // Reached only when no row carries the label. The message names the missing entry.
        QFAIL(qPrintable(QStringLiteral("no entry %1").arg(entry)));
    }

    void grab(const QString &name)
    {
        // Flushes pending events so the latest changes are painted before the grab.
        QApplication::processEvents();
        // screenshotPath picks the folder. A failed save fails the test.
        QVERIFY(m_shell->grab().save(screenshotPath(name)));
    }

    // Members are destroyed in reverse order, so the server outlives the shell and feedback unless
    // cleanupTestCase has already reset them.
    ScriptedHttpServer m_server;
    std::unique_ptr<NavigationPage> m_shell;
    std::unique_ptr<RecordingFeedback> m_feedback;
};

// QTEST_MAIN creates the application object and runs the test slots.
QTEST_MAIN(TestBookingFormsView)
#include "test_booking_forms_view.moc"
