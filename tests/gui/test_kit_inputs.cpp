/*
 * Drives the kit's input controls with real key and mouse events in one 1366 x 768 window, then
 * checks what reaches the text controllers, the editors, the counters and the callbacks. Each test
 * builds its controls as children of m_window. After each test, cleanup deletes every direct
 * child, so no control, focus or popup carries over into the next test. field and openTimePicker
 * parent, show and return a control, and the _data slots fill rows that the matching test fetches.
 * typeText sends keys outside Latin-1 one character at a time. masksOf gives the text an obscured
 * editor is expected to show.
 */
#include "common/text_controller.h"
#include "core/test_env.h"
#include "theme/kit_theme.h"
#include "theme/theme_data.h"
#include "tools/check_validity.h"
#include "widget/avatar_picker.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/condition_search_bar.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_flyout.h"
#include "widget/kit_focus.h"
#include "widget/time_picker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(QList<InputFormatter>)

namespace {

// Names the formatter lists a test row can ask for; rows hold it as an int, and filtersOf turns it
// back into the list.
enum class FilterSet { None, EngAndNum, Money };

QList<InputFormatter> filtersOf(FilterSet set)
{
    // None gives an empty list, so no formatter runs; EngAndNum keeps only what engAndNumReg
    // allows; Money uses the money formatter.
    switch (set) {
    case FilterSet::None:
        return {};
    case FilterSet::EngAndNum:
        return {allowOnlyInputFormatter(engAndNumReg)};
    case FilterSet::Money:
        return {moneyInputFormatter()};
    }
    // Reached only by an int that matches no enumerator; it then behaves like None.
    return {};
}

// Types `text` one character at a time, a character outside the BMP as one
// key with both its halves; QTest::keyClicks takes Latin-1 only.
void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate that has a following unit is sent together with it, so U+1F600 (two
        // UTF-16 units) arrives as one key event; a lone high surrogate in the last position goes
        // alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, length);
        // The key code is Key_unknown and only the event text carries the character, so a press
        // and release are sent for each character.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, key, Qt::NoModifier);
        // Skips the low surrogate that was already sent with its high half.
        i += length - 1;
    }
}

// What an obscured field's editor holds of `text`: a mask for each character.
QString masksOf(const QString &text)
{
    // toUcs4 counts code points, so two U+1F600 (four UTF-16 units) give two U+2022 bullets, not
    // four.
    return QString(text.toUcs4().size(), QChar(0x2022));
}

} // namespace

class TestKitInputs : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it creates the application, so the environment is isolated
    // first.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // One window serves every test; its direct children are removed between tests by cleanup.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        m_window->show();
        // Focus and key events only behave as they do for a user once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // QTest calls cleanup after each test function and after each data row; deleting the direct
    // children also deletes everything under them, including time picker anchors and buttons left
    // by earlier tests.
    void cleanup() { qDeleteAll(m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)); }

    void limitThenFiltersOnTyping_data();
    void limitThenFiltersOnTyping();
    void limitThenFiltersOnPaste_data();
    void limitThenFiltersOnPaste();
    void obscuredFieldKeepsTheTextItIsGiven_data();
    void obscuredFieldKeepsTheTextItIsGiven();
    void programTextIsNeverCut();
    void moneyCaret_data();
    void moneyCaret();
    void counterFollowsEveryChange();
    void enterSubmitsOnlyOneLineFields();
    void buttonWithoutActionIsInert();
    void disabledButtonShowsNoHover();
    void buttonWorksFromTheKeyboard_data();
    void buttonWorksFromTheKeyboard();
    void focusRingOnlyForTheKeyboard();
    void avatarTileRingOnlyForTheKeyboard();
    void selectFaceShowsValueOrPlaceholder_data();
    void selectFaceShowsValueOrPlaceholder();
    void selectReportsTheSameEntryAgain();
    void emptyDropDownOpensNothing();
    void actionSelectRunsItsTap_data();
    void actionSelectRunsItsTap();
    void searchBarHandsOverTheText();
    void conditionChangeEmptiesTextWithoutSearching();
    void conditionSurvivesRefreshOfTheList();
    void formRowsAlignLabelsAndShowReadOnlyValues();
    void timePickerOffersTheGivenMinutes_data();
    void timePickerOffersTheGivenMinutes();
    void timePickerConfirmWritesTheTimeCancelNothing();
    void timePickerWorksFromTheKeyboard();

private:
    // A picker under a 240 px control at (100, 100); what it writes goes to
    // `picked`.
    TimePickerCard *openTimePicker(TimePickerCard::Params params, QStringList *picked)
    {
        // The anchor's 240 px width and bottom edge at y 130 are what
        // timePickerOffersTheGivenMinutes checks the card against.
        auto *anchor = new QWidget(m_window.get());
        anchor->setGeometry(100, 100, 240, 30);
        anchor->show();
        // Overwrites any onPicked the caller set, so every picked time lands in `picked`, which
        // must outlive the card.
        params.onPicked = [picked](const QString &time) { picked->append(time); };
        return showTimePicker(anchor, std::move(params));
    }

    CommonTextField *field(CommonTextField::Params params)
    {
        // Parented to the window so cleanup deletes it, and shown so its editor can take focus and
        // key events.
        auto *f = new CommonTextField(std::move(params), m_window.get());
        f->show();
        return f;
    }

    std::unique_ptr<QWidget> m_window;
};

