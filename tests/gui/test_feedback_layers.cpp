/*
 * Drives the main window's feedback layers through simulated input and timers: self-closing
 * toasts, modal dialogs built by AlertDialogUtil as DialogLayer, and the shared loading overlay.
 * Before each test, init builds a fresh window, waits until it is exposed, and adds a "beneath"
 * push button so a test can see whether a click got through a layer. After each test, cleanup
 * dismisses the overlay and destroys the window. Most clicks go through the window handle, so the
 * window's own hit-testing picks the widget, as it would for the user. Timed behaviour is checked
 * with lower and upper bounds read from QElapsedTimer. The last test saves screenshots of the
 * layers.
 */
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/text_controller.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "widget/common_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/layer_host.h"
#include "widget/loading_utils.h"
#include "widget/toast_utils.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// A Qt Test class. Its private slots run as test functions, with init and cleanup around each one
// and initTestCase once before all of them.
class TestFeedbackLayers : public QObject {
    Q_OBJECT
public:
    // Runs before QTEST_MAIN creates the application object.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void toastShowsAndClosesByItself_data();
    void toastShowsAndClosesByItself();
    void toastSlidesInFromAbove();
    void toastRestsOnceItIsIn();
    void clickOnToastClosesItAndReachesNothing();
    void pressOnToastCoverLeavesTextFieldsAlone();
    void toastOverDialogLeavesItOpen();
    void feedbackToastsAndClosesDialogs();

    void confirmationHasItsSizeAndTitle_data();
    void confirmationHasItsSizeAndTitle();
    void confirmDoesNotCloseTheDialog();
    void outsideClickKeepsTheDialog();
    void dialogKeepsTheKeyboard();
    void clickInADialogKeepsTheCaret();
    void enterPressesTheDialogsPrimaryButton();
    void questionOpensOnItsSafeChoice_data();
    void questionOpensOnItsSafeChoice();
    void popViewTakesItsSize();
    void cancelRunsOnCancelLater_data();
    void cancelRunsOnCancelLater();
    void subWidgetReplacesTheButtons();
    void closedDialogDropsItsContext();

    void overlayShowsOnceAndDismisses();
    void overlayDismissesItselfAfterSixSeconds();
    void selfDismissalIsNotTiedToItsShowing();
    void clicksPassThroughTheOverlay();

    void screenshots();

private:
    QWidget *screenButtonArea();
    // Owns the window under test. It is replaced in init and cleared in cleanup, so no layer
    // outlives its test.
    std::unique_ptr<MainWindow> m_window;
    // The button is a child of the window's screen area and dies with the window, so this pointer
    // goes null instead of dangling.
    QPointer<QPushButton> m_beneath;
};

void TestFeedbackLayers::initTestCase()
{
    // Runs once for the whole class, before any window is built.
    LoadingUtils::configLoading();
}

void TestFeedbackLayers::init()
{
    // The temporary MyProgram is discarded, and the unique_ptr takes ownership of the window that
    // build returns.
    m_window.reset(MyProgram().build());
    m_window->showReady();
    // Hit-testing and synthesized clicks need a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A control on the screen, to see whether a click reaches it.
    m_beneath = new QPushButton(QStringLiteral("beneath"), m_window->screenArea());
    m_beneath->setObjectName(QStringLiteral("beneath"));
    m_beneath->setGeometry(600, 30, 160, 40);
    m_beneath->show();
    // The button is raised above its siblings first, and then the window's LayerHost restacks, so
    // the test's own control does not end up above the feedback layers.
    m_beneath->raise();
    LayerHost::of(m_window.get())->restack();
}

void TestFeedbackLayers::cleanup()
{
    // Loading state is reached through static calls and not through the window, so a showing left
    // by one test would otherwise carry into the next.
    LoadingUtils::dismiss();
    m_window.reset();
}

void TestFeedbackLayers::toastShowsAndClosesByItself_data()
{
    QTest::addColumn<int>("kind");
    // The kind is stored as an int so that the column needs no registered metatype for the enum.
    // The test casts it back.
    QTest::addRow("success") << int(Feedback::ToastKind::Success);
    QTest::addRow("warning") << int(Feedback::ToastKind::Warning);
    QTest::addRow("error") << int(Feedback::ToastKind::Error);
}

