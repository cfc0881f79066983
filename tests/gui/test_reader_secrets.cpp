/*
 * Checks what a screen reader hears from the program's password fields and login captcha, against
 * a scripted HTTP server and a predictable random source set up once in initTestCase. reach drives
 * the router and the screen controllers until the wanted field is visible. Each password row then
 * sets the starting text through the field's controller and performs one edit by keys, clipboard,
 * context menu, input method, drop or program call. After the edit the row compares the
 * controller's real text, the editor's masked text and the reader events recorded after a mark.
 * The captcha rows check that its accessible description spells the current code and that a
 * DescriptionChanged event spells each newly drawn one. One window serves all rows, and each row
 * clears its input at the end.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/random_source.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/reader_events.h"
#include "gui/window_driver.h"
#include "pages/secondary/login/captcha_logic.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/password/reset_password_controller.h"
#include "router/router.h"
#include "session/controller_registry.h"
#include "widget/common_text_field.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The bullet character U+2022, which the editor shows and the reader must hear in place of every
// real character.
constexpr QChar kMask(0x2022);

// How a row changes the text of a password field.
enum class Edit {
    Typed,
    PastedByCtrlV,
    PastedByShiftInsert,
    PastedByMenu,
    PastedByMiddleButton,
    Backspaces,
    DeleteAtStart,
    CtrlBackspace,
    SelectionDeleted,
    AllSelectedAndTyped,
    UndoAndRedoByKeys,
    UndoByMenu,
    SetByProgram,
    ClearedByProgram,
    CommittedByInputMethod,
    Dropped,
};

// Counts code points, not UTF-16 units. For "a😀b", size() is 4 but this gives 3, matching the
// three masks that row expects.
qsizetype characters(const QString &text)
{
    return text.toUcs4().size();
}

QString masks(const QString &text)
{
    // One mask per code point, so a character outside the BMP shows as a single bullet.
    return QString(characters(text), kMask);
}

// Types `text` one character at a time, as a keyboard does: a character
// outside the BMP comes as one key with both its halves.
void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by another unit is sent together with it as one key. A lone
        // high surrogate at the end is sent alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, length);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, key, Qt::NoModifier);
        // Skips the low half just sent, so the loop's ++i lands on the next character.
        i += length - 1;
    }
}

// The entry of the line edit's context menu whose text starts with `label`
// (Qt's own, untranslated here), or none.
QAction *menuEntry(QMenu *menu, const QString &label)
{
    // Returns the first match in menu order. Matching by prefix lets text after the label, such as
    // a shortcut, still match.
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(label))
            return action;
    }
    return nullptr;
}

// Opens the editor's context menu from the keyboard and gives it to `use`.
bool withContextMenu(QWidget *editor, const std::function<void(QMenu *)> &use)
{
    QContextMenuEvent open(
        QContextMenuEvent::Keyboard, editor->rect().center(), editor->mapToGlobal(editor->rect().center()));
    // sendEvent delivers synchronously, but the menu may only appear later, hence the wait below.
    QApplication::sendEvent(editor, &open);
    // Returns false if no popup menu appears within kWaitBoundMs, and `use` is then never called.
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, kWaitBoundMs))
        return false;
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    use(menu);
    // The menu is closed, and its disappearance awaited, so the next key or event of the row does
    // not go to a leftover popup.
    menu->close();
    return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kWaitBoundMs);
}

// A description that spells a code, as "验证码 a B 3 4": the letters after
// the label, each alone.
QStringList spelling(const QString &description)
{
    QStringList parts = description.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The first word must be the label exactly, otherwise the description spells nothing. "验证码 a B
    // 3 4" gives ["a", "B", "3", "4"].
    if (parts.isEmpty() || parts.takeFirst() != QStringLiteral("验证码"))
        return {};
    return parts;
}

bool spells(const QString &description, const QString &code)
{
    const QStringList letters = spelling(description);
    // True only for a non-empty code with one part per code unit, each part a single unit, joined
    // without regard to case. "验证码 a B 3 4" spells "Ab34", but "验证码 aB 3 4" does not, since it has
    // three parts for four letters.
    return !code.isEmpty() && letters.size() == code.size()
        && std::all_of(letters.cbegin(), letters.cend(), [](const QString &letter) { return letter.size() == 1; })
        && letters.join(QString()).compare(code, Qt::CaseInsensitive) == 0;
}

} // namespace

class TestReaderSecrets : public QObject {
    Q_OBJECT
public:
    // Called by QTEST_MAIN before the application object is created, so the isolated environment
    // is in place before anything reads it.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void passwordEditsTellOnlyMasks_data();
    void passwordEditsTellOnlyMasks();
    void captchaSpellsItsCodeAndEachNewOne_data();
    void captchaSpellsItsCodeAndEachNewOne();

private:
    // Shows the screen of the password field called `field`, with the field.
    bool reach(const QString &field);
    TextController *controllerOf(const QString &field) const;

    // Answers every request the program makes. Its scripts are set once in initTestCase.
    ScriptedHttpServer m_server;
    std::unique_ptr<MainWindow> m_window;
    // Looks the window up on each call, so the driver sees the window built later in initTestCase
    // and nothing after it is reset.
    WindowDriver m_ui {[this] { return m_window.get(); }};
};

void TestReaderSecrets::initTestCase()
{
    // The bridge starts first so that every event the window sends afterwards is recorded.
    QVERIFY2(ReaderEvents::start(), "no accessibility bridge: run under reader_session.sh");
    QVERIFY(TestEnv::loadSecrets());
    QVERIFY(m_server.listen());
    // The default script answers any path with HTTP 200 but a refusal body.
    m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":500,"info":"拒绝"})"));
    m_server.setScript(
        "/account/send_captcha_email", ScriptedHttpServer::answer(200, R"({"code":200,"info":"已发送"})"));
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
    // Every code drawn differs from the one before it.
    RandomSource::setForTesting([turn = quint32(0)](quint32 bound) mutable { return (turn++ * 7) % bound; });
    m_window.reset(MyProgram().build());
    m_window->showReady();
    m_window->activateWindow();
    // Key events in the rows reach only a focused widget in the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Rows may only start once the router shows a screen.
    QTRY_VERIFY(Router::instance().currentScreen());
}

void TestReaderSecrets::cleanupTestCase()
{
    // The window is destroyed while the bridge is still running, then the test generator is
    // cleared and the bridge stopped.
    m_window.reset();
    RandomSource::setForTesting({});
    ReaderEvents::stop();
}

TextController *TestReaderSecrets::controllerOf(const QString &field) const
{
    auto *box = m_ui.find<CommonTextField>(field);
    // Null when no text field has that name.
    return box ? box->textController() : nullptr;
}

// Steps already done are skipped on later calls: the reset step is checked, as is the registration
// step. Returns false if a controller is missing, the industry list is empty, the code request
// never starts the countdown, or the field never becomes visible.
bool TestReaderSecrets::reach(const QString &field)
{
    if (field == QLatin1String("resetNewPassword") || field == QLatin1String("resetConfirmPassword")) {
        Router::instance().go(QStringLiteral("/resetPwd"));
        auto *reset = ControllerRegistry::find<ResetPasswordController>();
        if (!reset)
            return false;
        // Step 2 needs a sent code. The countdown starting shows the scripted e-mail request was
        // answered.
        if (reset->currentStep() != 2) {
            reset->emailController.setText(QStringLiteral("admin@korvel.example"));
            reset->sendCaptchaEmail();
            if (!QTest::qWaitFor([reset] { return reset->isCountdownRunning(); }, kWaitBoundMs))
                return false;
            reset->emailCodeController.setText(QStringLiteral("ABC123"));
            reset->goToStep2();
        }
    } else {
        Router::instance().go(QStringLiteral("/login"));
        auto *login = ControllerRegistry::find<LoginController>();
        if (!login)
            return false;
        if (field == QLatin1String("registerPassword")) {
            if (!login->isRegister())
                login->openRegister();
            if (!login->isStep2()) {
                login->venueNameController.setText(QStringLiteral("星河体育中心"));
                login->applyRegion({QStringLiteral("广东省"), QStringLiteral("深圳市"), QStringLiteral("南山区")});
                login->detailAddressController.setText(QStringLiteral("科技园路 1 号"));
                // An industry must be chosen before registration moves on, so an empty list fails
                // the navigation.
                if (login->industryList().isEmpty())
                    return false;
                login->selectIndustry(login->industryList().constFirst());
                login->registerNextStep();
            }
        } else if (login->isRegister()) {
            // The sign-in password lives outside the register form, so leave it while keeping what
            // was entered.
            login->leaveRegisterKeepingInput();
        }
    }
    // Done only once the field's editor is visible and settle() reports the UI quiet.
    return QTest::qWaitFor(
               [this, field] { return m_ui.editor(field) && m_ui.editor(field)->isVisible(); }, kWaitBoundMs)
        && settle();
}

void TestReaderSecrets::passwordEditsTellOnlyMasks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    // Holds an Edit value cast to int.
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");
    // How many masks the text events carry in all: one for each character
    // typed, pasted, set, removed or replaced.
    QTest::addColumn<int>("heard");

    // No '6' and no space: the registration and reset hints hold both.
    const QString secret = QStringLiteral("secret12");
    const char *fields[] = {"loginPassword", "registerPassword", "resetNewPassword", "resetConfirmPassword"};
    // Every row is repeated for each of the four password fields.
    for (const char *field : fields) {
        const auto row = [field](const char *what) -> QTestData & { return QTest::addRow("%s: %s", field, what); };
        row("typed") << field << QString() << int(Edit::Typed) << secret << secret << 8;
        // Caret at the end of "ab", four characters pasted: "abXy9z", four masks heard.
        row("pasted by Ctrl+V") << field << "ab" << int(Edit::PastedByCtrlV) << "Xy9z"
                                << "abXy9z" << 4;
        row("pasted by Shift+Insert") << field << "ab" << int(Edit::PastedByShiftInsert) << "Xy9z"
                                      << "abXy9z" << 4;
        row("pasted by the context menu") << field << "ab" << int(Edit::PastedByMenu) << "Xy9z"
                                          << "abXy9z" << 4;
        row("pasted by the middle button") << field << "ab" << int(Edit::PastedByMiddleButton) << "Xy9z"
                                           << "abXy9z" << 4;
        row("two Backspaces") << field << secret << int(Edit::Backspaces) << QString() << "secret" << 2;
        row("Delete at the start") << field << secret << int(Edit::DeleteAtStart) << QString() << "ecret12" << 1;
        // The masks are one word: Ctrl+Backspace takes all before the caret.
        row("Ctrl+Backspace at the end") << field << secret << int(Edit::CtrlBackspace) << QString() << QString() << 8;
        // setSelection(1, 3) takes "ecr" from "secret12", leaving "set12", three removed.
        row("a selection deleted") << field << secret << int(Edit::SelectionDeleted) << QString() << "set12" << 3;
        // Eight characters replaced and two typed: 8 + 2 = 10 masks.
        row("all selected and typed over") << field << secret << int(Edit::AllSelectedAndTyped) << "Zq"
                                           << "Zq" << 10;
        // Eight replaced and one typed makes nine. Undo and redo must neither restore the secret
        // nor add to what is heard.
        row("undo and redo by keys bring nothing back") << field << secret << int(Edit::UndoAndRedoByKeys) << "Z"
                                                        << "Z" << 9;
        row("undo by the context menu brings nothing back") << field << secret << int(Edit::UndoByMenu) << "Z"
                                                            << "Z" << 9;
        row("set by the program") << field << QString() << int(Edit::SetByProgram) << secret << secret << 8;
        row("cleared by the program") << field << secret << int(Edit::ClearedByProgram) << QString() << QString() << 8;
        // Only the committed "Xy" counts; the preedit adds nothing.
        row("committed by an input method") << field << "ab" << int(Edit::CommittedByInputMethod) << "Xy"
                                            << "abXy" << 2;
        // The drop must leave "ab" and send no text.
        row("a drop refused") << field << "ab" << int(Edit::Dropped) << "Xy"
                              << "ab" << 0;
    }
    // The sign-in password takes any character; the others letters and digits only.
    const QString outside = QStringLiteral("a\U0001F600b");
    QTest::addRow("loginPassword: typed outside the BMP")
        << "loginPassword" << QString() << int(Edit::Typed) << outside << outside << 3;
    // Two Backspaces remove "b" and then the whole emoji, leaving "a".
    QTest::addRow("loginPassword: Backspaces outside the BMP")
        << "loginPassword" << outside << int(Edit::Backspaces) << QString() << "a" << 2;
}

// Whatever is done to a password field, a reader is told masks alone, one
// for each character, and the field's text holds what was really typed.
void TestReaderSecrets::passwordEditsTellOnlyMasks()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, edit);
    QFETCH(QString, input);
    QFETCH(QString, kept);
    QFETCH(int, heard);

    QVERIFY(reach(field));
    TextController *text = controllerOf(field);
    auto *editor = qobject_cast<QLineEdit *>(m_ui.editor(field));
    QVERIFY(text && editor);
    // Set through the controller, before the mark, so the starting text is not counted as heard.
    text->setText(before);
    editor->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    QClipboard *clipboard = QApplication::clipboard();
    // Set on every row; only the paste rows read it.
    clipboard->setText(input);
    // Middle-button paste reads the selection clipboard, which only some platforms have.
    if (edit == int(Edit::PastedByMiddleButton)) {
        if (!clipboard->supportsSelection())
            QSKIP("no selection to paste on this platform");
        clipboard->setText(input, QClipboard::Selection);
    }

    // Only events after this index belong to the edit.
    const qsizetype mark = ReaderEvents::events().size();
    switch (Edit(edit)) {
    case Edit::Typed:
        typeText(editor, input);
        break;
    case Edit::PastedByCtrlV:
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        break;
    case Edit::PastedByShiftInsert:
        QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Edit::PastedByMenu:
        QVERIFY(withContextMenu(editor, [](QMenu *menu) {
            QAction *paste = menuEntry(menu, QStringLiteral("&Paste"));
            QVERIFY(paste && paste->isEnabled());
            paste->trigger();
        }));
        break;
    case Edit::PastedByMiddleButton:
        QTest::mouseClick(editor, Qt::MiddleButton, {}, editor->rect().center());
        break;
    case Edit::Backspaces:
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Backspace);
        break;
    case Edit::DeleteAtStart:
        // Home moves the caret to the start, so Delete removes the first character.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        break;
    case Edit::CtrlBackspace:
        QTest::keyClick(editor, Qt::Key_Backspace, Qt::ControlModifier);
        break;
    case Edit::SelectionDeleted:
        editor->setSelection(1, 3);
        QTest::keyClick(editor, Qt::Key_Delete);
        break;
    case Edit::AllSelectedAndTyped:
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, input);
        break;
    case Edit::UndoAndRedoByKeys:
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, input);
        // Undo, redo, then undo again.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        break;
    case Edit::UndoByMenu:
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, input);
        QVERIFY(withContextMenu(editor, [](QMenu *menu) {
            // Undo is triggered only when the menu offers it enabled. Either way the row expects
            // "Z" to remain.
            if (QAction *undo = menuEntry(menu, QStringLiteral("&Undo")); undo && undo->isEnabled())
                undo->trigger();
        }));
        break;
    case Edit::SetByProgram:
        text->setText(input);
        break;
    case Edit::ClearedByProgram:
        text->clear();
        break;
    case Edit::CommittedByInputMethod: {
        // A one-character preedit first, then the full commit, so a composing state precedes the
        // real change.
        QInputMethodEvent composing(input.left(1), {});
        QApplication::sendEvent(editor, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(input);
        QApplication::sendEvent(editor, &committed);
        break;
    }
    case Edit::Dropped: {
        QMimeData dragged;
        dragged.setText(input);
        const QPoint at = editor->rect().center();
        // Enter, then drop, with the same data. The row expects the field to refuse it.
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &drop);
        break;
    }
    }

    // The controller holds the real text.
    QCOMPARE(text->text(), kept);
    // The editor holds one mask per code point of it.
    QCOMPARE(editor->text(), masks(kept));

    const QList<ReaderEvents::Event> sent = ReaderEvents::since(mark);
    const QString listing = ReaderEvents::listing(sent);
    QString secret;
    // Collects the distinct letters and digits of everything entered. For "ab" and "Xy9z" that is
    // "abXy9z". Masks and punctuation never count as secret.
    for (const QChar c : QString(before + input)) {
        if (c.isLetterOrNumber() && !secret.contains(c))
            secret.append(c);
    }
    const auto carriesSecret = [&secret](const QString &told) {
        return std::any_of(told.cbegin(), told.cend(), [&secret](QChar c) { return secret.contains(c); });
    };
    for (const ReaderEvents::Event &event : sent) {
        // Applies to events from every object. Empty text passes, since zero masks equal zero
        // length.
        QVERIFY2(event.text.count(kMask) == event.text.size(), qPrintable(listing));
        if (event.object != editor)
            continue;
        // Name, description and value are checked only for the editor's own events.
        QVERIFY2(!carriesSecret(event.name) && !carriesSecret(event.description) && !carriesSecret(event.value),
            qPrintable(listing));
        // Each editor event except its destruction must carry the password state.
        QVERIFY2(event.type == QAccessible::ObjectDestroyed || event.state.passwordEdit, qPrintable(listing));
    }
    // All text the events report, joined, must be exactly `heard` masks.
    QCOMPARE(ReaderEvents::typedText(sent), QString(heard, kMask));

    // What a reader reads of the field when it goes looking.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(editor);
    QVERIFY(face && face->textInterface());
    QCOMPARE(face->role(), QAccessible::EditableText);
    QVERIFY(face->state().passwordEdit);
    QVERIFY(!carriesSecret(face->text(QAccessible::Value)));
    QVERIFY(!carriesSecret(face->textInterface()->text(0, face->textInterface()->characterCount())));
    // Leaves the field empty after the row.
    text->clear();
}

void TestReaderSecrets::captchaSpellsItsCodeAndEachNewOne_data()
{
    // Selects how a new captcha code is drawn in each row.
    QTest::addColumn<QString>("how");
    QTest::addRow("clicked") << "click";
    QTest::addRow("Space with the focus") << "space";
    QTest::addRow("pressed by a reader") << "press";
    QTest::addRow("a wrong code sent") << "wrong";
}

// The captcha is a picture: a reader is told its code a character at a time,
// and told again whenever a new code is drawn.
void TestReaderSecrets::captchaSpellsItsCodeAndEachNewOne()
{
    QFETCH(QString, how);
    QVERIFY(reach(QStringLiteral("loginPassword")));
    auto *login = ControllerRegistry::find<LoginController>();
    QWidget *captcha = m_ui.find(QStringLiteral("loginCaptcha"));
    QVERIFY(login && captcha);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(captcha);
    QVERIFY(face);
    const QString before = login->captchaController.code();
    // The starting code must already be spelled before anything is done.
    QVERIFY2(spells(face->text(QAccessible::Description), before),
        qPrintable(face->text(QAccessible::Description) + QStringLiteral(" for ") + before));

    const qsizetype mark = ReaderEvents::events().size();
    if (how == QLatin1String("click")) {
        QTest::mouseClick(captcha, Qt::LeftButton);
    } else if (how == QLatin1String("space")) {
        captcha->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(captcha->hasFocus());
        QTest::keyClick(captcha, Qt::Key_Space);
    } else if (how == QLatin1String("press")) {
        QVERIFY(face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        login->accountController.setText(QStringLiteral("13800138000"));
        login->passwordController.setText(QStringLiteral("secret12"));
        // '0' is never drawn.
        login->codeController.setText(QStringLiteral("0000"));
        login->loginBtnDidClick();
    }
    // Polls until a new code replaces the one read before.
    QTRY_VERIFY(login->captchaController.code() != before);
    const QString after = login->captchaController.code();
    QVERIFY(spells(face->text(QAccessible::Description), after));
    // Re-read on every poll, since the change event may arrive after the code itself changes.
    const auto told = [&] {
        return ReaderEvents::matching(ReaderEvents::since(mark), [&](const ReaderEvents::Event &event) {
            return event.type == QAccessible::DescriptionChanged && event.object == captcha
                && spells(event.description, after);
        });
    };
    // On failure, prints every event recorded after the mark.
    QTRY_VERIFY2(!told().isEmpty(), qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
    // Clears the sign-in input so the next row starts from an empty form.
    login->clearInput();
}

// Creates the application, calling initMain first, and runs every private slot in order.
QTEST_MAIN(TestReaderSecrets)
#include "test_reader_secrets.moc"