void TestKitInputs::limitThenFiltersOnTyping_data()
{
    // A maxLength of 0 means no limit, because the test sets params.maxLength only for positive
    // values.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("filters");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("obscured");

    // Limit 5: a to e are kept, and f and g are refused.
    QTest::addRow("limit refuses typing past it") << 5 << int(FilterSet::None) << "abcdefg"
                                                  << "abcde" << false;
    // The allow filter drops '-', ' ' and '_', leaving "abc9".
    QTest::addRow("allow filter drops refused characters") << 0 << int(FilterSet::EngAndNum) << "a-b c_9"
                                                           << "abc9" << false;
    // The three dashes are dropped without using up room, so a, b, c, d, e fill the limit of 5 and
    // f is refused.
    QTest::addRow("dropped characters do not count against the limit") << 5 << int(FilterSet::EngAndNum) << "ab-c-d-ef"
                                                                       << "abcde" << false;
    // "12.34" already has two decimals, so the 5 is refused.
    QTest::addRow("money keeps two decimals") << 8 << int(FilterSet::Money) << "12.345"
                                              << "12.34" << false;
    // The second point is refused, then 3 becomes the second decimal: "1.23".
    QTest::addRow("money refuses a second point") << 8 << int(FilterSet::Money) << "1.2.3"
                                                  << "1.23" << false;
    // A point typed into an empty money field becomes "0.", so typing ".5" gives "0.5".
    QTest::addRow("money puts zero before a lone point") << 8 << int(FilterSet::Money) << ".5"
                                                         << "0.5" << false;
    QTest::addRow("money refuses letters") << 8 << int(FilterSet::Money) << "1a2"
                                           << "12" << false;
    // Each Chinese character counts as one, so the fourth one is refused at limit 3.
    QTest::addRow("limit counts Chinese characters one each") << 3 << int(FilterSet::None) << "会员姓名"
                                                              << "会员姓" << false;
    // Obscured, the same rules work on the real text, which the editor shows
    // as a mask a character.
    QTest::addRow("obscured: limit refuses typing past it") << 5 << int(FilterSet::None) << "abcdefg"
                                                            << "abcde" << true;
    QTest::addRow("obscured: allow filter drops refused characters") << 0 << int(FilterSet::EngAndNum) << "a-b c_9"
                                                                     << "abc9" << true;
    // The row expects two faces at limit 2, so the limit counts each code point as one, not its
    // two UTF-16 units, and never keeps half of one.
    QTest::addRow("obscured: limit keeps characters outside the BMP whole")
        << 2 << int(FilterSet::None) << QStringLiteral("\U0001F600\U0001F600\U0001F600")
        << QStringLiteral("\U0001F600\U0001F600") << true;
}

void TestKitInputs::limitThenFiltersOnTyping()
{
    QFETCH(int, maxLength);
    QFETCH(int, filters);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, obscured);

    TextController text;
    CommonTextField::Params params;
    params.textController = &text;
    params.width = 200;
    params.height = 30;
    params.inputFormatters = filtersOf(FilterSet(filters));
    params.obscureText = obscured;
    // Leaves maxLength at its default when the row gives 0.
    if (maxLength > 0)
        params.maxLength = maxLength;
    CommonTextField *f = field(std::move(params));
    // A one-line field's editor is a QLineEdit; the QVERIFY fails if it is something else.
    auto *editor = qobject_cast<QLineEdit *>(f->editor());
    QVERIFY(editor);
    typeText(editor, typed);
    // The controller holds the real text even when the field is obscured.
    QCOMPARE(text.text(), kept);
    // When obscured, the editor shows one bullet per kept character instead of the text.
    QCOMPARE(editor->text(), obscured ? masksOf(kept) : kept);
}

void TestKitInputs::limitThenFiltersOnPaste_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("filters");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("obscured");

    // If the filter ran first, "ab-cdefgh" would keep "abcde".
    QTest::addRow("limit cuts the paste before the filter sees it")
        << QString() << 5 << int(FilterSet::EngAndNum) << "ab-cdefgh"
        << "abcd" << false;
    // 300 pasted characters become the first 256.
    QTest::addRow("paste of 300 is cut to 256")
        << QString() << 256 << int(FilterSet::None) << QString(300, u'x') << QString(256, u'x') << false;
    // "abc" leaves 2 of the 5 characters free, so only "12" of the paste goes in.
    QTest::addRow("paste fills only the room left") << "abc" << 5 << int(FilterSet::None) << "12345"
                                                    << "abc12" << false;
    QTest::addRow("money paste keeps two decimals") << QString() << 8 << int(FilterSet::Money) << "12.345"
                                                    << "12.34" << false;
    // A comma makes the whole paste invalid for money, so "7" stays as it was instead of becoming
    // "715".
    QTest::addRow("money paste with a comma is refused") << "7" << 8 << int(FilterSet::Money) << "1,5"
                                                         << "7" << false;
    // '张', '-' and ' ' are dropped from the paste, and "A1b" is kept.
    QTest::addRow("allow filter drops what it refuses of a paste")
        << QString() << 0 << int(FilterSet::EngAndNum) << "张A-1 b"
        << "A1b" << false;
    QTest::addRow("obscured: limit cuts the paste before the filter sees it")
        << QString() << 5 << int(FilterSet::EngAndNum) << "ab-cdefgh"
        << "abcd" << true;
    QTest::addRow("obscured: paste fills only the room left") << "abc" << 5 << int(FilterSet::None) << "12345"
                                                              << "abc12" << true;
}

