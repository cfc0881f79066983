/*
 * Drives the built main window end to end through sign-in, registration and password reset,
 * against a ServiceFixture service started once and a ScriptedHttpServer for one request-shape
 * check. Helpers look widgets up by object name, type into a text field's inner editor and click
 * where a user would, while controllers are fetched from ControllerRegistry on each use because
 * startProgram replaces them. QtTest runs the slots in declaration order, and the tests lean on
 * it: storage, the service's accounts and m_serviceAheadSecs carry over from test to test. The
 * reset tests sign in with kVenueEmail, so they need the registration test to have run first.
 */
#include "api/network_tool.h"
#include "app/gui_feedback.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/clock.h"
#include "common/random_source.h"
#include "core/scripted_http_server.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "gui/tee_feedback.h"
#include "pages/secondary/login/auth_form_parts.h"
#include "pages/secondary/login/captcha_image.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/login/login_page.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/password/reset_password_controller.h"
#include "pages/secondary/password/reset_password_view.h"
#include "router/router.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/kit_popup_list.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

// How much of `a` differs from `b` (same size), leaving out the rounded
// corners' edge: 0 for the same picture.
double differingShare(const QImage &a, const QImage &b)
{
    // Both sides are converted to ARGB32 so that pixel() compares values of one format, whether an
    // image came from a widget grab or was drawn directly.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    // Images of different sizes count as wholly different.
    if (left.size() != right.size())
        return 1;
    int differing = 0;
    int all = 0;
    // A three-pixel border is skipped on each side; for a 140x50 image that leaves 134 x 44 = 5896
    // pixels compared.
    for (int y = 3; y < left.height() - 3; ++y) {
        for (int x = 3; x < left.width() - 3; ++x) {
            ++all;
            if (left.pixel(x, y) != right.pixel(x, y))
                ++differing;
        }
    }
    // When either side is 6 pixels or less, nothing is compared and the result is 1, so tiny
    // images never count as equal.
    return all ? double(differing) / all : 1;
}

// The registration test signs this address up; the reset tests later send codes to it and sign in
// with it.
const char *const kVenueEmail = "owner@venue.cn";
// The digits that the formatted mobile typed in the registration test must reduce to.
const char *const kVenueMobile = "13912345678";

} // namespace

class TestAuthFlow : public QObject {
    Q_OBJECT
private:
    // Started once in initTestCase and shared by every test, so accounts it creates stay for the
    // later ones.
    ServiceFixture m_service;
    // How far the service's clock runs ahead of the real one.
    qint64 m_serviceAheadSecs = 0;
    // Owned here, so startProgram can destroy the old window before it builds the next one.
    std::unique_ptr<MainWindow> m_window;
    // Collects the toasts each run shows; init empties it, so last() refers to the current test.
    TeeFeedback m_feedback;