void TestFeedbackLayers::toastShowsAndClosesByItself()
{
    QFETCH(int, kind);
    QElapsedTimer clock;
    clock.start();
    ToastUtils::show(Feedback::ToastKind(kind), m_window.get(), QStringLiteral("保存成功"));
    // The toast is counted as soon as show returns, before any animation has run.
    QCOMPARE(ToastUtils::count(m_window.get()), 1);
    auto *message = m_window->findChild<QLabel *>(QStringLiteral("toastMessage"));
    QVERIFY(message);
    QCOMPARE(message->text(), QStringLiteral("保存成功"));
    QCOMPARE(message->font().pixelSize(), 14);
    // The 6000 ms timeout leaves room for the 500 ms slide-in, the 1500 ms rest and the slide-out.
    QTRY_COMPARE_WITH_TIMEOUT(ToastUtils::count(m_window.get()), 0, 6000);
    // Shown 1.5 s, then 0.5 s of sliding out.
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
}

void TestFeedbackLayers::toastSlidesInFromAbove()
{
    ToastUtils::showError(m_window.get(), QStringLiteral("网络错误"));
    auto *card = m_window->findChild<QWidget *>(QStringLiteral("toastCard"));
    QVERIFY(card);
    // A bottom at or above 0 means the card starts wholly outside the top edge.
    QVERIFY(card->geometry().bottom() <= 0);
    // In place at the top, horizontally centred, while it shows.
    QTRY_VERIFY_WITH_TIMEOUT(card->y() >= 10, 3000);
    QVERIFY(card->y() < 40);
    // Allows 1 px for integer halving of odd widths.
    QVERIFY(qAbs(card->geometry().center().x() - m_window->width() / 2) <= 1);
}

// The 1.5 s of rest count from the moment the toast is all in, not from the
// start of its slide-in.
void TestFeedbackLayers::toastRestsOnceItIsIn()
{
    ToastUtils::showSuccess(m_window.get(), QStringLiteral("保存成功"));
    auto *layer = m_window->findChild<QWidget *>(QStringLiteral("toastLayer"));
    QVERIFY(layer);
    auto *card = layer->findChild<QWidget *>(QStringLiteral("toastCard"));
    // Both the animation and the timer are found by object name under the toast layer.
    auto *slideIn = layer->findChild<QPropertyAnimation *>(QStringLiteral("toastSlideIn"));
    auto *rest = layer->findChild<QTimer *>(QStringLiteral("toastRest"));
    QVERIFY(card && slideIn && rest);
    QCOMPARE(slideIn->duration(), 500);
    QCOMPARE(rest->interval(), 1500);
    QVERIFY(rest->isSingleShot());
    // The rest is all of its 1.5 s, not up to 5 % less as a coarse timer's may be.
    QCOMPARE(rest->timerType(), Qt::PreciseTimer);
    // Just after show, the slide-in is running and the rest timer has not yet started.
    QCOMPARE(slideIn->state(), QAbstractAnimation::Running);
    QVERIFY(!rest->isActive());

    struct Arrival {
        bool seen = false;
        bool resting = false;
        int remaining = -1;
        QPoint at;
    };
    Arrival arrival;
    // This object is the context of the connection below, so the connection ends when it goes out
    // of scope, before the locals captured by reference do.
    QObject watch;
    // The slide-in's end value is the resting position that the card should reach.
    const QPoint place = slideIn->endValue().toPoint();
    connect(slideIn, &QAbstractAnimation::finished, &watch, [&] {
        arrival = {true, rest->isActive(), rest->remainingTime(), card->pos()};
    });
    QTRY_VERIFY(arrival.seen);
    QCOMPARE(arrival.at, place);
    QVERIFY(arrival.resting);
    // If the rest had started with the slide-in, only about 1500 − 500 = 1000 ms would remain.
    // More than 1400 ms shows that it started at the finish.
    QVERIFY2(arrival.remaining > 1400, qPrintable(QString::number(arrival.remaining)));
    // Then it slides out and closes.
    QTRY_COMPARE_WITH_TIMEOUT(ToastUtils::count(m_window.get()), 0, 6000);
}