void TestKitInputs::limitThenFiltersOnPaste()
{
    QFETCH(QString, before);
    QFETCH(int, maxLength);
    QFETCH(int, filters);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(bool, obscured);

    // The controller starts with the row's text, which the field shows on creation.
    TextController text(before);
    CommonTextField::Params params;
    params.textController = &text;
    params.width = 200;
    params.height = 30;
    params.inputFormatters = filtersOf(FilterSet(filters));
    params.obscureText = obscured;
    if (maxLength > 0)
        params.maxLength = maxLength;
    CommonTextField *f = field(std::move(params));
    auto *editor = qobject_cast<QLineEdit *>(f->editor());
    editor->setFocus();
    // end(false) puts the caret after the existing text without selecting it, so the paste appends
    // rather than replaces.
    editor->end(false);
    // Goes through the application clipboard, which Ctrl+V in a QLineEdit reads.
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text.text(), kept);
    QCOMPARE(editor->text(), obscured ? masksOf(kept) : kept);
}

void TestKitInputs::moneyCaret_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");

    // A whole number is taken as typed, caret and all; once there is a point
    // the formatter's value puts the caret at the end.
    QTest::addRow("digit inside a whole number stays where typed") << "123" << 1 << "1923" << 2;
    // "1.2" with the caret at 1 gives "19.2", and the caret jumps to the end, position 4.
    QTest::addRow("digit inside a decimal moves the caret to the end") << "1.2" << 1 << "19.2" << 4;
    // The letter is refused and neither the text nor the caret changes.
    QTest::addRow("refused letter keeps the caret") << "123" << 1 << "123" << 1;
}

void TestKitInputs::moneyCaret()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);

    TextController text;
    CommonTextField::Params params;
    params.textController = &text;
    params.width = 200;
    params.height = 30;
    params.inputFormatters = filtersOf(FilterSet::Money);
    CommonTextField *f = field(std::move(params));
    auto *editor = qobject_cast<QLineEdit *>(f->editor());
    QVERIFY(editor);
    // The value is set through the controller before the caret is placed, so the typed key lands
    // at the row's position.
    text.setText(before);
    editor->setFocus();
    editor->setCursorPosition(caret);
    // Types a refused letter when the row expects no change, and a digit otherwise.
    QTest::keyClicks(editor, after == before ? QStringLiteral("x") : QStringLiteral("9"));
    QCOMPARE(editor->text(), after);
    QCOMPARE(editor->cursorPosition(), caretAfter);
}

void TestKitInputs::obscuredFieldKeepsTheTextItIsGiven_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // As the employee form holds the password value the service listed.
    const QString listed = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");
    QTest::addRow("untouched") << false << 0 << QString() << listed;
    // The field is already full, so the extra character is refused.
    QTest::addRow("typing past the limit is refused") << false << 0 << "x" << listed;
    // One backspace frees one place, and typing the same last character back restores the value
    // exactly.
    QTest::addRow("the last character deleted and typed back") << false << 1 << listed.right(1) << listed;
    QTest::addRow("two deleted") << false << 2 << QString() << listed.chopped(2);
    // Ctrl+A selects everything, so the typed text replaces the whole value; the dash is dropped
    // by the allow filter.
    QTest::addRow("typed over, refused characters dropped") << true << 0 << "abc-123"
                                                            << "abc123";
}

