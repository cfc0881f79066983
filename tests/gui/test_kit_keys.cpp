#include "app/main_window.h"
#include "core/test_env.h"
#include "widget/check_choice.h"
#include "widget/close_icon.h"
#include "widget/common_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/gesture_tool.h"
#include "widget/square_check_box.h"
#include "widget/toggle_switch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// One control of the kit, made in `parent`; `worked` counts what it did.
QWidget *makeControl(const QString &kind, QWidget *parent, int *worked)
{
    if (kind == QLatin1String("button")) {
        CommonButton::Params params;
        params.width = 80;
        params.height = 30;
        params.onPressed = [worked] { ++*worked; };
        return new CommonButton(std::move(params), parent);
    }
    if (kind == QLatin1String("tap area")) {
        auto *label = new QLabel(QStringLiteral("详情"), parent);
        return GestureTool::wrap(label, [worked] { ++*worked; });
    }
    QAbstractButton *button = nullptr;
    if (kind == QLatin1String("check box"))
        button = new SquareCheckBox(QStringLiteral("全选"), false, parent);
    else if (kind == QLatin1String("switch"))
        button = new ToggleSwitch(false, parent);
    else if (kind == QLatin1String("tick"))
        button = new CheckChoice(QStringLiteral("周一"), false, parent);
    else
        button = new CloseIcon(parent);
    QObject::connect(button, &QAbstractButton::clicked, parent, [worked] { ++*worked; });
    return button;
}

void pressAndRelease(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyPress(target, key, modifiers);
    QTest::keyRelease(target, key, modifiers);
}

// What a key held down sends after its first press: presses marked as
// repeats, to whatever has the focus by then.
void repeat(Qt::Key key, int times)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    for (int i = 0; i < times; ++i) {
        QWidget *to = QApplication::focusWidget();
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(to, &release);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(to, &press);
    }
}

} // namespace

// The keys that work the kit's controls: Space, Enter and Return alone, once
// per press however long the key is held.
class TestKitKeys : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void aModifiedKeyWorksNoControl_data();
    void aModifiedKeyWorksNoControl();
    void aHeldKeyTypesNothingIntoWhatItOpened_data();
    void aHeldKeyTypesNothingIntoWhatItOpened();

private:
    std::unique_ptr<MainWindow> m_window;
};

void TestKitKeys::init()
{
    m_window = std::make_unique<MainWindow>();
    new QVBoxLayout(m_window->screenArea());
    m_window->showReady();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestKitKeys::cleanup()
{
    while (AlertDialogUtil::closeTopmost(m_window.get())) { }
    m_window.reset();
}

void TestKitKeys::aModifiedKeyWorksNoControl_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const QList<std::pair<const char *, std::pair<Qt::Key, Qt::KeyboardModifiers>>> keys {
        {"Ctrl+Space", {Qt::Key_Space, Qt::ControlModifier}},
        {"Alt+Space", {Qt::Key_Space, Qt::AltModifier}},
        {"Meta+Space", {Qt::Key_Space, Qt::MetaModifier}},
        {"Shift+Space", {Qt::Key_Space, Qt::ShiftModifier}},
        {"Ctrl+Return", {Qt::Key_Return, Qt::ControlModifier}},
        {"Alt+Enter", {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier}},
    };
    for (const char *kind : {"button", "tap area", "check box", "switch", "tick", "close icon"}) {
        for (const auto &[name, key] : keys)
            QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind) << int(key.first) << int(key.second);
    }
}

// Ctrl+Space on a drawer's 取消 closed the drawer: a button of Qt presses
// itself on Space whatever modifier is held. The plain key still works it.
void TestKitKeys::aModifiedKeyWorksNoControl()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    int worked = 0;
    QWidget *control = makeControl(kind, m_window->screenArea(), &worked);
    m_window->screenArea()->layout()->addWidget(control);
    control->show();
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    pressAndRelease(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(worked, 0);
    pressAndRelease(control, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(worked, 1);
}

void TestKitKeys::aHeldKeyTypesNothingIntoWhatItOpened_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("Space") << int(Qt::Key_Space);
    QTest::addRow("Return") << int(Qt::Key_Return);
}

// A control that works on the press opens a dialog, whose first field takes
// the focus: the key's repeats, while it is held, neither type into that
// field nor confirm the dialog. Once it is let go, the key is the field's.
void TestKitKeys::aHeldKeyTypesNothingIntoWhatItOpened()
{
    QFETCH(int, key);
    int confirmed = 0;
    int opened = 0;
    QPointer<CommonTextField> field;
    auto *opener = new QLabel(QStringLiteral("充值"));
    GestureTool::wrap(opener, [&] {
        ++opened;
        CommonTextField::Params params;
        params.width = 200;
        params.height = 30;
        field = new CommonTextField(params);
        AlertDialogUtil::showPopView(field, m_window.get(), 200, 400, {}, [&confirmed] { ++confirmed; });
    });
    m_window->screenArea()->layout()->addWidget(opener);
    opener->show();
    opener->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(opener->hasFocus());

    QTest::keyPress(opener, Qt::Key(key));
    QCOMPARE(opened, 1);
    QVERIFY(field);
    QTRY_VERIFY(field->editor()->hasFocus());
    repeat(Qt::Key(key), 8);
    QTest::keyRelease(field->editor(), Qt::Key(key));
    QCOMPARE(opened, 1);
    QCOMPARE(field->text(), QString());
    QCOMPARE(confirmed, 0);
    QVERIFY(AlertDialogUtil::topmost(m_window.get()));

    // Let go and pressed again, the key is the field's (or the dialog's).
    QTest::keyClick(field->editor(), Qt::Key(key));
    if (key == Qt::Key_Space)
        QCOMPARE(field->text(), QStringLiteral(" "));
    else
        QCOMPARE(confirmed, 1);
}

QTEST_MAIN(TestKitKeys)
#include "test_kit_keys.moc"