void TestFeedbackLayers::clickOnToastClosesItAndReachesNothing()
{
    QSignalSpy clicked(m_beneath.data(), &QPushButton::clicked);
    ToastUtils::showSuccess(m_window.get(), QStringLiteral("操作成功"));
    auto *layer = m_window->findChild<QWidget *>(QStringLiteral("toastLayer"));
    QVERIFY(layer);
    // The toast layer, and not the button, is hit at the button's centre, so the layer covers it.
    QCOMPARE(m_window->childAt(m_beneath->geometry().center()), layer);
    // Clicks go in through the window, as the user's would.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_beneath->geometry().center());
    // The count is checked at once with no waiting, so a click closes the toast immediately rather
    // than through a slide-out.
    QCOMPARE(ToastUtils::count(m_window.get()), 0);
    QCOMPARE(clicked.count(), 0);
    // Once it is gone, the same click reaches the control.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_beneath->geometry().center());
    QCOMPARE(clicked.count(), 1);
}

// The cover takes the whole press: a text field beneath gets neither the
// focus nor a new caret position, also when the press is what activates the
// window (which otherwise focuses its first control).
void TestFeedbackLayers::pressOnToastCoverLeavesTextFieldsAlone()
{
    auto *box = m_window->findChild<CommonTextField *>(QStringLiteral("loginAccount"));
    QVERIFY(box);
    auto *field = qobject_cast<QLineEdit *>(box->editor());
    // With the caret at 0, any move caused by the press would show.
    field->setText(QStringLiteral("13800000000"));
    field->setCursorPosition(0);
    if (QWidget *focused = m_window->focusWidget())
        focused->clearFocus();
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!m_window->focusWidget());
    ToastUtils::showWarning(m_window.get(), QStringLiteral("请输入密码"));
    const QPoint at = field->mapTo(m_window.get(), field->rect().center());
    // The press is sent while the window is inactive, and the window is activated between press
    // and release, as an activating click would do it.
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::setActiveWindow(m_window.get());
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(ToastUtils::count(m_window.get()), 0);
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->cursorPosition(), 0);
    QVERIFY(!field->hasSelectedText());
}

void TestFeedbackLayers::toastOverDialogLeavesItOpen()
{
    // The lambda is the confirm callback.
    DialogLayer *dialog = AlertDialogUtil::show(QStringLiteral("确定删除吗？"), m_window.get(), [] {});
    ToastUtils::showError(m_window.get(), QStringLiteral("删除失败"));
    auto *toast = m_window->findChild<QWidget *>(QStringLiteral("toastLayer"));
    QVERIFY(toast);
    // The toast lies above the dialog.
    QCOMPARE(m_window->childAt(m_window->rect().center()), toast);
    // The click lands on the toast over the dialog's centre. It closes only the toast.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_window->rect().center());
    QCOMPARE(ToastUtils::count(m_window.get()), 0);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    QCOMPARE(AlertDialogUtil::topmost(m_window.get()), dialog);

    // And a toast that runs its course leaves it open too.
    ToastUtils::showWarning(m_window.get(), QStringLiteral("请稍候"));
    QTRY_COMPARE_WITH_TIMEOUT(ToastUtils::count(m_window.get()), 0, 6000);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    QVERIFY(dialog->isVisible());
}

// A controller closes the dialog its command came from, named by the dialog
// or by anything inside it, and never whichever happens to be on top.
void TestFeedbackLayers::feedbackToastsAndClosesDialogs()
{
    auto *content = new QLabel(QStringLiteral("一"));
    // Arguments are content, parent, height, width, the cancel callback (left empty here) and the
    // confirm callback.
    DialogLayer *first = AlertDialogUtil::showPopView(content, m_window.get(), 300, 500, {}, [] {});
    DialogLayer *second = AlertDialogUtil::show(QStringLiteral("二"), m_window.get(), [] {});
    QSignalSpy firstFinished(first, &DialogLayer::finished);
    QSignalSpy secondFinished(second, &DialogLayer::finished);
    // The label lives inside the first dialog, so that dialog closes even though the second one is
    // on top.
    Feedback::current().closeDialog(content);
    QCOMPARE(firstFinished.count(), 1);
    QCOMPARE(secondFinished.count(), 0);
    QCOMPARE(AlertDialogUtil::topmost(m_window.get()), second);
    // Given no window, the toast still lands on the test window: the count there goes from 0 to 1.
    Feedback::error(QStringLiteral("出错了"));
    QCOMPARE(ToastUtils::count(m_window.get()), 1);
    // Closed already: nothing else closes in its place.
    Feedback::current().closeDialog(first);
    QCOMPARE(secondFinished.count(), 0);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    // Nor for no dialog, or an object in none.
    Feedback::current().closeDialog(nullptr);
    Feedback::current().closeDialog(m_beneath);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    Feedback::current().closeDialog(second);
    QCOMPARE(secondFinished.count(), 1);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
    // Closing dialogs leaves the toast shown earlier in place.
    QCOMPARE(ToastUtils::count(m_window.get()), 1);
}