void TestKitInputs::obscuredFieldKeepsTheTextItIsGiven()
{
    QFETCH(bool, selectAll);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    TextController text;
    CommonTextField::Params params;
    params.textController = &text;
    params.width = 200;
    params.height = 30;
    params.obscureText = true;
    // Only ASCII letters and digits pass, which is why "abc-123" keeps "abc123".
    params.inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[A-Za-z0-9]")))};
    params.maxLength = 32;
    CommonTextField *f = field(std::move(params));
    auto *editor = qobject_cast<QLineEdit *>(f->editor());
    QVERIFY(editor);
    // Set by the program after the field is created, the way a loaded form fills it.
    text.setText(QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99"));
    // The editor shows one mask per character of the value it was given, not of anything typed.
    QCOMPARE(editor->text(), masksOf(text.text()));
    editor->setFocus();
    if (selectAll)
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    typeText(editor, typed);
    QCOMPARE(text.text(), kept);
    // The field's own text() is the real value, the same as the controller's, not the masks.
    QCOMPARE(f->text(), kept);
    QCOMPARE(editor->text(), masksOf(kept));
}

void TestKitInputs::programTextIsNeverCut()
{
    TextController text;
    CommonTextField::Params params;
    params.textController = &text;
    params.width = 300;
    params.height = 100;
    params.multiline = true;
    params.showCounter = true;
    params.maxLength = 10;
    CommonTextField *f = field(std::move(params));
    auto *editor = qobject_cast<QPlainTextEdit *>(f->editor());
    QVERIFY(editor);

    // 17 characters, well over the limit of 10; set by the program, they are kept whole.
    const QString loaded = QStringLiteral("备注来自服务端，超过了十个字的长度");
    text.setText(loaded);
    QCOMPARE(editor->toPlainText(), loaded);
    // The counter shows "17/10", so it reports the true length even past the limit.
    QCOMPARE(f->counterText(), QStringLiteral("%1/10").arg(loaded.size()));

    // Typing does not make it longer, deleting still works.
    editor->moveCursor(QTextCursor::End);
    // Over the limit, typing adds nothing.
    QTest::keyClicks(editor, QStringLiteral("x"));
    QCOMPARE(text.text(), loaded);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Backspace removes the last character, leaving 16.
    QCOMPARE(text.text(), loaded.chopped(1));
}

void TestKitInputs::counterFollowsEveryChange()
{
    TextController text;
    CommonTextField::Params params;
    params.textController = &text;
    params.width = 300;
    params.height = 120;
    params.multiline = true;
    params.showCounter = true;
    params.maxLength = 500;
    CommonTextField *f = field(std::move(params));
    auto *counter = f->findChild<QLabel *>(QStringLiteral("textFieldCounter"));
    QVERIFY(counter);
    QCOMPARE(counter->text(), QStringLiteral("0/500"));
    // The counter takes its own line under the box, so the box is that line's height shorter than
    // the 120 given.
    QCOMPARE(f->box()->height(), 120 - CommonTextField::kCounterLineHeight);

    // typeText is needed here because keyClicks cannot send Chinese characters.
    typeText(f->editor(), QStringLiteral("场地"));
    QCOMPARE(counter->text(), QStringLiteral("2/500"));
    // Clearing through the controller updates the counter too, so the counter follows the
    // controller and not only the keys.
    text.clear();
    QCOMPARE(counter->text(), QStringLiteral("0/500"));

    CommonTextField::Params suffix;
    suffix.width = 200;
    suffix.height = 30;
    suffix.showSuffixCounter = true;
    suffix.maxLength = 12;
    // No text controller is given, yet textController() returns one holding the typed text, so the
    // field makes its own.
    CommonTextField *inside = field(std::move(suffix));
    QTest::keyClicks(inside->editor(), QStringLiteral("abc"));
    QCOMPARE(inside->findChild<QLabel *>(QStringLiteral("textFieldSuffixCounter"))->text(), QStringLiteral("3/12"));
    QCOMPARE(inside->textController()->text(), QStringLiteral("abc"));
}

void TestKitInputs::enterSubmitsOnlyOneLineFields()
{
    int submitted = 0;
    CommonTextField::Params line;
    line.width = 200;
    line.height = 30;
    line.onSubmit = [&] { ++submitted; };
    CommonTextField *one = field(std::move(line));
    // Return in a one-line field calls onSubmit once.
    QTest::keyClick(one->editor(), Qt::Key_Return);
    QCOMPARE(submitted, 1);

    // Obscured, Enter still submits and types nothing.
    CommonTextField::Params secret;
    secret.width = 200;
    secret.height = 30;
    secret.obscureText = true;
    secret.onSubmit = [&] { ++submitted; };
    CommonTextField *hidden = field(std::move(secret));
    QTest::keyClicks(hidden->editor(), QStringLiteral("pw"));
    QTest::keyClick(hidden->editor(), Qt::Key_Return);
    QCOMPARE(submitted, 2);
    // The text is still "pw": Return submitted and inserted nothing.
    QCOMPARE(hidden->text(), QStringLiteral("pw"));

    CommonTextField::Params multi = {};
    multi.width = 200;
    multi.height = 80;
    multi.multiline = true;
    multi.onSubmit = [&] { ++submitted; };
    CommonTextField *many = field(std::move(multi));
    QTest::keyClicks(many->editor(), QStringLiteral("a"));
    // In a multi-line field Return inserts a line break and does not submit, so the count stays at
    // 2 and the text is "a\nb".
    QTest::keyClick(many->editor(), Qt::Key_Return);
    QTest::keyClicks(many->editor(), QStringLiteral("b"));
    QCOMPARE(submitted, 2);
    QCOMPARE(many->text(), QStringLiteral("a\nb"));
}

void TestKitInputs::buttonWithoutActionIsInert()
{
    int pressed = 0;
    CommonButton::Params with;
    with.width = 80;
    with.height = 30;
    with.onPressed = [&] { ++pressed; };
    with.child = new QLabel(QStringLiteral("确定"));
    auto *active = new CommonButton(std::move(with), m_window.get());
    CommonButton::Params without;
    without.width = 80;
    without.height = 30;
    without.child = new QLabel(QStringLiteral("确定"));
    auto *inert = new CommonButton(std::move(without), m_window.get());
    active->show();
    inert->show();
    QCOMPARE(active->size(), QSize(80, 30));
    // Having no onPressed is what makes a button inert.
    QVERIFY(inert->isInert());
    QVERIFY(!active->isInert());
    // A click on the inert button runs nothing; only the active one raises the count.
    QTest::mouseClick(inert, Qt::LeftButton);
    QCOMPARE(pressed, 0);
    QTest::mouseClick(active, Qt::LeftButton);
    QCOMPARE(pressed, 1);
    // The active button's top-left corner radius is 4.0 by default.
    QCOMPARE(active->corners().topLeft, 4.0);
}

// A send button counting down is disabled: the pointer over it lights
// nothing up.
void TestKitInputs::disabledButtonShowsNoHover()
{
    CommonButton::Params params;
    params.width = 80;
    params.height = 30;
    params.onPressed = [] {};
    params.backgroundColor = QColor(Qt::white);
    auto *button = new CommonButton(std::move(params), m_window.get());
    button->show();
    // Marks the button as under the pointer without moving the real cursor, so the hover look is
    // painted on the next grab.
    button->setAttribute(Qt::WA_UnderMouse, true);
    // Samples the pixel at (10, 15), inside the 80 x 30 button.
    const auto fill = [button] { return QColor(button->grab().toImage().pixel(10, 15)); };
    // While enabled and hovered, the fill is a tint other than the white background.
    QVERIFY(fill() != QColor(Qt::white));
    button->setEnabled(false);
    QCOMPARE(fill(), QColor(Qt::white));
    // The disabled button also drops any pointing-hand cursor and shows the arrow.
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
}

void TestKitInputs::buttonWorksFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("space") << int(Qt::Key_Space);
    QTest::addRow("enter") << int(Qt::Key_Return);
}