    // Returns nullptr when there is no window or no object of that name, which lets QTRY loops
    // poll until a page appears.
    template<class T> T *find(const QString &name) const { return m_window ? m_window->findChild<T *>(name) : nullptr; }
    QWidget *editor(const QString &fieldName) const
    {
        // Key events are sent to the field's inner editor, because that is the widget that edits
        // text.
        auto *box = find<CommonTextField>(fieldName);
        return box ? box->editor() : nullptr;
    }
    void type(const QString &fieldName, const QString &text)
    {
        QWidget *edit = editor(fieldName);
        // A failed QVERIFY2 here returns from this helper only; the calling test is marked failed
        // but goes on.
        QVERIFY2(edit, qPrintable(fieldName));
        QTest::keyClicks(edit, text);
    }
    void click(const QString &name)
    {
        // Polls until the widget exists and is visible, since pages appear only after routing and
        // event processing.
        QTRY_VERIFY2(find<QWidget>(name) && find<QWidget>(name)->isVisible(), qPrintable(name));
        QWidget *widget = find<QWidget>(name);
        // The press goes where a real one would: to the deepest control under the centre.
        QPoint at = widget->rect().center();
        if (QWidget *inner = widget->childAt(at)) {
            at = inner->mapFrom(widget, at);
            widget = inner;
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    // Looked up on each call, because startProgram resets the registry and earlier pointers would
    // refer to the old run.
    LoginController *login() const { return ControllerRegistry::find<LoginController>(); }
    ResetPasswordController *reset() const { return ControllerRegistry::find<ResetPasswordController>(); }
    QString location() const { return Router::instance().location(); }
    void shoot(const QString &name)
    {
        // Lets pending layout and paint events run first, so the grab shows the current state.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(screenshotPath(name)));
    }

    // A new run of the program: new window, new controllers, same storage.
    void startProgram()
    {
        // The old window goes first, and its deferred deletions are flushed before the registry is
        // reset, so nothing of the old run outlives its controllers.
        m_window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ControllerRegistry::resetForTesting();
        // build() now finds an empty registry and makes fresh controllers.
        m_window.reset(MyProgram().build());
        // Sends the new run's toasts to m_feedback.
        Feedback::install(&m_feedback);
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void signIn(const QString &account, const QString &password, bool remember)
    {
        QTRY_VERIFY(find<LoginPage>("loginScreen"));
        QTRY_VERIFY(find<QWidget>("loginCard"));
        QCOMPARE(location(), QStringLiteral("/login"));
        // Clears leftovers from earlier tests so typed keys don't append to old text.
        login()->clearInput();
        type("loginAccount", account);
        type("loginPassword", password);
        // Types the captcha code the client itself drew, read straight from its controller.
        type("loginCode", login()->captchaController.code());
        // A click toggles the box, so it is clicked only when the state differs from the one
        // wanted.
        if (login()->isRemember() != remember) {
            click("loginRemember");
        }
        QCOMPARE(login()->isRemember(), remember);
        // Return in the code field submits the form as the button would.
        QTest::keyClick(editor("loginCode"), Qt::Key_Return);
        QTRY_COMPARE(location(), QStringLiteral("/home"));
    }

    // The service mails an address one code a minute, and the user's
    // countdown, which runs fast here, waits longer than that: the service's
    // clock moves on a minute before each code is asked.
    void sendCodeAMinuteLater(const QString &button)
    {
        // The offset adds up: after three calls the service runs 180 seconds ahead.
        m_serviceAheadSecs += 60;
        click(button);
    }

    void signOut()
    {
        auto *shell = ControllerRegistry::find<NavigationController>();
        QVERIFY(shell);
        shell->signOut();
        QTRY_COMPARE(location(), QStringLiteral("/login"));
        QTRY_VERIFY(find<QWidget>("loginCard"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        // The lambda reads m_serviceAheadSecs on every call, so later changes to the offset take
        // effect at once.
        m_service.setClock([this] { return QDateTime::currentDateTime().addSecs(m_serviceAheadSecs); });
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        // Points the client at the fixture rather than a real service.
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        // Shortens the countdown tick so the reset test can wait out the whole countdown inside a
        // QTRY timeout.
        SendCodeCountdown::setTickIntervalForTesting(5);
        startProgram();
    }

    void cleanupTestCase()
    {
        // The window is destroyed before the registry is cleared, and the feedback sink is
        // detached so nothing reports into m_feedback afterwards.
        m_window.reset();
        ControllerRegistry::resetForTesting();
        Feedback::install(nullptr);
    }

    void init()
    {
        m_feedback.toasts.clear();
        // Restores the fixture's URL, because sendsTheExactRequestAndShowsARefusal points the
        // client at a scripted server that lives only for that test.
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
    }

    void signInCardLooksAsDesigned()
    {
        QTRY_VERIFY(find<QWidget>("loginCard"));
        auto *frame = find<QWidget>("authCardFrame");
        QVERIFY(frame);
        // The card is taken as the 450x630 area inset 8 pixels inside the frame; a right margin of
        // 136 means card.right() equals width minus 137.
        const QRect card(frame->mapTo(m_window.get(), QPoint(8, 8)), QSize(450, 630));
        QCOMPARE(m_window->width() - card.right() - 1, 136);
        // Centred in the height below the 45-pixel strip.
        QVERIFY(qAbs((card.top() - 45) - (m_window->height() - card.bottom() - 1)) <= 1);
        for (const char *name : {"loginAccount", "loginPassword"}) {
            QCOMPARE(find<QWidget>(name)->size(), QSize(350, 50));
        }
        QCOMPARE(find<QWidget>("loginCode")->size(), QSize(180, 50));
        QCOMPARE(find<QWidget>("loginCaptcha")->size(), QSize(140, 50));
        QCOMPARE(find<QWidget>("loginCaptcha")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(find<QWidget>("loginSubmit")->size(), QSize(350, 50));
        QCOMPARE(find<CheckChoice>("loginRemember")->look().box, 18);
        shoot("auth_sign_in.png");
    }

    void signInChecksShowWarnings_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("warning");
        // Each row types only an account and expects the toast for that case: an empty account and
        // a three-letter one.
        QTest::addRow("empty account") << ""
                                       << "请输入账号";
        QTest::addRow("three letters") << "abc"
                                       << "无效的账号";
    }
    void signInChecksShowWarnings()
    {
        QFETCH(QString, account);
        QFETCH(QString, warning);
        login()->clearInput();
        type("loginAccount", account);
        // Password and code are left empty, so the toast compared is the one the account check
        // raises.
        click("loginSubmit");
        QCOMPARE(m_feedback.last(), warning);
        QCOMPARE(location(), QStringLiteral("/login"));
    }

    void captchaFieldTakesFourCharactersAndAClickDrawsANewCode()
    {
        login()->clearInput();
        // Six letters go in and the field keeps the first four.
        type("loginCode", "abcdef");
        QCOMPARE(login()->codeController.text(), QStringLiteral("abcd"));
        quint32 next = 0;
        RandomSource::setForTesting([&next](quint32) { return next++; });
        login()->captchaController.refresh();
        const QString code = login()->captchaController.code();
        click("loginCaptcha");
        QVERIFY(login()->captchaController.code() != code);
        RandomSource::setForTesting({});
        login()->clearInput();
    }

    void sendsTheExactRequestAndShowsARefusal()
    {
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        // HTTP 200 with a code of 400 in the body, so the refusal comes through the body rather
        // than the HTTP status.
        scripted.setScript(ScriptedHttpServer::answer(200, R"({"code":400,"info":"账号或密码错误"})"));
        NetworkTool::instance().setBaseUrlForTesting(scripted.url());
        login()->clearInput();
        type("loginAccount", "13800000000");
        type("loginPassword", "123456");
        // The code is typed in upper case; the single request recorded below shows the captcha
        // check still passed.
        type("loginCode", login()->captchaController.code().toUpper());
        // Kept to show that a refused sign-in draws a new captcha.
        const QString code = login()->captchaController.code();
        click("loginSubmit");
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("账号或密码错误"));
        QCOMPARE(m_feedback.toasts.last().first, Feedback::ToastKind::Error);
        QCOMPARE(scripted.requests().size(), 1);
        // The target is compared byte for byte: the password goes as a 32-hex-digit value, not as
        // the typed text.
        QCOMPARE(scripted.requests().first().target,
            QByteArray("/account/login?account=13800000000&password=e14fcd72fc01736928c70c08a0328de5"));
        QVERIFY(login()->captchaController.code() != code);
        // After a refusal the account is kept and only the captcha changes.
        QCOMPARE(login()->accountController.text(), QStringLiteral("13800000000"));
        QCOMPARE(location(), QStringLiteral("/login"));
        QTRY_VERIFY(find<QWidget>("toastMessage"));
    }

    void theServiceRefusesAWrongPassword()
    {
        login()->clearInput();
        type("loginAccount", m_service.adminAccount());
        type("loginPassword", "wrong-password");
        type("loginCode", login()->captchaController.code());
        click("loginSubmit");
        QTRY_VERIFY(!m_feedback.toasts.isEmpty());
        QCOMPARE(m_feedback.toasts.last().first, Feedback::ToastKind::Error);
        QCOMPARE(location(), QStringLiteral("/login"));
        // A refused sign-in stores no login status; data() returns the raw JSON value, here an
        // empty string.
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(""));
    }

    void successStoresTheValuesAndForgetsAnUnrememberedPassword()
    {
        signIn(m_service.adminAccount(), m_service.adminPassword(), false);
        // A success writes the status as JSON true along with the account, token, role and numeric
        // employee and organisation ids.
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(true));
        QCOMPARE(StorageKeys::account.value(), m_service.adminAccount());
        QCOMPARE(StorageKeys::userMobile.value(), m_service.adminAccount());
        QVERIFY(!StorageKeys::token.value().isEmpty());
        QVERIFY(!StorageKeys::roleId.value().isEmpty());
        bool numeric = false;
        StorageKeys::employeeId.value().toLongLong(&numeric);
        QVERIFY(numeric);
        StorageKeys::orgId.value().toLongLong(&numeric);
        QVERIFY(numeric);
        QVERIFY(!StorageKeys::orgName.value().isEmpty());
        // Without "remember", both the flag and the password are stored as empty strings.
        QCOMPARE(StorageKeys::rememberPwd.data(), QJsonValue(""));
        QCOMPARE(StorageKeys::password.data(), QJsonValue(""));

        signOut();
        QCOMPARE(login()->accountController.text(), QString());
        QCOMPARE(login()->passwordController.text(), QString());
        // A new run over the same storage must show empty fields as well.
        startProgram();
        QTRY_VERIFY(find<QWidget>("loginCard"));
        QCOMPARE(login()->accountController.text(), QString());
        QCOMPARE(login()->passwordController.text(), QString());
    }

    // The whole sign-in from the keyboard: Tab goes field by field through
    // the card, Space ticks the remember box, Enter on "立即登录" signs in.
    void signInFromTheKeyboard()
    {
        QTRY_VERIFY(find<QWidget>("loginCard"));
        login()->clearInput();
        // With nothing focused, the first Tab starts from the start of the window's focus chain.
        if (QWidget *focused = m_window->focusWidget())
            focused->clearFocus();
        // Keys go to whichever widget holds focus at that moment, as they would for a user.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, key, modifiers);
        };
        const auto focusedName = [] {
            QWidget *focused = QApplication::focusWidget();
            // A text field's editor stands for the field.
            if (focused && focused->objectName() == QLatin1String("textFieldEditor"))
                focused = focused->parentWidget()->parentWidget();
            return focused ? focused->objectName() : QString();
        };
        // The window is activated so focus changes and key events are delivered to it.
        m_window->activateWindow();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginAccount"));
        QTest::keyClicks(QApplication::focusWidget(), m_service.adminAccount());
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginPassword"));
        QTest::keyClicks(QApplication::focusWidget(), m_service.adminPassword());
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginCode"));
        QTest::keyClicks(QApplication::focusWidget(), login()->captchaController.code());
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginCaptcha"));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginRemember"));
        // Keyboard focus on the remember box must show its focus ring child.
        QVERIFY(find<QWidget>("kitFocusRing")
            && QApplication::focusWidget()->findChild<QWidget *>("kitFocusRing")->isVisible());
        press(Qt::Key_Space);
        QVERIFY(login()->isRemember());
        press(Qt::Key_Space);
        QVERIFY(!login()->isRemember());
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginForgot"));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginSubmit"));
        shoot("auth_sign_in_keyboard.png");
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("loginToRegister"));
        // The window buttons come after the card, and Shift+Tab goes back.
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("windowMinimize"));
        // Two Shift+Tabs go back from windowMinimize past loginToRegister to loginSubmit.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusedName(), QStringLiteral("loginSubmit"));
        // Return on the focused submit button signs in.
        press(Qt::Key_Return);
        QTRY_COMPARE(location(), QStringLiteral("/home"));
        QCOMPARE(StorageKeys::account.value(), m_service.adminAccount());
        signOut();
    }

    void rememberedPasswordSurvivesSignOutAndRestart()
    {
        signIn(m_service.adminAccount(), m_service.adminPassword(), true);
        QCOMPARE(StorageKeys::rememberPwd.data(), QJsonValue(true));
        signOut();
        // After signing out with "remember" ticked, account and password are refilled but the
        // captcha code is not.
        QCOMPARE(login()->accountController.text(), m_service.adminAccount());
        QCOMPARE(login()->passwordController.text(), m_service.adminPassword());
        QCOMPARE(login()->codeController.text(), QString());
        // Storage is written out before the restart, so the new run reads the remembered values.
        StorageUtils::flush();
        startProgram();
        QTRY_VERIFY(find<QWidget>("loginCard"));
        QVERIFY(login()->isRemember());
        QCOMPARE(login()->accountController.text(), m_service.adminAccount());
        QCOMPARE(login()->passwordController.text(), m_service.adminPassword());
        // Forget it again for the tests that follow.
        signIn(m_service.adminAccount(), m_service.adminPassword(), false);
        signOut();
    }

    // A sign-in keeps its captcha and a sign-out draws none; the screen shown
    // afterwards draws one, so that after a long day's work its first attempt
    // does not meet an expired code, and shows it in its image.
    void signInAfterASignOutShowsANewCaptcha()
    {
        // The time is held in a shared_ptr, so the test can move the clock the installed lambda
        // returns.
        const auto now = std::make_shared<QDateTime>(QDateTime::currentDateTime());
        Clock::setForTesting([now] { return *now; });
        const auto next = std::make_shared<quint32>(0);
        // The modulo keeps each draw below the bound the caller asks for, while the counter makes
        // codes predictable.
        RandomSource::setForTesting([next](quint32 bound) { return (*next)++ % bound; });

        signIn(m_service.adminAccount(), m_service.adminPassword(), false);
        const QString used = login()->captchaController.code();
        *now = now->addSecs(ImageCaptchaController::kValiditySecs + 60);
        signOut();
        const QString shown = login()->captchaController.code();
        QVERIFY(shown != used);
        // The code was drawn at the moved time, which shows it was drawn for the sign-in screen
        // shown after signing out.
        QCOMPARE(login()->captchaController.drawnAt(), *now);
        auto *image = find<CaptchaImage>("loginCaptcha");
        QVERIFY(image && image->isVisible());
        const QImage grabbed = image->grab().toImage();
        // The widget shows exactly the new code's picture, and differs from the used code's
        // picture in more than 2% of its pixels.
        QCOMPARE(differingShare(grabbed, CaptchaImage::picture(shown)), 0.0);
        QVERIFY(differingShare(grabbed, CaptchaImage::picture(used)) > 0.02);

        const qsizetype toasts = m_feedback.toasts.size();
        signIn(m_service.adminAccount(), m_service.adminPassword(), false);
        // No new toast means the second sign-in met no expired-code refusal.
        QCOMPARE(m_feedback.toasts.size(), toasts);
        signOut();
        // Default random source and clock are restored for the tests that follow.
        RandomSource::setForTesting({});
        Clock::setForTesting({});
    }

    void registersANewOrganisationThatCanSignIn()
    {
        click("loginToRegister");
        QTRY_VERIFY(find<QWidget>("registerStep1"));
        // Chinese cannot be typed through an input method here.
        login()->venueNameController.setText(QStringLiteral("星光网球馆"));
        auto *venueName = qobject_cast<QLineEdit *>(editor("registerVenueName"));
        // Focus is put in the venue name to check that it returns there after the picker closes.
        venueName->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(venueName->hasFocus());

        // Esc closes the picker as its close icon does.
        click("registerAddress");
        QTRY_VERIFY(find<QListWidget>("regionProvinces"));
        // Escape is sent to the topmost dialog; it must close with no province chosen.
        QTest::keyClick(AlertDialogUtil::topmost(), Qt::Key_Escape);
        QTRY_COMPARE(AlertDialogUtil::count(), 0);
        QCOMPARE(login()->province(), QString());
        QTRY_VERIFY(!find<QListWidget>("regionProvinces"));

        click("registerAddress");
        QTRY_VERIFY(find<QListWidget>("regionProvinces"));
        auto *provinces = find<QListWidget>("regionProvinces");
        // Each choice fills the next list, so province, city and district are chosen in that
        // order.
        provinces->setCurrentItem(provinces->findItems("广东省", Qt::MatchExactly).first());
        auto *cities = find<QListWidget>("regionCities");
        cities->setCurrentItem(cities->findItems("深圳市", Qt::MatchExactly).first());
        auto *districts = find<QListWidget>("regionDistricts");
        districts->setCurrentItem(districts->findItems("南山区", Qt::MatchExactly).first());
        shoot("auth_region_picker.png");
        // Confirming stores the chosen region and closes the dialog.
        click("dialogConfirm");
        QCOMPARE(login()->district(), QStringLiteral("南山区"));
        QTRY_COMPARE(AlertDialogUtil::count(), 0);
        QCOMPARE(find<CommonSelectButton>("registerAddress")->faceText(), QStringLiteral("广东省/深圳市/南山区"));
        // The keyboard is back in the venue name, its text not selected for
        // the next keystroke to wipe.
        QTRY_VERIFY(venueName->hasFocus());
        QVERIFY(!venueName->hasSelectedText());

        login()->detailAddressController.setText(QStringLiteral("科技园 1 号"));
        auto *industry = find<CommonSelectButton>("registerIndustry");
        click("registerIndustry");
        QTRY_VERIFY(industry->popup());
        KitPopupList *industries = industry->popup();
        // Twenty industries: the list stays inside the window and scrolls.
        QCOMPARE(industries->count(), 20);
        QCOMPARE(industries->visibleRows(), 8);
        // The popup's rectangle, mapped to window coordinates, must lie inside the window.
        QVERIFY(m_window->rect().contains(QRect(industries->mapTo(m_window.get(), QPoint(0, 0)), industries->size())));
        shoot("auth_industry_list.png");
        int tennis = -1;
        // Finds the row by its label rather than by a fixed position in the list.
        for (int row = 0; row < industries->count(); ++row) {
            if (industries->label(row) == QStringLiteral("网球"))
                tennis = row;
        }
        QVERIFY(tennis >= 0);
        industries->choose(tennis);
        // Choosing the row sets the controller's venue type to the value compared here.
        QCOMPARE(login()->venueType(), QStringLiteral("2"));
        QTRY_COMPARE(industry->faceText(), QStringLiteral("网球"));
        shoot("auth_register_step1.png");

        click("registerNext");
        QTRY_VERIFY(find<QWidget>("registerStep2"));
        type("registerEmail", kVenueEmail);
        // "139-1234-5678-9" becomes "13912345678": the dashes are dropped and the twelfth digit is
        // not kept.
        type("registerMobile", "139-1234-5678-9");
        QCOMPARE(login()->mobileController.text(), QString::fromLatin1(kVenueMobile));
        // The service's clock moves a minute before the code is asked for, so its one-a-minute
        // limit lets this request through.
        sendCodeAMinuteLater("registerSendButton");
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("验证码已发送至邮箱"));
        QTRY_VERIFY(find<AuthForm::SendCodeButton>("registerSend")->title().endsWith("秒后重新获取"));
        // The code is the one the service mailed; the client never knows it.
        const QString mailed = m_service.service().lastMailedCode(kVenueEmail);
        QCOMPARE(mailed.size(), 6);
        // "abc 123." is kept as "abc123": the space and the dot are not accepted.
        type("registerPassword", "abc 123.");
        QCOMPARE(login()->registerPasswordController.text(), QStringLiteral("abc123"));
        // A wrong code is the service's to refuse, shown as an error; the form stays.
        type("registerEmailCode", mailed == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ");
        const qsizetype toasts = m_feedback.toasts.size();
        click("registerSubmit");
        QTRY_COMPARE(m_feedback.toasts.size(), toasts + 1);
        QCOMPARE(m_feedback.toasts.last().first, Feedback::ToastKind::Error);
        QVERIFY(find<QWidget>("registerStep2"));
        login()->emailCodeController.clear();
        // The trailing " x" is not kept, so the field holds just the mailed code.
        type("registerEmailCode", mailed + " x");
        QCOMPARE(login()->emailCodeController.text(), mailed);
        shoot("auth_register_step2.png");
        click("registerSubmit");
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("注册成功，请登录"));
        QTRY_VERIFY(find<QWidget>("loginCard"));
        // A successful registration empties the form before returning to sign-in.
        QCOMPARE(login()->venueNameController.text(), QString());

        // The new organisation signs in with its mobile number and the filtered password.
        signIn(QString::fromLatin1(kVenueMobile), QStringLiteral("abc123"), false);
        QCOMPARE(StorageKeys::orgName.value(), QStringLiteral("星光网球馆"));
        signOut();
    }

    void resetsAPasswordWithTheCountdown()
    {
        click("loginForgot");
        QTRY_VERIFY(find<QWidget>("resetStep1"));
        QCOMPARE(find<QWidget>("resetCard")->size(), QSize(800, 530));
        QCOMPARE(find<QWidget>("resetEmail")->size(), QSize(340, 50));
        QCOMPARE(find<QWidget>("resetEmailCode")->size(), QSize(190, 50));
        QCOMPARE(find<QWidget>("resetSend")->size(), QSize(130, 50));
        auto *line = find<ResetStepLine>("resetStepLine");
        QCOMPARE(line->circleColor(2), QColor(0xCA, 0xD3, 0xE4));
        shoot("auth_reset_step1.png");

        type("resetEmail", kVenueEmail);
        // The code goes to the address registered earlier, so this test needs the registration
        // test to have run first.
        sendCodeAMinuteLater("resetSendButton");
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("验证码已发送至邮箱"));
        auto *send = find<AuthForm::SendCodeButton>("resetSend");
        // While counting down, the button is disabled and its title shows the seconds remaining.
        QTRY_VERIFY(send->title().endsWith(QStringLiteral("秒后重新获取")) && !send->button()->isEnabled());
        shoot("auth_reset_step1_countdown.png");
        // With the shortened tick, the countdown ends within the QTRY timeout and the button comes
        // back enabled.
        QTRY_COMPARE(send->title(), QStringLiteral("获取验证码"));
        QVERIFY(send->button()->isEnabled());

        type("resetEmailCode", m_service.service().lastMailedCode(kVenueEmail));
        click("resetNext");
        QTRY_VERIFY(find<QWidget>("resetStep2"));
        QCOMPARE(line->circleColor(2), KitTheme::blue);
        type("resetNewPassword", "xyz789");
        type("resetConfirmPassword", "xyz789");
        shoot("auth_reset_step2.png");
        click("resetConfirm");
        QTRY_VERIFY(find<QWidget>("resetStep3"));
        QCOMPARE(m_feedback.last(), QStringLiteral("密码重置成功"));
        QCOMPARE(line->circleColor(3), KitTheme::blue);
        shoot("auth_reset_step3.png");
        click("resetGoLogin");
        QTRY_COMPARE(location(), QStringLiteral("/login"));

        // The new password signs in with the email address as the account.
        signIn(QString::fromLatin1(kVenueEmail), QStringLiteral("xyz789"), false);
        signOut();
    }

    void aCodeProvesOnlyTheAddressItWasMailedTo()
    {
        click("loginForgot");
        QTRY_VERIFY(find<QWidget>("resetStep1"));
        QCOMPARE(reset()->currentStep(), 1);
        type("resetEmail", kVenueEmail);
        sendCodeAMinuteLater("resetSendButton");
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("验证码已发送至邮箱"));
        const QString code = m_service.service().lastMailedCode(kVenueEmail);
        // The address is changed after the code was mailed, so the code no longer matches the
        // address sent.
        reset()->emailController.setText(QStringLiteral("other@venue.cn"));
        type("resetEmailCode", code);
        click("resetNext");
        QCOMPARE(m_feedback.last(), QStringLiteral("验证码不正确"));
        QCOMPARE(reset()->currentStep(), 1);
        click("resetStep1Back");
        QTRY_COMPARE(location(), QStringLiteral("/login"));
        // Leaving the reset page stops its countdown.
        QVERIFY(!reset()->isCountdownRunning());
    }

    // Enter in a field of a step presses the step's primary button, as it
    // presses "立即登录" on the sign-in card.
    void resetsAPasswordFromTheKeyboard()
    {
        click("loginForgot");
        QTRY_VERIFY(find<QWidget>("resetStep1"));
        type("resetEmail", kVenueEmail);
        // Return in the email field presses "next" before any code exists.
        QTest::keyClick(editor("resetEmail"), Qt::Key_Return);
        // Pressed with no code yet: the step's own warning, and it stays.
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("请输入验证码"));
        QCOMPARE(reset()->currentStep(), 1);
        sendCodeAMinuteLater("resetSendButton");
        QTRY_COMPARE(m_feedback.last(), QStringLiteral("验证码已发送至邮箱"));
        type("resetEmailCode", m_service.service().lastMailedCode(kVenueEmail));
        // The keypad's Enter works like Return.
        QTest::keyClick(editor("resetEmailCode"), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(find<QWidget>("resetStep2"));
        type("resetNewPassword", "xyz789");
        type("resetConfirmPassword", "xyz789");
        QTest::keyClick(editor("resetConfirmPassword"), Qt::Key_Return);
        QTRY_VERIFY(find<QWidget>("resetStep3"));
        QCOMPARE(m_feedback.last(), QStringLiteral("密码重置成功"));
        click("resetGoLogin");
        QTRY_COMPARE(location(), QStringLiteral("/login"));
    }
};

QTEST_MAIN(TestAuthFlow)
#include "test_auth_flow.moc"