void TestFeedbackLayers::confirmationHasItsSizeAndTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // An empty title sends the case to the three-argument call, which shows the default title.
    QTest::addRow("default title") << QString() << "提示";
    QTest::addRow("given title") << "删除客户"
                                 << "删除客户";
}

void TestFeedbackLayers::confirmationHasItsSizeAndTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    // Picks the overload without a title or the one with a title, so the default and the given
    // title are both exercised.
    DialogLayer *dialog = title.isEmpty() ? AlertDialogUtil::show(QStringLiteral("确定吗？"), m_window.get(), [] {})
                                          : AlertDialogUtil::show(
                                              QStringLiteral("确定吗？"), m_window.get(), [] {}, title);
    QCOMPARE(dialog->card()->size(), QSize(500, 190));
    // The card is centred on the window.
    QCOMPARE(dialog->card()->geometry().center(), m_window->rect().center());
    auto *titleLabel = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"));
    QCOMPARE(titleLabel->text(), shown);
    QCOMPARE(titleLabel->font().pixelSize(), 18);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("确定吗？"));
    auto *cancel = dialog->findChild<QWidget *>(QStringLiteral("dialogCancel"));
    auto *confirm = dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm"));
    QVERIFY(cancel && confirm);
    QCOMPARE(cancel->size(), QSize(80, 30));
    QCOMPARE(confirm->size(), QSize(80, 30));
    // QRect::right() is left + width − 1. For example, a cancel button at x 300 has right 379, and
    // a confirm button at 390 gives 390 − 379 − 1 = 10 px of gap.
    QCOMPARE(confirm->x() - cancel->geometry().right() - 1, 10);
}

void TestFeedbackLayers::confirmDoesNotCloseTheDialog()
{
    int confirmed = 0;
    DialogLayer *dialog = AlertDialogUtil::show(QStringLiteral("确定锁场吗？"), m_window.get(), [&] { ++confirmed; });
    auto *confirm = dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(confirmed, 1);
    // Confirming runs the callback but leaves the dialog open.
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    // The close icon closes it without confirming.
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogClose")), Qt::LeftButton);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
    QCOMPARE(confirmed, 1);
}

void TestFeedbackLayers::outsideClickKeepsTheDialog()
{
    QSignalSpy clicked(m_beneath.data(), &QPushButton::clicked);
    DialogLayer *dialog = AlertDialogUtil::show(QStringLiteral("确定吗？"), m_window.get(), [] {});
    // The click at the button's position lands on the dialog's barrier. The dialog stays open, and
    // the button gets nothing.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_beneath->geometry().center());
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    QVERIFY(dialog->isVisible());
    QCOMPARE(clicked.count(), 0);
}