// Tab reaches a button that has something to do and the key presses it; an
// inert or disabled one is passed over.
// The ring shows where the keyboard put the focus (Tab, Shift+Tab), and not
// where a click made it land: the control that had it hidden by the click
// passes the focus on "by Tab", which is no reason for a ring.
void TestKitInputs::focusRingOnlyForTheKeyboard()
{
    // Buttons go left to right at x 10, 100 and 190, which is also their Tab order, since they are
    // created in that order.
    const auto make = [this](int x, std::function<void()> action = {}) {
        CommonButton::Params params;
        params.width = 80;
        params.height = 30;
        params.onPressed = std::move(action);
        auto *button = new CommonButton(std::move(params), m_window.get());
        button->move(x, 10);
        button->show();
        return button;
    };
    // The ring is a child widget found by its object name.
    const auto ringOf = [](QWidget *control) { return control->findChild<QWidget *>(QStringLiteral("kitFocusRing")); };
    // Buttons without an action are not reached at all.
    CommonButton *first = make(10, [] {});
    CommonButton *second = make(100, [] {});
    // The hider's action checks the QPointer, so it never touches second once second has been
    // deleted.
    QPointer<CommonButton> hidden = second;
    CommonButton *hider = make(190, [hidden] {
        if (hidden)
            hidden->hide();
    });
    // Focus changes only happen as they would for a user once the window is active; QTRY waits for
    // that.
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    // Focus set with OtherFocusReason does not count as keyboard focus, so first gets no ring; the
    // Tab then moves to second with one.
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    QVERIFY(ringOf(second)->isVisible());
    QVERIFY(KitFocus::showsRing(second));
    QVERIFY(!ringOf(first)->isVisible());

    // A click that hides the focused control: the focus moves on, no ring.
    QTest::mouseClick(hider, Qt::LeftButton);
    QVERIFY(second->isHidden());
    QWidget *now = QApplication::focusWidget();
    QVERIFY(now && now != second);
    QVERIFY(!KitFocus::showsRing(now));
    // No ring anywhere in the window is left visible after the click.
    for (QWidget *ring : m_window->findChildren<QWidget *>(QStringLiteral("kitFocusRing")))
        QVERIFY(!ring->isVisible());

    // The keyboard again: the ring is back where Tab puts the focus.
    QTest::keyClick(now, Qt::Key_Backtab);
    QWidget *back = QApplication::focusWidget();
    QVERIFY(back && back->findChild<QWidget *>(QStringLiteral("kitFocusRing")));
    QVERIFY(back->findChild<QWidget *>(QStringLiteral("kitFocusRing"))->isVisible());
    QVERIFY(KitFocus::showsRing(back));
}

// The avatar tiles paint their own ring: a click marks a tile without one,
// Tab shows it.
void TestKitInputs::avatarTileRingOnlyForTheKeyboard()
{
    // Default params; the test uses only tiles 1 and 2.
    auto *picker = new AvatarPicker({}, m_window.get());
    picker->move(10, 10);
    picker->show();
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    // The ring is 2 px of the kit's blue along the tile's edge; the avatars
    // themselves are not that blue there.
    const auto ringed = [](QAbstractButton *tile) {
        const QImage image = tile->grab().toImage();
        // Samples 1 px in from the left edge at half the height, where only the ring is painted
        // that blue.
        return image.pixelColor(1, image.height() / 2) == KitTheme::blue;
    };
    // A mouse click gives tile 1 the focus but no ring.
    QTest::mouseClick(picker->tile(1), Qt::LeftButton);
    QVERIFY(picker->tile(1)->hasFocus());
    QVERIFY(!ringed(picker->tile(1)));
    // Tab moves the focus to tile 2, which paints the ring, and tile 1 loses it.
    QTest::keyClick(picker->tile(1), Qt::Key_Tab);
    QVERIFY(picker->tile(2)->hasFocus());
    QVERIFY(ringed(picker->tile(2)));
    QVERIFY(!ringed(picker->tile(1)));
}

void TestKitInputs::buttonWorksFromTheKeyboard()
{
    QFETCH(int, key);
    int pressed = 0;
    // Buttons made active count presses in `pressed`; the inert one has no action at all.
    const auto make = [this, &pressed](bool active) {
        CommonButton::Params params;
        params.width = 80;
        params.height = 30;
        if (active)
            params.onPressed = [&pressed] { ++pressed; };
        auto *button = new CommonButton(std::move(params), m_window.get());
        button->show();
        return button;
    };
    auto *first = make(true);
    auto *inert = make(false);
    auto *disabled = make(true);
    // It keeps its action but, once disabled, can neither take the focus nor run it.
    disabled->setEnabled(false);
    auto *last = make(true);
    m_window->activateWindow();
    // TabFocusReason makes this count as keyboard focus, the same as reaching it by Tab.
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(first->hasFocus());
    // One Tab skips both the inert and the disabled button and lands on the last.
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(!inert->hasFocus() && !disabled->hasFocus());
    QVERIFY(last->hasFocus());
    // Space or Return, depending on the row, presses the focused button once.
    QTest::keyClick(last, Qt::Key(key));
    QCOMPARE(pressed, 1);
    // A click leaves the keyboard focus where it was.
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(pressed, 2);
    QVERIFY(last->hasFocus());
}

void TestKitInputs::selectFaceShowsValueOrPlaceholder_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("colour");
    // An empty value shows the placeholder in grey.
    QTest::addRow("empty shows the placeholder in grey") << ""
                                                         << "请选择" << QColor(0x99, 0x99, 0x99);
    // The go-to-setup value is shown as it is, in link blue.
    QTest::addRow("go-to-setup in link blue")
        << CommonSelectButton::kGoToSetUp << CommonSelectButton::kGoToSetUp << QColor(0x02, 0x7F, 0xFD);
    // Any other value is shown as it is, in the ink colour.
    QTest::addRow("any other value in ink") << "微信"
                                            << "微信" << QColor(0x33, 0x33, 0x33);
}

