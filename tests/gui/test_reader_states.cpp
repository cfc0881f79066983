/*
 * Drives kit widgets and booking-form controls while ReaderEvents records every accessibility
 * event, then checks what a reader was told. Each step takes a mark (the count of events so far),
 * acts by key, click or a zero-delay timer, and searches only the events since that mark.
 * openWindow must run before makeChoice or a select is built, because both add to m_column;
 * m_other and m_chosen carry state between the helpers and the test bodies. The MainWindow is
 * rebuilt for each test function, while the NavigationPage shell that holds the booking page is
 * built once, kept across tests, and freed only in cleanupTestCase.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/reader_events.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/secondary/login/region_logic.h"
#include "pages/secondary/login/region_picker_dialog.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "session/controller_registry.h"
#include "theme/theme_data.h"
#include "tools/storage_keys.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/form_select.h"
#include "widget/kit_flyout.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/radio_group.h"
#include "widget/square_check_box.h"
#include "widget/time_picker.h"
#include "widget/toggle_switch.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// What a screen reader is told of the state of a choice (a switch, a box, a
// radio choice, a segment, a tab) and of the value of a select, whoever
// changed it: a key, a click, or the program as a reply came in; and of the
// entry of a select's list that has the keyboard as the list opens and as the
// arrows move in it.

namespace {

using ReaderEvents::Event;

// One project whose template names grounds 1 and 2, the two ids that kGrounds lists, so the
// booking page has cells that openBookingForm can tap.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"网球","duration":30,"startTime":28800,"endTime":43200,"minNum":1,
     "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":12,"standardPrice":40}]}]}]})";
// The two grounds, ids 1 and 2, returned for /setting/get_venue_list.
const QByteArray kGrounds = R"({"code":200,"info":[{"id":1,"groundName":"网球A场"},{"id":2,"groundName":"网球B场"}]})";
// A day with empty occupys and orders lists, returned for /booking/get_booking_info.
const QByteArray kDay = R"({"code":200,"info":{"occupys":[],"orders":[]}})";
// Two payment types, returned for /setting/get_payment_pattern.
const QByteArray kPayments = R"({"code":200,"info":[{"id":3,"typeName":"现金"},{"id":4,"typeName":"微信"}]})";

// How a choice is worked in a row of the table.
enum class Work { Space, Click, Program };

// The state changes of `object` among `events` that told a reader it is now
// `on` (checked, or selected for a tab).
QList<Event> toldState(const QList<Event> &events, const QObject *object, bool on)
{
    // An event counts only when it is a StateChanged event about the object itself, with both the
    // flag in `changed` and the new value in `state` set as asked; a switch turned on, for
    // example, must carry changed.checked and state.checked both true.
    return ReaderEvents::matching(events, [object, on](const Event &event) {
        // A child other than -1 means the event is about a part inside the object, which is not
        // the state asked about.
        if (event.type != QAccessible::StateChanged || event.object != object || event.child != -1)
            return false;
        // A tab reports being chosen through the selected flag, not the checked flag, so it is
        // judged by that flag.
        if (event.role == QAccessible::PageTab)
            return event.changed.selected && event.state.selected == on;
        return event.changed.checked && event.state.checked == on;
    });
}

// Whether `event` tells of the focus on the entry `entry` of `list`, as Qt's
// list tells it (of the list, with the entry's place) or the kit does (of the
// entry itself).
bool isFocusOnEntry(const Event &event, const QListWidget *list, const QString &entry)
{
    // Both forms of the focus event carry the entry's role and name; only the enclosing list tells
    // them apart from an entry of the same name in some other list.
    if (!event.isFocus() || event.role != QAccessible::ListItem || event.name != entry)
        return false;
    // The enclosing List is matched by accessible name, so a list with no accessible name, or one
    // named differently from `list`, never matches.
    const std::optional<ReaderEvents::Around> around = event.within(QAccessible::List);
    return around && around->name == list->accessibleName();
}

// Whether the last focus among `events`, the one a reader presents, is on
// the entry `entry` of `list`.
bool presentsEntry(const QList<Event> &events, const QListWidget *list, const QString &entry)
{
    // Only the latest focus event counts: a focus on the entry that is followed by a focus on the
    // list itself fails, because the list is what a reader would then present.
    const std::optional<Event> last = ReaderEvents::lastFocus(events);
    return last && isFocusOnEntry(*last, list, entry);
}

// Narrows a failure message down to the focus events, which are all that presentsEntry looks at.
QList<Event> focusEvents(const QList<Event> &events)
{
    return ReaderEvents::matching(events, [](const Event &event) { return event.isFocus(); });
}

// Matches only a ValueChanged event about `object` whose value text is exactly `value`; a change
// to any other text is not counted.
QList<Event> toldValue(const QList<Event> &events, const QObject *object, const QString &value)
{
    return ReaderEvents::matching(events, [object, value](const Event &event) {
        return event.type == QAccessible::ValueChanged && event.object == object && event.value == value;
    });
}

// A kit choice and its owner: what the choice shows is the owner's, which a
// press asks to flip and the program may set.
struct Choice {
    // The widget that is focused and worked, and whose events are searched; null when makeChoice
    // does not know the kind.
    QWidget *control = nullptr;
    // Reads the owner's state, never the widget's, so a check passes only once the owner has
    // actually changed.
    std::function<bool()> isOn;
    // Sets the owner's state and pushes it into the widget, the way a reply would; this is the
    // Work::Program path.
    std::function<void(bool)> set;
};

} // namespace

// Keeps the per-test MainWindow and its column, and the booking shell that lives for the whole
// case.
class TestReaderStates : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it constructs the application, so whatever TestEnv::isolate
    // sets is in place from the very start.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The Chinese default locale goes with the Chinese texts the tests compare.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        applyMainTheme(*qApp);
        // Freezes Clock so that the booking page's day and times are the same in every run.
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(7, 30)); });
        // Recording starts before any window exists; if it cannot start, the whole case fails
        // here.
        QVERIFY(ReaderEvents::start());
        // The server must be listening before its url is handed to NetworkTool below.
        QVERIFY(m_server.listen());
        // The script without a path is the answer for every path not scripted below: code 200 with
        // an empty info list.
        m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
        m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds));
        m_server.setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, kDay));
        m_server.setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, kPayments));
        // Every request the pages make then goes to the scripted server.
        NetworkTool::instance().setBaseUrlForTesting(m_server.url());
        // Set before any page is built, so any page that reads the role id finds it already
        // stored.
        StorageKeys::roleId.setData(QStringLiteral("2"));
        // Created once and kept until cleanupTestCase, after the shell has gone.
        m_feedback = std::make_unique<RecordingFeedback>();
    }

    void cleanup()
    {
        // The MainWindow, together with everything openWindow and makeChoice put in it, is
        // destroyed after each test function.
        m_window.reset();
        // The shell is only closed, not destroyed, so the next test reuses its booking page and
        // the day that page has already loaded.
        if (m_shell)
            m_shell->close();
    }

    void cleanupTestCase()
    {
        // Teardown order: the shell first, then the registry's controllers, then the feedback, the
        // frozen clock, and finally the recording.
        m_shell.reset();
        ControllerRegistry::resetForTesting();
        m_feedback.reset();
        Clock::setForTesting({});
        ReaderEvents::stop();
    }

    // Every kind of choice the kit makes a widget of tells a reader its new
    // state, however it changed.
    void aChoiceTellsItsNewState_data()
    {
        // Six kinds times three ways of working them gives eighteen rows.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Work>("work");
        for (const char *kind : {"switch", "square box", "tick box", "radio choice", "segment", "tab"}) {
            QTest::addRow("%s by Space", kind) << QString::fromLatin1(kind) << Work::Space;
            QTest::addRow("%s by a click", kind) << QString::fromLatin1(kind) << Work::Click;
            QTest::addRow("%s set by the program", kind) << QString::fromLatin1(kind) << Work::Program;
        }
    }

    void aChoiceTellsItsNewState()
    {
        QFETCH(QString, kind);
        QFETCH(Work, work);
        openWindow();
        // makeChoice needs openWindow to have run already, since it adds to m_column.
        const Choice choice = makeChoice(kind);
        QVERIFY(choice.control);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Every kind starts off, so the first round turns it on and the second turns it off again.
        QVERIFY(!choice.isOn());
        // TabFocusReason gives the widget keyboard focus as Tab would; Space in workOn relies on
        // that focus.
        choice.control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(choice.control->hasFocus());
        // Letting focus events pass before the mark is taken keeps them out of the events that are
        // searched.
        QVERIFY(settle());

        for (const bool on : {true, false}) {
            // Events recorded before this point are ignored for this round.
            const qsizetype mark = ReaderEvents::events().size();
            workOn(choice, work, on);
            // QTRY waits because Work::Program sets the owner only from a zero-delay timer, and a
            // click reaches the owner through the clicked signal.
            QTRY_COMPARE(choice.isOn(), on);
            // On failure, the message lists every event since the mark so the run shows what a
            // reader was told instead.
            QTRY_VERIFY2(!toldState(ReaderEvents::since(mark), choice.control, on).isEmpty(),
                qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
        }
    }

    // The fixed-booking form's weekday boxes, as a reader on them hears them.
    void aWeekdayBoxTellsItsNewState_data()
    {
        QTest::addColumn<Work>("work");
        QTest::addRow("by Space") << Work::Space;
        QTest::addRow("by a click") << Work::Click;
        QTest::addRow("set by the program") << Work::Program;
    }

    // The weekday boxes belong to the booking controller, so this test works the controller's
    // weekday options and not a local flag.
    void aWeekdayBoxTellsItsNewState()
    {
        QFETCH(Work, work);
        // Drawer 8 is opened with openFixedBookingForm; see openBookingForm.
        MyDrawer *form = openBookingForm(8);
        // The object name weekday2 pairs with index 1 of weekdayOptions, as the isOn and set
        // lambdas below read it.
        auto *tuesday = form->findChild<SquareCheckBox *>(QStringLiteral("weekday2"));
        QVERIFY(tuesday);
        BookingFormController &forms = bookingController()->forms();
        // The lambdas capture the controller by reference; it belongs to the shell, which outlives
        // this test.
        const Choice choice {tuesday, [&forms] { return forms.weekdayOptions().at(1).checked; },
            [&forms](bool on) {
                // toggleWeekday flips the box, so it is called only when the state differs;
                // otherwise setting the state it already has would flip it.
                if (forms.weekdayOptions().at(1).checked != on)
                    forms.toggleWeekday(1);
            }};
        tuesday->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tuesday->hasFocus());
        QVERIFY(settle());
        // Both values are computed once, before the loop: the box goes to the opposite of its
        // starting state and then back, because the shared shell may have left Tuesday in either
        // state after an earlier row.
        for (const bool on : {!choice.isOn(), choice.isOn()}) {
            const qsizetype mark = ReaderEvents::events().size();
            workOn(choice, work, on);
            QTRY_COMPARE(choice.isOn(), on);
            QTRY_VERIFY2(!toldState(ReaderEvents::since(mark), tuesday, on).isEmpty(),
                qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
        }
    }

    // A select tells the entry it shows as its value, and a new one as a
    // change of value; its list tells the entry that has the keyboard as it
    // opens and as Down and Up move.
    void aSelectTellsItsValueAndItsList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("drop-down select") << "select";
        QTest::addRow("form row's select") << "form select";
        QTest::addRow("customer type of the booking form") << "customer type";
    }

    void aSelectTellsItsValueAndItsList()
    {
        QFETCH(QString, kind);
        CommonSelectButton *select = nullptr;
        QStringList entries;
        QString label;
        // The customer-type select lives in drawer 1 of the booking form; its entries and label
        // are those the form shows.
        if (kind == QLatin1String("customer type")) {
            MyDrawer *form = openBookingForm(1);
            select = form->findChild<CommonSelectButton *>(QStringLiteral("customerTypeSelect"));
            entries = {QStringLiteral("会员"), QStringLiteral("非会员")};
            label = QStringLiteral("客户类型");
        } else {
            openWindow();
            entries = {QStringLiteral("全部"), QStringLiteral("现金"), QStringLiteral("微信")};
            label = QStringLiteral("支付方式");
            // Each entry's action only records itself in m_chosen; the select shows a new value
            // only when chosenChanged makes it call setValue, as an owner holding the value would.
            const auto items = [this, entries] {
                QList<SelectItem> list;
                for (const QString &entry : entries)
                    list.append(SelectItem {entry, entry, [this, entry] { m_chosen = entry; }});
                return list;
            };
            // Both kit selects start out showing the first entry, 全部.
            m_chosen = entries.first();
            if (kind == QLatin1String("select")) {
                // Built with a width, the value and the items; setLabel supplies the name the face
                // and the list are checked for below.
                select = new CommonSelectButton({.width = 190, .value = m_chosen, .items = items()});
                select->setLabel(label);
                m_column->addWidget(select);
            } else {
                // The form row takes the label itself; its inner select is what is worked.
                auto *row = new FormSelect({.label = label, .value = m_chosen, .items = items()});
                m_column->addWidget(row);
                select = row->select();
            }
            // The stretch keeps the select at the top of the column.
            m_column->addStretch(1);
            // The connection's context is the select, so it is dropped when the select is
            // destroyed along with the window.
            connect(this, &TestReaderStates::chosenChanged, select, [this, select] { select->setValue(m_chosen); });
            m_window->show();
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        QVERIFY(select);
        // The face is the part that takes the focus and stands for the select to a reader.
        QWidget *face = select->face();
        QAccessibleInterface *faceIface = QAccessible::queryAccessibleInterface(face);
        // To a reader the face is a combo box named by the label, whose value is the shown entry.
        QCOMPARE(faceIface->role(), QAccessible::ComboBox);
        QCOMPARE(faceIface->text(QAccessible::Name), label);
        QCOMPARE(faceIface->text(QAccessible::Value), entries.first());

        face->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(face->hasFocus());
        QVERIFY(settle());
        qsizetype mark = ReaderEvents::events().size();
        // Space on the face opens the popup; QTRY waits for it and for its list to take the focus.
        QTest::keyClick(face, Qt::Key_Space);
        QTRY_VERIFY(select->popup());
        QListWidget *list = select->popup()->list();
        QTRY_VERIFY(list->hasFocus());
        // The list carries the same name as the select, so a reader hears which select's list it
        // is in.
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), label);
        // The list opens on the entry shown, and tells it last, so that the
        // reader presents the entry rather than the list.
        QTRY_VERIFY2(presentsEntry(ReaderEvents::since(mark), list, entries.at(0)),
            qPrintable(ReaderEvents::listing(focusEvents(ReaderEvents::since(mark)))));

        // Down moves from the first entry to the second, and that entry must be the last focus
        // reported.
        mark = ReaderEvents::events().size();
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_VERIFY2(presentsEntry(ReaderEvents::since(mark), list, entries.at(1)),
            qPrintable(ReaderEvents::listing(focusEvents(ReaderEvents::since(mark)))));
        // Up returns to the first entry.
        mark = ReaderEvents::events().size();
        QTest::keyClick(list, Qt::Key_Up);
        QTRY_VERIFY2(presentsEntry(ReaderEvents::since(mark), list, entries.at(0)),
            qPrintable(ReaderEvents::listing(focusEvents(ReaderEvents::since(mark)))));
        // A last Down, which is not checked, leaves entry 1 as the one Return picks.
        QTest::keyClick(list, Qt::Key_Down);

        mark = ReaderEvents::events().size();
        QTest::keyClick(list, Qt::Key_Return);
        // The booking form updates its own select; for the two kit selects the test acts as the
        // owner, and the item's action has already set m_chosen to entries[1].
        if (kind != QLatin1String("customer type"))
            Q_EMIT chosenChanged();
        // The face's value turns to the picked entry, a ValueChanged event reports it, and the
        // focus returns to the face once the list closes.
        QTRY_COMPARE(faceIface->text(QAccessible::Value), entries.at(1));
        QTRY_VERIFY2(!toldValue(ReaderEvents::since(mark), face, entries.at(1)).isEmpty(),
            qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
        QTRY_VERIFY(face->hasFocus());
    }

    // A picker that a select opens tells the entry of its list that has the
    // keyboard as it opens and as Down and Up move: the time picker's hours
    // and the region picker's provinces; the time picked is the select's new
    // value.
    void aPickerTellsTheEntryThatHasTheKeyboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("time picker") << "time";
        QTest::addRow("region picker") << "region";
    }

    // Opens a time picker or the region picker from a kit select, then checks the focus a reader
    // is told about inside the picker's list.
    void aPickerTellsTheEntryThatHasTheKeyboard()
    {
        QFETCH(QString, kind);
        openWindow();
        const bool time = kind == QLatin1String("time");
        // onTap must be passed to the constructor before the select exists, so it reads the select
        // through this shared QPointer, filled in just below; if the select has been destroyed the
        // QPointer is null and the tap does nothing.
        auto anchor = std::make_shared<QPointer<CommonSelectButton>>();
        auto *select = new CommonSelectButton({.width = 200,
            .placeholder = time ? QStringLiteral("开始时间") : QStringLiteral("请选择"),
            .onTap = [anchor, time] {
                CommonSelectButton *opener = *anchor;
                if (!opener)
                    return;
                if (time) {
                    // The picked time becomes the select's value; that value is checked at the
                    // end.
                    showTimePicker(opener, {.onPicked = [opener](const QString &picked) { opener->setValue(picked); }});
                } else {
                    // A chosen region is shown as province, city and district joined together; an
                    // empty optional leaves the value as it was.
                    RegionPicker::current()->pick(opener, [opener](std::optional<RegionChoice> choice) {
                        if (choice)
                            opener->setValue(choice->province + choice->city + choice->district);
                    });
                }
            }});
        *anchor = select;
        select->setLabel(time ? QStringLiteral("营业开始时间") : QStringLiteral("所在地"));
        // Done before the first tap, which looks up RegionPicker::current().
        RegionPickerDialog::ensureInstalled();
        m_column->addWidget(select);
        m_column->addStretch(1);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QWidget *face = select->face();
        face->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(face->hasFocus());
        QVERIFY(settle());

        // The mark comes before Space, so the events from opening the picker are included.
        qsizetype mark = ReaderEvents::events().size();
        QTest::keyClick(face, Qt::Key_Space);
        QListWidget *list = nullptr;
        // The assignment happens inside QTRY: it waits until the picker's list exists under the
        // window, looked up by object name.
        QTRY_VERIFY((list = m_window->findChild<QListWidget *>(
                         time ? QStringLiteral("timePickerHours") : QStringLiteral("regionProvinces"))));
        QTRY_VERIFY(list->hasFocus());
        // The entry texts are read from the list itself, so the test does not depend on what the
        // picker fills in.
        const QString first = list->item(0)->text();
        const QString second = list->item(1)->text();
        // The picker opens on its first row, and that row must be the last focus reported.
        QCOMPARE(list->currentRow(), 0);
        QTRY_VERIFY2(presentsEntry(ReaderEvents::since(mark), list, first),
            qPrintable(ReaderEvents::listing(focusEvents(ReaderEvents::since(mark)))));
        mark = ReaderEvents::events().size();
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_VERIFY2(presentsEntry(ReaderEvents::since(mark), list, second),
            qPrintable(ReaderEvents::listing(focusEvents(ReaderEvents::since(mark)))));
        mark = ReaderEvents::events().size();
        QTest::keyClick(list, Qt::Key_Up);
        QTRY_VERIFY2(presentsEntry(ReaderEvents::since(mark), list, first),
            qPrintable(ReaderEvents::listing(focusEvents(ReaderEvents::since(mark)))));
        // For the region picker the test ends here; only the time picker goes on to pick a value.
        if (!time)
            return;
        // Down to row 1, then Return: with the minutes left at their first entry, the value
        // becomes 01:00, and a ValueChanged event must report it.
        QTest::keyClick(list, Qt::Key_Down);
        mark = ReaderEvents::events().size();
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY2(!toldValue(ReaderEvents::since(mark), face, QStringLiteral("01:00")).isEmpty(),
            qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
        QCOMPARE(QAccessible::queryAccessibleInterface(face)->text(QAccessible::Value), QStringLiteral("01:00"));
    }

Q_SIGNALS:
    // Emitted by the test itself, as the owner of a kit select, once m_chosen has changed.
    void chosenChanged();

private:
    // A new window for each test function; m_column belongs to its screen area and is replaced on
    // every call.
    void openWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_column = new QVBoxLayout(m_window->screenArea());
    }

    // Builds one control of the given kind in the window, together with an owner that is a shared
    // bool. A widget's own press only asks for a change; the owner's set changes the bool and
    // pushes it back into the widget.
    Choice makeChoice(const QString &kind)
    {
        // Shared by every lambda below, so all of them see the same owner state.
        auto on = std::make_shared<bool>(false);
        Choice choice;
        choice.isOn = [on] { return *on; };
        if (kind == QLatin1String("switch")) {
            auto *toggle = new ToggleSwitch(false);
            toggle->setLabel(QStringLiteral("启用"));
            choice.control = toggle;
            choice.set = [on, toggle](bool value) {
                *on = value;
                toggle->setOn(value);
            };
            // The lambda copies `choice`, so it must come after choice.set has been assigned or
            // the copy would hold an empty function.
            connect(toggle, &QAbstractButton::clicked, toggle, [choice, on] { choice.set(!*on); });
        } else if (kind == QLatin1String("square box")) {
            auto *box = new SquareCheckBox(QStringLiteral("周二"), false);
            choice.control = box;
            choice.set = [on, box](bool value) {
                *on = value;
                box->setTicked(value);
            };
            connect(box, &QAbstractButton::clicked, box, [choice, on] { choice.set(!*on); });
        } else if (kind == QLatin1String("tick box")) {
            auto *box = new CheckChoice(QStringLiteral("记住密码"));
            choice.control = box;
            choice.set = [on, box](bool value) {
                *on = value;
                box->setTicked(value);
            };
            connect(box, &QAbstractButton::clicked, box, [choice, on] { choice.set(!*on); });
        } else if (kind == QLatin1String("radio choice")) {
            // The second choice of 男/女: on while the group's value is 2.
            auto group = std::make_shared<RadioGroup *>(nullptr);
            *group = new RadioGroup({.options = {{QStringLiteral("男"), 1}, {QStringLiteral("女"), 2}},
                .value = 1,
                .onChange = [group, on](int value) {
                    *on = value == 2;
                    (*group)->setValue(value);
                }});
            // Added here because its choice widgets live inside the group; the parent check below
            // then skips them.
            m_column->addWidget(*group);
            // choice(1) is 女, value 2, which isOn reports as on.
            choice.control = (*group)->choice(1);
            choice.set = [group, on](bool value) {
                *on = value;
                (*group)->setValue(value ? 2 : 1);
            };
            // A click on the chosen one leaves it chosen: "off" is the other.
            m_other = (*group)->choice(0);
        } else if (kind == QLatin1String("segment") || kind == QLatin1String("tab")) {
            const QStringList titles {QStringLiteral("今日"), QStringLiteral("本周")};
            ChoiceRow *row = nullptr;
            // Index 1, 本周, is the control under test, so `on` follows whether it is current.
            const auto onChange = [on](int index) { *on = index == 1; };
            if (kind == QLatin1String("segment")) {
                auto *segment = new MySegment({.titles = titles, .onChange = onChange});
                // The second segment is the control under test; the first is what workOn works to
                // turn it off.
                choice.control = segment->segment(1);
                m_other = segment->segment(0);
                row = segment;
            } else {
                auto *tab = new MyTab({.titles = titles, .onChange = onChange});
                choice.control = tab->tab(1);
                m_other = tab->tab(0);
                row = tab;
            }
            m_column->addWidget(row);
            // The program path sets the current index of the row, and the row moves the
            // focus-independent mark between its items.
            choice.set = [row, on](bool value) {
                *on = value;
                row->setCurrentIndex(value ? 1 : 0);
            };
        }
        // Switches and boxes have no parent yet and are added on their own; rows were added above
        // together with their items.
        if (choice.control && !choice.control->parentWidget())
            m_column->addWidget(choice.control);
        // The stretch keeps the controls at the top of the column.
        m_column->addStretch(1);
        return choice;
    }

    // Works `choice` so that it becomes `on`: a choice of a row (a radio
    // choice, a segment, a tab) goes off as another one of its row is worked.
    void workOn(const Choice &choice, Work work, bool on)
    {
        // m_other is a QPointer: the row from an earlier test's window is destroyed in cleanup,
        // which leaves it null, so switches and boxes are turned off by working the control
        // itself.
        QWidget *target = choice.control;
        if (!on && m_other)
            target = m_other;
        switch (work) {
        case Work::Space:
            // Space acts on the widget that has the focus, so the target is focused first; for a
            // row that can move the focus from the control under test to its sibling.
            target->setFocus(Qt::TabFocusReason);
            QTest::keyClick(target, Qt::Key_Space);
            break;
        case Work::Click:
            // Clicks 4 px in from the left edge at mid height, a point inside the widget whatever
            // its width.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
            break;
        case Work::Program:
            // As a reply sets it: from the event loop, while the focus is on it.
            QTimer::singleShot(0, choice.control, [choice, on] { choice.set(on); });
            break;
        }
    }

    // Opens booking drawer `drawer` on the shared shell and returns it once its panel is fully
    // open. Drawer 1 needs two selected slots; every other number is opened as a fixed-booking
    // form.
    MyDrawer *openBookingForm(int drawer)
    {
        // Built only once; later calls reuse the shell and the day its booking page has already
        // loaded.
        if (!m_shell) {
            m_shell = std::make_unique<NavigationPage>();
            m_shell->resize(1366, 768);
        }
        m_shell->show();
        m_shell->activateWindow();
        // QVERIFY and QTRY return with no value on failure, which cannot compile in a function
        // that returns a pointer, so they run inside void lambdas.
        [this] { QVERIFY(QTest::qWaitForWindowActive(m_shell.get())); }();
        [this] {
            QTRY_VERIFY(m_shell->findChild<BookingIndexPage *>());
            QTRY_VERIFY(bookingController()->isDayLoaded());
            QTRY_VERIFY(settle());
        }();
        BookingController *c = bookingController();
        // Closes whatever drawer an earlier test left open, so the requested one opens from
        // closed.
        c->setDrawerOpen(false);
        if (drawer == 1) {
            // The shell persists between tests, so the two cells may still be selected; tapping
            // them again when they already are could change the selection, hence the size check.
            if (c->selectedSlots().size() != 2) {
                c->tapCell(0, 0);
                c->tapCell(0, 1);
            }
            // The first operate button acts on the selected slots and opens drawer 1.
            c->operateButtons().at(0).onTap();
        } else {
            c->forms().openFixedBookingForm(drawer);
        }
        BookingIndexPage *page = m_shell->findChild<BookingIndexPage *>();
        // page->drawer expects the same number that was opened above.
        MyDrawer *form = page->drawer(drawer);
        [form] {
            // The panel is ready once it has reached its full 640 px width and its animation has
            // stopped.
            QTRY_COMPARE(form->panelWidth(), 640);
            QTRY_VERIFY(!form->isAnimating());
        }();
        return form;
    }

    // Requires the shell to hold a booking page; openBookingForm waits for one before calling
    // this.
    BookingController *bookingController() const { return m_shell->findChild<BookingIndexPage *>()->controller(); }

    // Listens for the whole case; every scripted answer is set in initTestCase.
    ScriptedHttpServer m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;
    std::unique_ptr<NavigationPage> m_shell;
    // Reset after each test function.
    std::unique_ptr<MainWindow> m_window;
    // Owned by the window's screen area; it is valid only while m_window is.
    QVBoxLayout *m_column = nullptr;
    // The other item of the row whose control is under test, worked to turn that control off.
    QPointer<QWidget> m_other;
    // The entry a kit select's owner holds; it is set by the item actions and read by the
    // chosenChanged connection.
    QString m_chosen;
};

QTEST_MAIN(TestReaderStates)
#include "test_reader_states.moc"