// A dialog without a control of its own content opens with the focus on its
// primary button; Tab goes round the dialog's own controls (the close icon
// last) and never to the screen beneath; Esc closes it as the close icon
// does, and the focus goes back to the field that had it, its text not
// selected.
void TestFeedbackLayers::dialogKeepsTheKeyboard()
{
    auto *box = m_window->findChild<CommonTextField *>(QStringLiteral("loginAccount"));
    auto *field = qobject_cast<QLineEdit *>(box->editor());
    field->setText(QStringLiteral("13800000000"));
    m_window->activateWindow();
    // The field holds the focus before the dialog opens, so the test can check that the focus goes
    // back to it on close.
    field->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(field->hasFocus());
    bool cancelled = false;
    DialogLayer *dialog = AlertDialogUtil::showPopView(
        new QLabel(QStringLiteral("表单")), m_window.get(), 300, 500, [&cancelled] { cancelled = true; });
    QTRY_COMPARE(QApplication::focusWidget(), dialog->primaryButton());
    QStringList visited;
    // Starting on the primary button, four Tabs go round the three dialog controls and come back
    // to the first one.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, (QStringList {"dialogClose", "dialogCancel", "dialogConfirm", "dialogClose"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
    // Polled, because onCancel runs after the dialog has already gone.
    QTRY_VERIFY(cancelled);
    QVERIFY(field->hasFocus());
    QVERIFY(!field->hasSelectedText());
}

// A click on a kit button of the dialog (its own "确定" or one of its
// content), on the card or on the barrier leaves the focus and the caret in
// the field being typed in, as it does on the sign-in card.
void TestFeedbackLayers::clickInADialogKeepsTheCaret()
{
    TextController typed;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Parameters use designated initializers, and the field edits through the TextController
    // declared above.
    auto *field = new CommonTextField({.textController = &typed});
    column->addWidget(field);
    int own = 0;
    auto *button = textButton({.text = QStringLiteral("选择"), .onPressed = [&own] { ++own; }});
    column->addWidget(button);
    int confirmed = 0;
    m_window->activateWindow();
    // The focus checks below need an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    DialogLayer *dialog
        = AlertDialogUtil::showPopView(content, m_window.get(), 300, 500, {}, [&confirmed] { ++confirmed; });
    auto *editor = qobject_cast<QLineEdit *>(field->editor());
    QVERIFY(editor);
    // The first control of its content has the keyboard.
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    editor->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("abc"));
    // With "abc" typed and the caret at 1, any click that moved the caret or selected text would
    // show.
    editor->setCursorPosition(1);

    // Maps a widget-local point to window coordinates and clicks through the window handle.
    const auto clickAt = [this](QWidget *widget, QPoint at) {
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(m_window.get(), at));
    };
    auto *confirm = dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm"));
    clickAt(confirm, confirm->rect().center());
    QCOMPARE(confirmed, 1);
    clickAt(button, button->rect().center());
    QCOMPARE(own, 1);
    // A point 5 px in from the card's bottom-left corner, on the card but off its controls.
    clickAt(dialog->card(), QPoint(5, dialog->card()->height() - 5));
    // The point (5, 5) of the dialog layer lies outside the centred card, on the barrier.
    clickAt(dialog, QPoint(5, 5));
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->cursorPosition(), 1);
    QVERIFY(!editor->hasSelectedText());
    // The keyboard still reaches the dialog's buttons and closes it.
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab from the field stays inside the card.
    QVERIFY(dialog->card()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
}