void TestKitInputs::selectFaceShowsValueOrPlaceholder()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QColor, colour);
    CommonSelectButton::Params params;
    params.width = 200;
    params.value = value;
    params.placeholder = QStringLiteral("请选择");
    auto *select = new CommonSelectButton(std::move(params), m_window.get());
    select->show();
    auto *text = select->findChild<QLabel *>(QStringLiteral("selectFaceText"));
    QCOMPARE(text->text(), shown);
    // The face label's WindowText palette colour carries the colour for each state.
    QCOMPARE(text->palette().color(QPalette::WindowText), colour);
    // Only a width is given; the height comes out as 30.
    QCOMPARE(select->size(), QSize(200, 30));
}

void TestKitInputs::selectReportsTheSameEntryAgain()
{
    QString stored = QStringLiteral("现金");
    QStringList log;
    int taps = 0;
    CommonSelectButton::Params params;
    params.width = 200;
    params.value = stored;
    params.placeholder = QStringLiteral("请选择");
    // Each item writes the chosen value into `stored`, then runs a second callback that logs
    // `stored`; the log shows the write coming first.
    params.items = QList<SelectItem> {
        buttonItem(
            [&](const QString &v) {
                stored = v;
                log << "write " + v;
            },
            QStringLiteral("现金"), [&] { log << "select " + stored; }),
        buttonItem(
            [&](const QString &v) {
                stored = v;
                log << "write " + v;
            },
            QStringLiteral("微信"), [&] { log << "select " + stored; }),
    };
    params.onTap = [&] { ++taps; };
    auto *select = new CommonSelectButton(std::move(params), m_window.get());
    select->show();

    // Opening the popup runs onTap once.
    QTest::mouseClick(select->face(), Qt::LeftButton);
    QTRY_VERIFY(select->popup() && select->popup()->isVisible());
    QCOMPARE(taps, 1);
    KitPopupList *list = select->popup();
    QCOMPARE(list->count(), 2);
    // Entry 0 is checked because it matches the current value.
    QVERIFY(list->isChecked(0));
    // The chosen entry again still runs its action.
    list->choose(0);
    QCOMPARE(log, QStringList({"write 现金", "select 现金"}));
    // The popup closes after a choice, and popup() then returns null.
    QTRY_VERIFY(!select->popup());

    // From the keyboard: the list takes the focus, Down and Enter choose.
    QTest::mouseClick(select->face(), Qt::LeftButton);
    QTRY_VERIFY(select->popup() && select->popup()->isVisible());
    // The list takes the focus when the popup opens, so keys go to it without a click.
    QTRY_VERIFY(select->popup()->list()->hasFocus());
    // Down moves from the checked entry 0 to entry 1, and Return chooses it; mid(2) skips the two
    // log lines from the first choice.
    QTest::keyClick(select->popup()->list(), Qt::Key_Down);
    QTest::keyClick(select->popup()->list(), Qt::Key_Return);
    QCOMPARE(log.mid(2), QStringList({"write 微信", "select 微信"}));
    QCOMPARE(stored, QStringLiteral("微信"));
}

void TestKitInputs::emptyDropDownOpensNothing()
{
    int taps = 0;
    CommonSelectButton::Params params;
    params.width = 120;
    params.placeholder = QStringLiteral("请选择");
    params.items = QList<SelectItem> {};
    params.onTap = [&] { ++taps; };
    auto *select = new CommonSelectButton(std::move(params), m_window.get());
    select->show();
    QTest::mouseClick(select->face(), Qt::LeftButton);
    // With no items a click opens no popup and does not run onTap either, unlike the click on a
    // filled list that ran it.
    QVERIFY(!select->popup());
    QCOMPARE(taps, 0);
}

void TestKitInputs::actionSelectRunsItsTap_data()
{
    QTest::addColumn<bool>("withTap");
    QTest::addRow("with an action, a click runs it") << true;
    QTest::addRow("without an action, the face is inert") << false;
}

void TestKitInputs::actionSelectRunsItsTap()
{
    QFETCH(bool, withTap);
    int taps = 0;
    CommonSelectButton::Params params;
    params.width = 120;
    params.placeholder = QStringLiteral("选择生日");
    if (withTap)
        params.onTap = [&] { ++taps; };
    auto *select = new CommonSelectButton(std::move(params), m_window.get());
    select->show();
    // Without items, the face is inert exactly when there is no onTap.
    QCOMPARE(select->face()->isInert(), !withTap);
    QTest::mouseClick(select->face(), Qt::LeftButton);
    QCOMPARE(taps, withTap ? 1 : 0);
    // With no items there is never a popup, whether or not onTap ran.
    QVERIFY(!select->popup());
    // The cursor is the pointing hand in both rows, including the inert one.
    QCOMPARE(select->cursor().shape(), Qt::PointingHandCursor);
}

void TestKitInputs::searchBarHandsOverTheText()
{
    TextController text;
    QStringList searched;
    auto *bar = new CommonSearchBar(
        {QStringLiteral("会员姓名、手机号"), [&](const QString &t) { searched << t; }, &text}, m_window.get());
    bar->show();
    // The search bar sizes its field and button itself, at 170 x 30 and 60 x 30.
    QCOMPARE(bar->field()->size(), QSize(170, 30));
    QCOMPARE(bar->searchButton()->size(), QSize(60, 30));

    // A search with an empty field still calls onSearch, with "".
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    typeText(bar->field()->editor(), QStringLiteral("王"));
    // Return in the field searches, as the button does, so "王" is recorded twice.
    QTest::keyClick(bar->field()->editor(), Qt::Key_Return);
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    QCOMPARE(searched, QStringList({"", "王", "王"}));
}

void TestKitInputs::conditionChangeEmptiesTextWithoutSearching()
{
    TextController text(QStringLiteral("138"));
    QStringList searched;
    auto *bar = new ConditionSearchBar(
        {.onSearch = [&](const QString &c) { searched << c; }, .textController = &text}, m_window.get());
    bar->show();
    // A new bar starts at the first condition, and the field's placeholder shows the same
    // condition.
    QCOMPARE(bar->condition(), QStringLiteral("姓名"));
    QCOMPARE(bar->conditionSelect()->faceText(), QStringLiteral("姓名"));
    QCOMPARE(bar->field()->params().placeholder, QStringLiteral("姓名"));

    QTest::mouseClick(bar->conditionSelect()->face(), Qt::LeftButton);
    QTRY_VERIFY(bar->conditionSelect()->popup());
    KitPopupList *conditions = bar->conditionSelect()->popup();
    // Three conditions; entry 1 is the phone one.
    QCOMPARE(conditions->count(), 3);
    QCOMPARE(conditions->label(1), QStringLiteral("手机号"));
    conditions->choose(1);
    // Changing the condition empties the owner's controller, which held "138", and calls no
    // search.
    QCOMPARE(text.text(), QString());
    QCOMPARE(bar->condition(), QStringLiteral("手机号"));
    QCOMPARE(bar->conditionSelect()->faceText(), QStringLiteral("手机号"));
    QCOMPARE(bar->field()->params().placeholder, QStringLiteral("手机号"));
    QVERIFY(searched.isEmpty());

    // The chosen condition again still empties the text.
    text.setText(QStringLiteral("13800"));
    QTest::mouseClick(bar->conditionSelect()->face(), Qt::LeftButton);
    QTRY_VERIFY(bar->conditionSelect()->popup());
    // Choosing the condition that is already chosen still empties the text.
    bar->conditionSelect()->popup()->choose(1);
    QCOMPARE(text.text(), QString());
    QVERIFY(searched.isEmpty());

    QTest::keyClicks(bar->field()->editor(), QStringLiteral("139"));
    QTest::keyClick(bar->field()->editor(), Qt::Key_Return);
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    // onSearch receives the chosen condition, not the typed text, which stays in the controller as
    // "139".
    QCOMPARE(searched, QStringList({"手机号", "手机号"}));
    QCOMPARE(text.text(), QStringLiteral("139"));
}

void TestKitInputs::conditionSurvivesRefreshOfTheList()
{
    // The page refreshes its list around the bar; the bar itself stays, and
    // with it the chosen condition and the text in the owner's controller.
    TextController text;
    auto *bar = new ConditionSearchBar(
        {.onSearch = [](const QString &) {}, .textController = &text, .width = 150}, m_window.get());
    bar->show();
    QCOMPARE(bar->field()->width(), 150);
    QTest::mouseClick(bar->conditionSelect()->face(), Qt::LeftButton);
    QTRY_VERIFY(bar->conditionSelect()->popup());
    bar->conditionSelect()->popup()->choose(2);
    text.setText(QStringLiteral("K001"));
    // Only repaints the bar; its chosen condition and the controller's text stay as they were.
    bar->update();
    QCOMPARE(bar->condition(), QStringLiteral("卡号"));
    QCOMPARE(bar->field()->text(), QStringLiteral("K001"));

    // A bar made anew starts at the first condition.
    auto *fresh = new ConditionSearchBar({.onSearch = [](const QString &) {}, .textController = &text}, m_window.get());
    QCOMPARE(fresh->condition(), QStringLiteral("姓名"));
    QCOMPARE(fresh->field()->text(), QStringLiteral("K001"));
}

void TestKitInputs::formRowsAlignLabelsAndShowReadOnlyValues()
{
    auto *required
        = new FormInput({.label = QStringLiteral("手机号"), .labelWidth = 68, .required = true}, m_window.get());
    auto *optional = new FormInput({.label = QStringLiteral("备注"), .labelWidth = 68}, m_window.get());
    auto *readOnly = new FormInput(
        {.label = QStringLiteral("会员"), .labelWidth = 68, .placeholder = QStringLiteral("张三"), .enabled = false},
        m_window.get());
    auto *select = new FormSelect({.label = QStringLiteral("支付方式"),
                                      .labelWidth = 68,
                                      .value = QString(),
                                      .unit = QStringLiteral("场"),
                                      .showHelp = true},
        m_window.get());
    for (QWidget *w : {static_cast<QWidget *>(required), static_cast<QWidget *>(optional),
             static_cast<QWidget *>(readOnly), static_cast<QWidget *>(select)})
        w->show();
    // Moved down so the two rows do not overlap; only their x positions are compared.
    optional->move(0, 60);

    QCOMPARE(required->labelColumn()->width(), 68);
    // No width was given, so the field is 200 x 30.
    QCOMPARE(required->field()->size(), QSize(200, 30));
    // The row's height is the field plus the kit's bottom space.
    QCOMPARE(required->height(), 30 + FormRow::kBottomSpace);
    // Both stars take their place; only the required one is red.
    auto starColour
        = [](FormRow *row) { return static_cast<QLabel *>(row->star())->palette().color(QPalette::WindowText); };
    QCOMPARE(starColour(required), QColor(0xFF, 0x00, 0x00));
    // The optional row's star is fully transparent but still takes its width, so the fields of
    // both rows start at the same x.
    QCOMPARE(starColour(optional).alpha(), 0);
    QCOMPARE(
        required->field()->mapTo(m_window.get(), QPoint()).x(), optional->field()->mapTo(m_window.get(), QPoint()).x());
    QCOMPARE(required->star()->mapTo(required, QPoint()).x() + required->star()->width(),
        optional->star()->mapTo(optional, QPoint()).x() + optional->star()->width());

    // enabled false disables the editor; the placeholder shows as a read-only value while the text
    // stays empty.
    QVERIFY(!readOnly->field()->editor()->isEnabled());
    QCOMPARE(readOnly->field()->params().placeholder, QStringLiteral("张三"));
    QCOMPARE(readOnly->field()->text(), QString());

    // No placeholder was given, yet the face shows "请选择", so FormSelect falls back to that text
    // for an empty value.
    QCOMPARE(select->select()->faceText(), QStringLiteral("请选择"));
    QVERIFY(select->helpIcon());
    QVERIFY(select->findChild<QLabel *>(QStringLiteral("formUnit")));
}