// Enter presses "确定" from the dialog itself and from a one-line field, and
// not from a multi-line field (a new line there) or another button (which it
// works instead); Tab never leaves the dialog; Esc closes it.
void TestFeedbackLayers::enterPressesTheDialogsPrimaryButton()
{
    TextController oneLine;
    TextController manyLines;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *line = new CommonTextField({.textController = &oneLine});
    line->setObjectName(QStringLiteral("oneLine"));
    auto *lines = new CommonTextField({.textController = &manyLines, .multiline = true, .height = 60});
    lines->setObjectName(QStringLiteral("manyLines"));
    auto *plain = new QPushButton(QStringLiteral("plain"));
    plain->setObjectName(QStringLiteral("plainButton"));
    // Without a strong focus policy, the plain button could not take the focus.
    plain->setFocusPolicy(Qt::StrongFocus);
    int plainPressed = 0;
    connect(plain, &QPushButton::clicked, content, [&plainPressed] { ++plainPressed; });
    column->addWidget(line);
    column->addWidget(lines);
    column->addWidget(plain);
    int confirmed = 0;
    int cancelled = 0;
    m_window->activateWindow();
    DialogLayer *dialog = AlertDialogUtil::showPopView(
        content, m_window.get(), 400, 600, [&cancelled] { ++cancelled; }, [&confirmed] { ++confirmed; });
    QTRY_COMPARE(QApplication::focusWidget(), line->editor());
    // With onConfirm given, "确定" is the primary button by default.
    QCOMPARE(dialog->primaryButton(), dialog->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm")));

    // Return sent to the dialog itself presses the primary button.
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(confirmed, 1);
    line->editor()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(line->editor(), QStringLiteral("abc"));
    // The keypad Enter counts like Return. Shift+Return, below, does not confirm.
    QTest::keyClick(line->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(confirmed, 2);
    QTest::keyClick(line->editor(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(confirmed, 2);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lines->editor());
    QTest::keyClicks(lines->editor(), QStringLiteral("a"));
    QTest::keyClick(lines->editor(), Qt::Key_Return);
    QTest::keyClicks(lines->editor(), QStringLiteral("b"));
    // Return inside the multi-line field inserts a newline, giving "a\nb", and confirms nothing.
    QCOMPARE(manyLines.text(), QStringLiteral("a\nb"));
    QCOMPARE(confirmed, 2);

    plain->setFocus(Qt::TabFocusReason);
    // Return on another button is left to that button. The confirm count stays at 2.
    QTest::keyClick(plain, Qt::Key_Return);
    QCOMPARE(confirmed, 2);

    // Round and round, the focus stays in the dialog.
    for (int i = 0; i < 12; ++i) {
        // Index 0, 3, 6 and 9 send Backtab and the rest send Tab: 4 backward and 8 forward moves.
        QTest::keyClick(QApplication::focusWidget(), i % 3 ? Qt::Key_Tab : Qt::Key_Backtab);
        QVERIFY(dialog->card()->isAncestorOf(QApplication::focusWidget()));
    }
    // Enter on "取消" works "取消".
    dialog->findChild<QWidget *>(QStringLiteral("dialogCancel"))->setFocus(Qt::TabFocusReason);
    // The dialog closes at once, and onCancel runs later, hence QTRY below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
    QCOMPARE(confirmed, 2);
    QTRY_COMPARE(cancelled, 1);

    // Esc closes; a caller's own footer names the button Enter presses.
    int footerPressed = 0;
    CommonButton::Params params;
    params.width = 100;
    params.height = 30;
    params.onPressed = [&footerPressed] { ++footerPressed; };
    auto *footer = new QWidget;
    // The button is parented to the footer, which is passed as the seventh argument in place of
    // the dialog's own buttons.
    auto *own = new CommonButton(std::move(params), footer);
    DialogLayer *second
        = AlertDialogUtil::showPopView(new QLabel(QStringLiteral("结账")), m_window.get(), 300, 500, {}, {}, footer);
    // A dialog with a caller's footer has no primary button until one is named.
    QVERIFY(!second->primaryButton());
    second->setPrimaryButton(own);
    // Some control inside the card has the focus, so key presses reach the dialog.
    QTRY_VERIFY(second->card()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(footerPressed, 1);
    QTest::keyClick(second, Qt::Key_Escape);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
}

void TestFeedbackLayers::questionOpensOnItsSafeChoice_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<int>("open");
    // The columns are the question kind, the object name that should hold the focus, how often
    // confirm runs after one Return, and how many dialogs stay open.
    QTest::addRow("plain: on 确定, which Enter presses")
        << int(AlertDialogUtil::Question::Plain) << "dialogConfirm" << 1 << 1;
    QTest::addRow("destructive: on 取消, which Enter presses")
        << int(AlertDialogUtil::Question::Destructive) << "dialogCancel" << 0 << 0;
}

// A question whose "确定" deletes, cancels or returns something opens on
// "取消": an Enter pressed at once keeps what is there.
void TestFeedbackLayers::questionOpensOnItsSafeChoice()
{
    QFETCH(int, question);
    QFETCH(QString, focus);
    QFETCH(int, confirmed);
    QFETCH(int, open);
    m_window->activateWindow();
    int pressed = 0;
    AlertDialogUtil::show(
        QStringLiteral("确定删除平日价吗?"), m_window.get(), [&pressed] { ++pressed; },
        AlertDialogUtil::Question(question));
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // On a Destructive question, the Return lands on "取消": nothing is confirmed, and the dialog
    // closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(pressed, confirmed);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), open);
}

void TestFeedbackLayers::popViewTakesItsSize()
{
    auto *content = new QLabel(QStringLiteral("表单"));
    DialogLayer *dialog = AlertDialogUtil::showPopView(content, m_window.get(), 396, 800);
    // Height comes before width in the arguments: 396 and 800 give an 800 × 396 card.
    QCOMPARE(dialog->card()->size(), QSize(800, 396));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("提示"));
    // The body starts under the 58-px header and the rule, 20 px in.
    QCOMPARE(content->mapTo(dialog->card(), QPoint(0, 0)), QPoint(40, 79));
    // Without onConfirm, "确定" does nothing.
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    // Without onConfirm, "确定" leaves the dialog open.
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 1);
}

void TestFeedbackLayers::cancelRunsOnCancelLater_data()
{
    QTest::addColumn<QString>("closer");
    QTest::addRow("by 取消") << "dialogCancel";
    QTest::addRow("by the close icon") << "dialogClose";
}

void TestFeedbackLayers::cancelRunsOnCancelLater()
{
    QFETCH(QString, closer);
    int cancelled = 0;
    int confirmed = 0;
    bool goneWhenCancelled = false;
    DialogLayer *dialog = AlertDialogUtil::showPopView(
        new QLabel(QStringLiteral("内容")), m_window.get(), 300, 700,
        [&] {
            ++cancelled;
            // Records, at the moment onCancel runs, whether the dialog has already left the count.
            goneWhenCancelled = AlertDialogUtil::count(m_window.get()) == 0;
        },
        [&] { ++confirmed; });
    // Confirming first shows that it does not run onCancel.
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QCOMPARE(confirmed, 1);
    QCOMPARE(cancelled, 0);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->findChild<QWidget *>(closer), Qt::LeftButton);
    QCOMPARE(AlertDialogUtil::count(m_window.get()), 0);
    // The dialog is gone as soon as the click returns, but onCancel has not run yet.
    QCOMPARE(cancelled, 0);
    QTRY_COMPARE_WITH_TIMEOUT(cancelled, 1, 3000);
    // onCancel runs no sooner than about 450 ms after the click.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(goneWhenCancelled);
    QCOMPARE(confirmed, 1);
}

void TestFeedbackLayers::subWidgetReplacesTheButtons()
{
    auto *own = new QPushButton(QStringLiteral("保存"));
    own->setObjectName(QStringLiteral("ownButton"));
    DialogLayer *dialog = AlertDialogUtil::showPopView(
        new QLabel(QStringLiteral("x")), m_window.get(), 300, 600, {}, {}, own, QStringLiteral("编辑"));
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("ownButton")));
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("dialogCancel")));
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm")));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("编辑"));
}

void TestFeedbackLayers::closedDialogDropsItsContext()
{
    auto *content = new QLabel(QStringLiteral("x"));
    // The QPointer goes null once the label is deleted, so the test can see when it has been
    // dropped.
    QPointer<QObject> context = content;
    QPointer<DialogLayer> dialog = AlertDialogUtil::showPopView(content, m_window.get(), 300, 600);
    // closeTopmost returns true when there was a dialog to close.
    QVERIFY(AlertDialogUtil::closeTopmost(m_window.get()));
    // A reply guarded by the dialog or its content finds both gone.
    QTRY_VERIFY(context.isNull());
    QVERIFY(dialog.isNull());
}

void TestFeedbackLayers::overlayShowsOnceAndDismisses()
{
    LoadingUtils::show();
    // A second show while showing still gives one overlay, and a single dismiss hides it.
    LoadingUtils::show();
    QVERIFY(LoadingUtils::isShowing());
    QVERIFY(LoadingHost::current() && LoadingHost::current()->isShowing());
    QWidget *overlay = LoadingUtils::overlayWidget();
    QVERIFY(overlay && overlay->isVisible());
    // The overlay covers the whole window.
    QCOMPARE(overlay->size(), m_window->size());
    LoadingUtils::dismiss();
    QVERIFY(!LoadingUtils::isShowing());
    QVERIFY(!overlay->isVisible());
    // Dismissing when nothing shows leaves the state unchanged.
    LoadingUtils::dismiss();
    QVERIFY(!LoadingUtils::isShowing());
}