void TestKitInputs::timePickerOffersTheGivenMinutes_data()
{
    QTest::addColumn<QList<int>>("minutes");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QStringList>("minuteLabels");
    QTest::addColumn<QString>("opensAt");
    // Offering 0 and 30 and opening at hour 0, minute 0 gives "00:00".
    QTest::addRow("half hours, at midnight") << QList<int> {0, 30} << 0 << 0 << QStringList {"00", "30"} << "00:00";
    QTest::addRow("quarters, at a given time")
        << QList<int> {0, 15, 30, 45} << 9 << 45 << QStringList {"00", "15", "30", "45"} << "09:45";
    // A minute that is not offered opens on the first one.
    QTest::addRow("minute not offered") << QList<int> {0, 30} << 23 << 10 << QStringList {"00", "30"} << "23:00";
}

void TestKitInputs::timePickerOffersTheGivenMinutes()
{
    QStringList picked;
    QFETCH(QList<int>, minutes);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QStringList, minuteLabels);
    QFETCH(QString, opensAt);
    // The braces fill the offered minutes, then the hour, then the minute the card opens at.
    TimePickerCard *card = openTimePicker({minutes, hour, minute}, &picked);
    // The hour list always has 24 rows, labelled with two digits from "00" to "23".
    QCOMPARE(card->hours()->count(), 24);
    QCOMPARE(card->hours()->item(0)->text(), QStringLiteral("00"));
    QCOMPARE(card->hours()->item(23)->text(), QStringLiteral("23"));
    QStringList labels;
    for (int row = 0; row < card->minutes()->count(); ++row)
        labels.append(card->minutes()->item(row)->text());
    QCOMPARE(labels, minuteLabels);
    QCOMPARE(card->chosenTime(), opensAt);
    // As wide as what opened it, under it.
    QCOMPARE(card->width(), 240);
    // The anchor's bottom is at 100 + 30 = 130, so the card starts at or below it.
    QVERIFY(card->mapTo(m_window.get(), QPoint(0, 0)).y() >= 130);
}

void TestKitInputs::timePickerConfirmWritesTheTimeCancelNothing()
{
    QStringList picked;
    QPointer<TimePickerCard> card = openTimePicker({}, &picked);
    // Row 8 of the hours and row 1 of the minutes give "08:30", so the default minute list has 30
    // as its second entry.
    card->hours()->setCurrentRow(8);
    card->minutes()->setCurrentRow(1);
    QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
    QCOMPARE(picked, QStringList {"08:30"});
    // QTRY_VERIFY lets the event loop run until the QPointer reads null, that is, until the card
    // has been destroyed.
    QTRY_VERIFY(!card);

    card = openTimePicker({}, &picked);
    card->hours()->setCurrentRow(20);
    // Cancel closes the card without calling onPicked, so hour 20 is never written.
    QTest::mouseClick(card->findChild<CommonButton *>("timePickerCancel"), Qt::LeftButton);
    QTRY_VERIFY(!card);
    // Esc and a click beside the card close it as "取消" does.
    card = openTimePicker({}, &picked);
    // Escape goes to the flyout that currently holds the card.
    QTest::keyClick(KitFlyout::current(m_window.get()), Qt::Key_Escape);
    QTRY_VERIFY(!card);
    card = openTimePicker({}, &picked);
    // (1000, 600) lies far from the card, which sits under the anchor at x 100 to 340.
    QTest::mouseClick(KitFlyout::current(m_window.get()), Qt::LeftButton, {}, QPoint(1000, 600));
    QTRY_VERIFY(!card);
    // Only the first, confirmed time was written; cancel, Escape and the outside click wrote
    // nothing.
    QCOMPARE(picked, QStringList {"08:30"});
}

void TestKitInputs::timePickerWorksFromTheKeyboard()
{
    QStringList picked;
    TimePickerCard *card = openTimePicker({}, &picked);
    // The hour list has the focus as soon as the card opens.
    QTRY_VERIFY(card->hours()->hasFocus());
    // With the default params the card opens at 00:00, so two Downs reach hour 02.
    QTest::keyClick(card->hours(), Qt::Key_Down);
    QTest::keyClick(card->hours(), Qt::Key_Down);
    QTest::keyClick(card->hours(), Qt::Key_Tab);
    QTRY_VERIFY(card->minutes()->hasFocus());
    // Down moves the minute from 00 to 30, and a second Down changes nothing, so the default list
    // offers two minutes and Return writes "02:30".
    QTest::keyClick(card->minutes(), Qt::Key_Down);
    // Past the last minute nothing moves.
    QTest::keyClick(card->minutes(), Qt::Key_Down);
    QTest::keyClick(card->minutes(), Qt::Key_Return);
    QCOMPARE(picked, QStringList {"02:30"});
}

// Creates the application, calls initMain first, then runs the slots in order; the .moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestKitInputs)
#include "test_kit_inputs.moc"