void TestFeedbackLayers::overlayDismissesItselfAfterSixSeconds()
{
    // Waits until self-dismissal timers left by earlier tests have run out, so none of them ends
    // this showing early.
    QTRY_COMPARE_WITH_TIMEOUT(LoadingUtils::pendingSelfDismissals(), 0, 10000);
    QElapsedTimer clock;
    clock.start();
    LoadingUtils::show();
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingUtils::isShowing(), 10000);
    // The 100 ms under 6000 allows for timer slack.
    QVERIFY2(clock.elapsed() >= 5900, qPrintable(QString::number(clock.elapsed())));
}

void TestFeedbackLayers::selfDismissalIsNotTiedToItsShowing()
{
    // Earlier showings' waits would end this one early.
    QTRY_COMPARE_WITH_TIMEOUT(LoadingUtils::pendingSelfDismissals(), 0, 10000);
    QElapsedTimer clock;
    clock.start();
    LoadingUtils::show();
    // Lets the first showing run about 2 s before it is replaced.
    QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 2000, 5000);
    LoadingUtils::dismiss();
    LoadingUtils::show();
    // The first showing's wait ends at 6 s and takes down the second showing.
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingUtils::isShowing(), 10000);
    // Its own wait would end near 2000 + 6000 = 8000 ms. Ending before 7500 ms shows that the
    // first showing's wait, at about 6000 ms, took it down.
    QVERIFY2(clock.elapsed() < 7500, qPrintable(QString::number(clock.elapsed())));
}

void TestFeedbackLayers::clicksPassThroughTheOverlay()
{
    QSignalSpy clicked(m_beneath.data(), &QPushButton::clicked);
    LoadingUtils::show();
    QWidget *overlay = LoadingUtils::overlayWidget();
    QVERIFY(overlay);
    // With this attribute set, hit-testing skips the overlay, so the button beneath is found and
    // clicked.
    QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(m_window->childAt(m_beneath->geometry().center()), m_beneath.data());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_beneath->geometry().center());
    QCOMPARE(clicked.count(), 1);
    // A tap does not dismiss it either.
    QVERIFY(LoadingUtils::isShowing());
}

void TestFeedbackLayers::screenshots()
{
    ToastUtils::showSuccess(m_window.get(), QStringLiteral("登录成功"));
    auto *card = m_window->findChild<QWidget *>(QStringLiteral("toastCard"));
    // Waits for the card to be in place before the window is grabbed.
    QTRY_VERIFY_WITH_TIMEOUT(card->y() >= 15, 3000);
    QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("toast_success.png"))));
    QTRY_COMPARE_WITH_TIMEOUT(ToastUtils::count(m_window.get()), 0, 6000);

    AlertDialogUtil::show(QStringLiteral("锁定后该场地不可进行开场或预订操作，确定锁场吗？"), m_window.get(), [] {});
    ToastUtils::showError(m_window.get(), QStringLiteral("锁场失败"));
    card = m_window->findChild<QWidget *>(QStringLiteral("toastCard"));
    QTRY_VERIFY_WITH_TIMEOUT(card->y() >= 15, 3000);
    QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("dialog_with_toast.png"))));
    QTRY_COMPARE_WITH_TIMEOUT(ToastUtils::count(m_window.get()), 0, 6000);
    QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("dialog_confirm.png"))));
    // Closes the confirmation so that later shots do not show it.
    AlertDialogUtil::closeTopmost(m_window.get());

    ToastUtils::showWarning(m_window.get(), QStringLiteral("请输入手机号"));
    card = m_window->findChild<QWidget *>(QStringLiteral("toastCard"));
    QTRY_VERIFY_WITH_TIMEOUT(card->y() >= 15, 3000);
    QVERIFY(card->grab().save(screenshotPath(QStringLiteral("toast_warning_card.png"))));

    LoadingUtils::show();
    // Polled in case the overlay becomes visible only after show returns.
    QTRY_VERIFY(LoadingUtils::overlayWidget() && LoadingUtils::overlayWidget()->isVisible());
    QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("loading_overlay.png"))));
}

QTEST_MAIN(TestFeedbackLayers)
#include "test_feedback_layers.moc"
