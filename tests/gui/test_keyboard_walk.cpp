#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/layers.h"
#include "gui/screenshots.h"
#include "gui/signed_in_storage.h"
#include "gui/tab_round.h"
#include "gui/walk_replies.h"
#include "pages/primary/member/member_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/choice_row.h"
#include "widget/content_mask.h"
#include "widget/dialog_utils.h"
#include "widget/kit_flyout.h"
#include "widget/kit_focus.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/navigation_content.h"
#include "widget/paginator.h"
#include "widget/panel_box.h"
#include "widget/window_buttons.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// How many presses of Tab a walk may take before it counts as trapped: far
// more than any screen has stops.
constexpr int kTabBound = 400;
// How long a layer is given to slide out or away (a drawer moves for 150 ms).
constexpr int kLayerMs = 3000;

using WalkReplies::kRefused;

// Whatever is asked is refused, writes included, so that pressing every
// control changes nothing; except these lists, so that tables have rows to
// open things from and the booking page has a grid and its drawers.
const WalkReplies::Replies kLists = {
    {"/member/get_card_type_list", WalkReplies::kCardTypes},
    {"/statement/get_extend_card_list", WalkReplies::kExtensions},
    {"/member/get_customer_list", R"({"code":200,"total":2,"info":[
      {"id":21,"realname":"陈先生","mobile":"13700003333","gender":"1","month":"5","day":"6","statusId":"1","remark":""},
      {"id":22,"realname":"林女士","mobile":"13900004444","gender":"2","month":"7","day":"8","statusId":"2","remark":""}]})"},
    {"/setting/get_project", R"({"code":200,"info":[{"id":5,"projectName":"羽毛球","duration":60,
      "startTime":0,"endTime":86400,"minNum":1,
      "template":[{"grounds":"1,2","items":[{"startTime":0,"endTime":24,"standardPrice":60}]}]}]})"},
    {"/setting/get_venue_list", R"({"code":200,"info":[{"id":1,"groundName":"1号场"},{"id":2,"groundName":"2号场"}]})"},
    {"/booking/get_booking_info", R"({"code":200,"info":{"occupys":[],"orders":[]}})"},
    {"/setting/get_payment_pattern", WalkReplies::kPayments},
    {"/setting/get_org_info", R"({"code":200,"info":{"orgName":"星河体育中心","orgType":3,"tel":"13800138000",
      "email":"admin@korvel.example","province":"广东省","city":"深圳市","distinct":"南山区","address":"科技园路 1 号"}})"},
};

QAccessibleInterface *faceOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

bool pressable(QAccessibleInterface *face)
{
    QAccessibleActionInterface *actions = face ? face->actionInterface() : nullptr;
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

void pressFace(QAccessibleInterface *face)
{
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A button of a made-up screen, called and named `name`, that Tab stops at.
QPushButton *button(const QString &name)
{
    auto *made = new QPushButton(name);
    made->setObjectName(name);
    made->setFocusPolicy(Qt::StrongFocus);
    return made;
}

template<class T> bool inside(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (qobject_cast<T *>(at))
            return true;
    }
    return false;
}

bool contains(QWidget *outer, QWidget *widget)
{
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// The first control Tab reaches inside `scope`.
QWidget *firstStopIn(QWidget *scope)
{
    return KitFocus::tabStops(scope).value(0);
}

// The control Tab would go to next from `widget` in its window, or back to.
QWidget *stopBeside(QWidget *widget, bool forward)
{
    const QList<QWidget *> stops = KitFocus::tabStops(widget->window());
    const qsizetype at = stops.indexOf(widget);
    if (at < 0 || stops.size() < 2)
        return nullptr;
    return stops.at((at + (forward ? 1 : stops.size() - 1)) % stops.size());
}

// The last widget of `root` that `match` takes and that shows.
QWidget *shownChild(QWidget *root, const std::function<bool(QWidget *)> &match)
{
    QWidget *shown = nullptr;
    for (QWidget *found : root->findChildren<QWidget *>()) {
        if (found->isVisible() && match(found))
            shown = found;
    }
    return shown;
}

void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
}

} // namespace

// Tab and Shift+Tab over every screen the client shows, and over every layer
// that pressing a control of it opens, against a service that refuses every
// write; and the rules the kit keeps for the focus, each where it shows.
class TestKeyboardWalk : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void screensWalkRound_data();
    void screensWalkRound();

    void layersTakeTheFocusAndGiveItBack_data();
    void layersTakeTheFocusAndGiveItBack();
    void sidePanelTakesTheFocusAndGivesItBack_data();
    void sidePanelTakesTheFocusAndGivesItBack();
    void spaceInTheFixedBookingDrawerStaysThere();
    void tabPassesOverADrawerSlidingShut();
    void aControlMadeLaterTakesItsPlace_data();
    void aControlMadeLaterTakesItsPlace();
    void screensPartsMadeLaterComeWhereTheyShow_data();
    void screensPartsMadeLaterComeWhereTheyShow();
    void lastPageKeepsTheFocusInThePager();
    void aControlThatGoesPassesTheFocusToItsNeighbour_data();
    void aControlThatGoesPassesTheFocusToItsNeighbour();
    void multiLineFieldsPassTabOn();
    void signInLeavesTheFocusOnTheHomePage();

private:
    struct Chain {
        QList<QPointer<QWidget>> stops;
        bool closed = false;
    };

    bool makeWindow(bool signedIn);
    bool openSection(const QString &key);
    bool choose(const QString &title, const QString &rowKey = {});
    bool restore();
    QString signature() const;

    void walkScreen(const QString &where, QStringList &choices);
    Chain walk(const QString &where, QWidget *layer, bool forward);
    void walkBothWays(const QString &where, QWidget *layer, Chain *forwardChain = nullptr);
    void checkStop(const QString &where, QWidget *stop, QWidget *layer);
    void checkPageTogether(const QString &where, const Chain &chain);
    void pressStops(const QString &where, const QList<QPointer<QWidget>> &stops, QWidget *layer, int depth,
        const std::function<bool()> &reopen);
    bool pressAndFollow(const QString &where, QWidget *stop, QAccessibleInterface *part, QWidget *layer, int depth,
        const std::function<bool()> &reopen);
    void followLayer(const QString &where, QWidget *layer, QWidget *opener, int depth);
    bool skipped(QWidget *stop, QWidget *layer) const;

    ScriptedHttpServer m_server;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_faults;
    // Says every fault found, each on a line of its own (a failure's message
    // is cut short), and fails when there is one.
    void reportFaults();
    // How the screen being walked is reached again after a press took the
    // window elsewhere.
    std::function<bool()> m_reach;
    QString m_signature;
    // Openers already followed into their layer on this screen.
    QSet<QString> m_followed;
    // Every layer the walk of a row opened, by where.
    QStringList m_layers;
};

void TestKeyboardWalk::initTestCase()
{
    QVERIFY(TestEnv::loadSecrets());
    QVERIFY(m_server.listen());
    m_server.setScript(ScriptedHttpServer::answer(200, kRefused));
    WalkReplies::give(m_server, kLists);
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
}

void TestKeyboardWalk::cleanup()
{
    if (m_window)
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
    m_window.reset();
    QVERIFY(settle());
    StorageKeys::loginStatus.remove();
    ControllerRegistry::resetForTesting();
    // A sign-in is refused again, as every other write, after a row that let one in.
    m_server.setScript("/account/login", ScriptedHttpServer::answer(200, kRefused));
    m_faults.clear();
    m_followed.clear();
    m_layers.clear();
    m_reach = {};
}

bool TestKeyboardWalk::makeWindow(bool signedIn)
{
    if (signedIn)
        storeSignedInAdministrator();
    m_window.reset(MyProgram().build());
    m_window->showReady();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    return QTest::qWaitFor([] { return Router::instance().currentScreen() != nullptr; }, kWaitBoundMs) && settle();
}

bool TestKeyboardWalk::openSection(const QString &key)
{
    auto *tile = m_window->findChild<NavigationTile *>(QStringLiteral("navTile_") + key);
    if (!tile || !pressable(faceOf(tile)))
        return false;
    pressFace(faceOf(tile));
    return QTest::qWaitFor([tile] { return tile->isSelected(); }, kWaitBoundMs) && settle();
}

// The tabs or segments of a row of choices, as a reader names them.
QList<QAccessibleInterface *> choicesOf(ChoiceRow *row)
{
    QList<QAccessibleInterface *> found;
    QList<QAccessibleInterface *> pending {faceOf(row)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *at = pending.takeFirst();
        if (!at || !at->isValid() || at->state().invisible)
            continue;
        if (at->role() == QAccessible::PageTab || at->role() == QAccessible::RadioButton)
            found.append(at);
        for (int i = 0; i < at->childCount(); ++i)
            pending.append(at->child(i));
    }
    return found;
}

// The titles of a row's choices, as a reader names them.
QStringList titlesOf(ChoiceRow *row)
{
    QStringList titles;
    for (QAccessibleInterface *choice : choicesOf(row))
        titles.append(choice->text(QAccessible::Name));
    return titles;
}

// A row is known by its choices: a screen may build it anew.
QString keyOf(ChoiceRow *row)
{
    return titlesOf(row).join(QLatin1Char('|'));
}

// Presses the choice called `title` of the row shown whose choices are `rowKey`.
bool TestKeyboardWalk::choose(const QString &title, const QString &rowKey)
{
    const QList<ChoiceRow *> rows = m_window->findChildren<ChoiceRow *>();
    for (ChoiceRow *row : rows) {
        if (!row->isVisible() || (!rowKey.isEmpty() && keyOf(row) != rowKey))
            continue;
        for (QAccessibleInterface *choice : choicesOf(row)) {
            if (choice->text(QAccessible::Name) == title && pressable(choice)) {
                pressFace(choice);
                return settle();
            }
        }
    }
    return false;
}

// The screen the window shows: its route, its section and every row of
// choices with the one chosen.
QString TestKeyboardWalk::signature() const
{
    QStringList parts {Router::instance().location()};
    if (auto *shell = m_window->findChild<NavigationPage *>())
        parts.append(QString::number(shell->controller()->selectedIndex()));
    const QList<ChoiceRow *> rows = m_window->findChildren<ChoiceRow *>();
    for (ChoiceRow *row : rows) {
        if (row->isVisible())
            parts.append(row->objectName() + QLatin1Char('=') + QString::number(row->currentIndex()));
    }
    for (const char *card : {"loginCard", "registerCard", "registerStep1", "registerStep2"}) {
        if (auto *widget = m_window->findChild<QWidget *>(QLatin1String(card)); widget && widget->isVisible())
            parts.append(QLatin1String(card));
    }
    return parts.join(QLatin1Char(' '));
}

bool TestKeyboardWalk::restore()
{
    // Dialogs and flyouts over the window, then the drawer under them.
    for (int layers = 0; layers < 8; ++layers) {
        QWidget *top = Layers::topLayer(m_window.get());
        if (!top)
            break;
        Layers::close(top);
    }
    if (!settle())
        return false;
    if (signature() == m_signature)
        return true;
    return m_reach && m_reach() && signature() == m_signature;
}

// A stop is pressed unless it is a window button, a section's tile or a
// choice of a row (the walk goes to those itself), a text field, or, in a
// layer, what confirms or closes it.
bool TestKeyboardWalk::skipped(QWidget *stop, QWidget *layer) const
{
    if (inside<WindowButtons>(stop) || inside<NavigationTile>(stop) || inside<ChoiceRow>(stop))
        return true;
    QAccessibleInterface *face = faceOf(stop);
    if (!face || face->role() == QAccessible::EditableText || qobject_cast<QLineEdit *>(stop)
        || qobject_cast<QPlainTextEdit *>(stop))
        return true;
    if (layer) {
        static const QStringList kClosers {QStringLiteral("dialogConfirm"), QStringLiteral("dialogCancel"),
            QStringLiteral("dialogClose"), QStringLiteral("drawerConfirm"), QStringLiteral("drawerCancel"),
            QStringLiteral("drawerClose")};
        if (kClosers.contains(stop->objectName()))
            return true;
        // A flyout is a list, a menu or a calendar: choosing in it changes a
        // filter or signs out; it is walked, not worked.
        if (qobject_cast<KitFlyout *>(layer))
            return true;
    }
    return false;
}

void TestKeyboardWalk::checkStop(const QString &where, QWidget *stop, QWidget *layer)
{
    if (stop == m_window.get()) {
        m_faults << where + QStringLiteral(": the window holds the focus");
        return;
    }
    if (qobject_cast<ContentMask *>(stop))
        m_faults << where + QStringLiteral(": the mask holds the focus");
    if (layer && !contains(layer, stop))
        m_faults << where + QStringLiteral(": a stop outside the open layer: ") + describe(stop);
    QAccessibleInterface *face = faceOf(stop);
    if (!face || face->role() == QAccessible::NoRole || face->role() == QAccessible::Client)
        m_faults << where + QStringLiteral(": a stop without a role: ") + describe(stop);
    else if (face->text(QAccessible::Name).trimmed().isEmpty())
        m_faults << where + QStringLiteral(": a stop without a name: ") + describe(stop);
}

// The section page shown is one run of the window's Tab order, as it is one
// block on the screen: no control of the app bar or the navigation pane comes
// between two of its controls (a control made after the rest, which Qt puts
// after every control of the window, would).
void TestKeyboardWalk::checkPageTogether(const QString &where, const Chain &chain)
{
    auto *pages = m_window->findChild<QStackedWidget *>(QStringLiteral("navPages"));
    QWidget *page = pages ? pages->currentWidget() : nullptr;
    if (!chain.closed || !page)
        return;
    QList<QWidget *> stops;
    for (const QPointer<QWidget> &stop : chain.stops)
        stops.append(stop);
    if (runsIn(stops, page) > 1) {
        QStringList order;
        for (const QPointer<QWidget> &stop : chain.stops)
            order.append(describe(stop));
        m_faults << where + QStringLiteral(": the page's controls are split in Tab order: ")
                + order.join(QStringLiteral(", "));
    }
}

// Tab (or Shift+Tab) from the focus now until it comes back there.
TestKeyboardWalk::Chain TestKeyboardWalk::walk(const QString &where, QWidget *layer, bool forward)
{
    Chain chain;
    const QString way = where + (forward ? QStringLiteral(" (Tab)") : QStringLiteral(" (Shift+Tab)"));
    QWidget *start = focused();
    if (!start) {
        m_faults << way + QStringLiteral(": nothing has the focus");
        return chain;
    }
    checkStop(way, start, layer);
    chain.stops.append(start);
    QWidget *at = start;
    for (int presses = 0; presses < kTabBound; ++presses) {
        pressKey(at, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *now = focused();
        if (!now) {
            m_faults << way + QStringLiteral(": the focus is lost after ") + describe(at);
            return chain;
        }
        if (now == start) {
            chain.closed = true;
            return chain;
        }
        if (now == at) {
            m_faults << way + QStringLiteral(": a trap: Tab stays in ") + describe(at);
            // On past it, to see the rest of the chain.
            now = stopBeside(at, forward);
            if (!now || now == start || chain.stops.contains(now))
                return chain;
            now->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        if (chain.stops.contains(now)) {
            m_faults << way + QStringLiteral(": goes round without coming back, from ") + describe(at)
                    + QStringLiteral(" to ") + describe(now);
            return chain;
        }
        checkStop(way, now, layer);
        chain.stops.append(now);
        at = now;
    }
    m_faults << way + QStringLiteral(": not back after %1 presses").arg(kTabBound);
    return chain;
}

void TestKeyboardWalk::walkBothWays(const QString &where, QWidget *layer, Chain *forwardChain)
{
    QWidget *start = focused();
    const Chain ahead = walk(where, layer, true);
    if (forwardChain)
        *forwardChain = ahead;
    if (!ahead.closed)
        return;
    const Chain back = walk(where, layer, false);
    if (!back.closed)
        return;
    QList<QWidget *> expected {start};
    for (qsizetype i = ahead.stops.size() - 1; i > 0; --i)
        expected.append(ahead.stops.at(i));
    QList<QWidget *> seen;
    for (const QPointer<QWidget> &stop : back.stops)
        seen.append(stop);
    if (seen != expected)
        m_faults << where + QStringLiteral(": Shift+Tab does not go back the way Tab came");
}

// Opens what a control opens, walks it and closes it again.
void TestKeyboardWalk::followLayer(const QString &where, QWidget *layer, QWidget *opener, int depth)
{
    const QPointer<QWidget> alive(layer);
    m_layers.append(where);
    if (auto *drawer = qobject_cast<MyDrawer *>(layer);
        drawer && !QTest::qWaitFor([drawer] { return Layers::slidOut(drawer); }, kLayerMs))
        m_faults << where + QStringLiteral(": the drawer does not slide out");
    if (!contains(layer, focused())) {
        m_faults << where + QStringLiteral(": opens with the focus left on ") + describe(focused());
        // The walk goes on from the layer's first control.
        if (QWidget *first = firstStopIn(layer))
            first->setFocus(Qt::TabFocusReason);
    }
    Chain chain;
    walkBothWays(where, layer, &chain);
    if (depth < 2 && alive) {
        const std::function<bool()> reopen = [this, alive, opener] {
            if (!Layers::closed(alive))
                return true;
            if (!opener || !opener->isVisible())
                return false;
            opener->setFocus(Qt::TabFocusReason);
            if (pressable(faceOf(opener)))
                pressFace(faceOf(opener));
            else
                pressKey(opener, Qt::Key_Space);
            return settle() && alive && !Layers::closed(alive);
        };
        pressStops(where, chain.stops, layer, depth + 1, reopen);
    }
    if (!alive || Layers::closed(alive))
        return;
    QWidget *target = contains(layer, focused()) ? focused() : layer;
    pressKey(target, Qt::Key_Escape);
    if (!QTest::qWaitFor(
            [&alive] {
                if (auto *drawer = qobject_cast<MyDrawer *>(alive.data()))
                    return !drawer->isOpen() && !drawer->isVisible();
                return Layers::closed(alive);
            },
            kLayerMs)) {
        m_faults << where + QStringLiteral(": Esc does not close it");
        Layers::close(alive);
        QVERIFY(settle());
        return;
    }
    QVERIFY(settle());
    if (opener && opener->isVisible() && focused() != opener)
        m_faults << where + QStringLiteral(": closing leaves the focus on ") + describe(focused())
                + QStringLiteral(", not back on ") + describe(opener);
}

// Presses `stop` (or its painted `part`) and follows what opened. False when
// the screen could not be reached again afterwards.
bool TestKeyboardWalk::pressAndFollow(const QString &where, QWidget *stop, QAccessibleInterface *part, QWidget *layer,
    int depth, const std::function<bool()> &reopen)
{
    const QString name = part ? part->text(QAccessible::Name) : nameOf(stop);
    const QString at = where + QStringLiteral(" > ") + (name.isEmpty() ? describe(stop) : name);
    const QString key
        = (layer ? layer->objectName() + QLatin1Char('/') : QString()) + describe(stop) + QLatin1Char('/') + name;
    if (m_followed.contains(key))
        return true;
    m_followed.insert(key);
    const QPointer<QWidget> before = Layers::topLayer(m_window.get());
    stop->setFocus(Qt::TabFocusReason);
    if (part)
        pressFace(part);
    else if (pressable(faceOf(stop)))
        pressFace(faceOf(stop));
    else
        pressKey(stop, Qt::Key_Space);
    if (!settle())
        return false;
    QWidget *now = Layers::topLayer(m_window.get());
    if (now && now != before.data())
        followLayer(at, now, stop, depth);
    if (QTest::currentTestFailed())
        return false;
    return layer ? reopen() : restore();
}

void TestKeyboardWalk::pressStops(const QString &where, const QList<QPointer<QWidget>> &stops, QWidget *layer,
    int depth, const std::function<bool()> &reopen)
{
    // Tables first: the cells chosen there make controls live.
    for (const QPointer<QWidget> &stop : stops) {
        auto *table = qobject_cast<QAbstractItemView *>(stop.data());
        if (!table || !table->isVisible() || skipped(table, layer))
            continue;
        // The painted controls of a table: one of each kind.
        QSet<QString> kinds;
        for (int i = 0; stop && faceOf(table) && i < faceOf(table)->childCount() && kinds.size() < 8; ++i) {
            QAccessibleInterface *part = faceOf(table)->child(i);
            if (!part || part->object() || !pressable(part) || part->state().disabled || part->state().invisible)
                continue;
            QString kind = part->text(QAccessible::Name);
            kind.remove(QRegularExpression(QStringLiteral("[0-9:：.￥]")));
            kind.prepend(QString::number(int(part->role())));
            if (kinds.contains(kind))
                continue;
            kinds.insert(kind);
            if (!pressAndFollow(where, table, part, layer, depth, reopen))
                return;
        }
        if (stop && stop->isVisible() && !pressAndFollow(where, stop, nullptr, layer, depth, reopen))
            return;
    }
    // Then every other control there is now, from the last: those that take
    // the screen to another day or page (which lets the chosen cells go) come
    // before the ones the cells made live.
    QList<QPointer<QWidget>> now;
    QWidget *root = layer ? layer : m_window.get();
    for (QWidget *w : KitFocus::tabStops(root)) {
        if (!qobject_cast<QAbstractItemView *>(w))
            now.prepend(w);
    }
    for (const QPointer<QWidget> &stop : std::as_const(now)) {
        if (!stop || !stop->isVisible() || !stop->isEnabled() || skipped(stop, layer))
            continue;
        if (!pressAndFollow(where, stop, nullptr, layer, depth, reopen))
            return;
    }
}

// Walks the screen shown from its first stop, presses each of its stops and
// walks what they open, walks it again as the presses left it, then does the
// same for each choice of its rows of tabs and segments, two rows deep.
void TestKeyboardWalk::walkScreen(const QString &where, QStringList &choices)
{
    QVERIFY(settle());
    m_signature = signature();
    // From the start of the window: where Tab goes when nothing has the focus.
    m_window->setFocus(Qt::OtherFocusReason);
    pressKey(m_window.get(), Qt::Key_Tab);
    Chain chain;
    walkBothWays(where, nullptr, &chain);
    QStringList order;
    for (const QPointer<QWidget> &stop : std::as_const(chain.stops))
        order.append(stop ? stop->objectName() : QString());
    const QStringList buttons {
        QStringLiteral("windowMinimize"), QStringLiteral("windowMaximize"), QStringLiteral("windowClose")};
    if (chain.closed && order.mid(order.size() - 3) != buttons)
        m_faults << where + QStringLiteral(": the window buttons are not last: ") + order.join(QLatin1Char(','));
    checkPageTogether(where, chain);
    m_followed.clear();
    pressStops(where, chain.stops, nullptr, 0, {});
    QVERIFY(restore());
    // Again as the presses left it (a cell chosen makes the operation buttons
    // live, a row pressed shows its side panel), and what came is pressed.
    m_window->setFocus(Qt::OtherFocusReason);
    pressKey(m_window.get(), Qt::Key_Tab);
    Chain after;
    walkBothWays(where + QStringLiteral(" after the presses"), nullptr, &after);
    pressStops(where, after.stops, nullptr, 0, {});
    QVERIFY(restore());

    if (choices.size() >= 2)
        return;
    QStringList rowsHandled;
    // A walk may build a row anew (the booking page's project tabs).
    QList<QPointer<ChoiceRow>> rows;
    for (ChoiceRow *row : m_window->findChildren<ChoiceRow *>())
        rows.append(row);
    for (const QPointer<ChoiceRow> &row : std::as_const(rows)) {
        if (!row || !row->isVisible())
            continue;
        const QStringList titles = titlesOf(row);
        const QString rowKey = keyOf(row);
        if (titles.size() < 2 || rowsHandled.contains(rowKey) || choices.contains(rowKey))
            continue;
        rowsHandled.append(rowKey);
        const int back = row->currentIndex();
        for (qsizetype i = 0; i < titles.size(); ++i) {
            if (i == back)
                continue;
            const std::function<bool()> outer = m_reach;
            QStringList deeper = choices;
            deeper.append(rowKey);
            m_reach = [outer, title = titles.at(i), rowKey, this] { return outer && outer() && choose(title, rowKey); };
            // The row shows one of its choices: the next one is pressed there.
            QVERIFY2(
                choose(titles.at(i), rowKey) || m_reach(), qPrintable(where + QStringLiteral(" > ") + titles.at(i)));
            walkScreen(where + QStringLiteral(" > ") + titles.at(i), deeper);
            m_reach = outer;
            if (QTest::currentTestFailed())
                return;
        }
        // Back to the choice the row showed, for the rows after it.
        QVERIFY(choose(titles.value(back), rowKey) || (m_reach() && choose(titles.value(back), rowKey)));
        m_signature = signature();
    }
}

void TestKeyboardWalk::reportFaults()
{
    for (const QString &fault : std::as_const(m_faults))
        qWarning().noquote() << fault;
    QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(m_faults.size())));
}

void TestKeyboardWalk::screensWalkRound_data()
{
    QTest::addColumn<QString>("screen");
    // How many drawers, panels, dialogs and flyouts the walk opens at least.
    QTest::addColumn<int>("layers");
    QTest::addRow("sign-in") << "login" << 0;
    QTest::addRow("registration") << "register" << 2;
    QTest::addRow("password reset") << "reset" << 0;
    QTest::addRow("home") << "home" << 1;
    QTest::addRow("booking") << "booking" << 8;
    QTest::addRow("members") << "member" << 8;
    QTest::addRow("statements") << "statement" << 4;
    QTest::addRow("finance") << "finance" << 2;
    QTest::addRow("settings") << "setting" << 12;
}

// Every screen and each of its tabs and segments: Tab and Shift+Tab come back
// to the first stop, every stop has a name and a role, the window buttons come
// last; every layer a control opens takes the focus, keeps Tab inside, closes
// on Esc and gives the focus back to the control.
void TestKeyboardWalk::screensWalkRound()
{
    QFETCH(QString, screen);
    QFETCH(int, layers);
    const bool auth
        = screen == QLatin1String("login") || screen == QLatin1String("register") || screen == QLatin1String("reset");
    QVERIFY(makeWindow(!auth));
    if (auth) {
        m_reach = [screen] {
            auto *login = ControllerRegistry::find<LoginController>();
            if (screen == QLatin1String("reset")) {
                Router::instance().go(QStringLiteral("/resetPwd"));
            } else {
                Router::instance().go(QStringLiteral("/login"));
                login = ControllerRegistry::find<LoginController>();
                if (!login)
                    return false;
                if (screen == QLatin1String("register")) {
                    if (!login->isRegister())
                        login->openRegister();
                } else if (login->isRegister()) {
                    login->leaveRegisterKeepingInput();
                }
            }
            return settle();
        };
    } else {
        m_reach = [this, screen] { return openSection(screen); };
    }
    QVERIFY(m_reach());
    QStringList choices;
    walkScreen(screen, choices);
    // What the walk opened, for whoever reads the log.
    qInfo().noquote() << m_layers.size() << "layers:" << m_layers.join(QStringLiteral("; "));
    reportFaults();
    // The walk went into what the screen opens, not only past it.
    QVERIFY2(m_layers.size() >= layers, qPrintable(QString::number(m_layers.size())));
}

void TestKeyboardWalk::layersTakeTheFocusAndGiveItBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("opener");
    QTest::addRow("添加支付方式 drawer") << "setting" << QStringList {QStringLiteral("支付设置")} << "addPaymentTile";
    QTest::addRow("新增会员 drawer") << "member" << QStringList {} << "addMemberButton";
    QTest::addRow("booking calendar flyout") << "booking" << QStringList {} << "calendarFlyout";
    QTest::addRow("user menu") << "home" << QStringList {} << "navUserBlock";
}

// The control that opens a layer from the keyboard gives it the focus (its
// first control, never the mask or the screen behind it), and gets it back
// when Esc closes it.
void TestKeyboardWalk::layersTakeTheFocusAndGiveItBack()
{
    QFETCH(QString, section);
    QFETCH(QStringList, choices);
    QFETCH(QString, opener);
    QVERIFY(makeWindow(true));
    QVERIFY(openSection(section));
    for (const QString &choice : std::as_const(choices))
        QVERIFY(choose(choice));
    QWidget *control = shownChild(m_window.get(), [&](QWidget *found) { return found->objectName() == opener; });
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), control);
    pressKey(control, Qt::Key_Space);
    QVERIFY(settle());
    QPointer<QWidget> layer = Layers::topLayer(m_window.get());
    QVERIFY(layer);
    if (auto *drawer = qobject_cast<MyDrawer *>(layer.data()))
        QTRY_VERIFY(Layers::slidOut(drawer));
    QVERIFY2(contains(layer, focused()), qPrintable(describe(focused())));
    QVERIFY(!qobject_cast<ContentMask *>(focused()));
    // A drawer or a dialog: the first control of its form (a flyout's card
    // says which of its controls has it: a calendar its days, a list its rows).
    if (auto *drawer = qobject_cast<MyDrawer *>(layer.data()))
        QCOMPARE(describe(focused()), describe(firstStopIn(drawer->content())));
    else if (auto *dialog = qobject_cast<DialogLayer *>(layer.data()))
        QCOMPARE(describe(focused()), describe(firstStopIn(dialog->body())));
    m_window->grab().save(screenshotPath(QStringLiteral("keyboard_opened_%1.png").arg(opener)));
    for (int presses = 0; presses < 30; ++presses) {
        pressKey(focused(), Qt::Key_Tab, presses % 4 == 3 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(contains(layer, focused()), qPrintable(describe(focused())));
    }
    pressKey(focused(), Qt::Key_Escape);
    QTRY_VERIFY(Layers::closed(layer));
    QVERIFY(settle());
    QCOMPARE(describe(focused()), describe(control));
}

// The customers' side panel opens beside the table from the keyboard (Space
// on a row) with the keyboard in it, and gives it back to the table when it
// closes.
void TestKeyboardWalk::sidePanelTakesTheFocusAndGivesItBack_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addRow("closed by the page") << false;
    QTest::addRow("closed by Esc") << true;
}

void TestKeyboardWalk::sidePanelTakesTheFocusAndGivesItBack()
{
    QFETCH(bool, byEscape);
    QVERIFY(makeWindow(true));
    QVERIFY(openSection(QStringLiteral("member")));
    auto *rows = m_window->findChild<QAbstractItemView *>(QStringLiteral("customerRows"));
    auto *panel = m_window->findChild<QWidget *>(QStringLiteral("customerPanel"));
    QVERIFY(rows && panel);
    QTRY_VERIFY(rows->model()->rowCount() > 0);
    QVERIFY(!panel->isVisible());
    rows->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), rows);
    pressKey(rows, Qt::Key_Space);
    QVERIFY(settle());
    QVERIFY(panel->isVisible());
    QVERIFY2(contains(panel, focused()), qPrintable(describe(focused())));
    QCOMPARE(focused(), firstStopIn(panel));
    m_window->grab().save(screenshotPath(QStringLiteral("keyboard_opened_customerPanel.png")));
    auto *members = ControllerRegistry::find<MemberController>();
    QVERIFY(members);
    if (byEscape)
        pressKey(focused(), Qt::Key_Escape);
    else
        members->closeCustomerPanel();
    QVERIFY(settle());
    QCOMPARE(members->selectedCustomerId(), 0);
    QVERIFY(!panel->isVisible());
    QCOMPARE(focused(), rows);
}

// 固订: the drawer opens with the keyboard in it, so a Space typed there goes
// into its field and not to the grid behind (where it would choose another
// cell and empty the form).
void TestKeyboardWalk::spaceInTheFixedBookingDrawerStaysThere()
{
    QVERIFY(makeWindow(true));
    QVERIFY(openSection(QStringLiteral("booking")));
    QWidget *grid = shownChild(m_window.get(), [](QWidget *found) { return found->inherits("BookingGridBody"); });
    QVERIFY(grid);
    // A free cell is chosen from the keyboard: Space on the cell that has it.
    grid->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), grid);
    pressKey(grid, Qt::Key_Space);
    QVERIFY(settle());
    QWidget *fixed = shownChild(m_window.get(), [](QWidget *found) {
        return found->objectName().startsWith(QLatin1String("operateButton"))
            && nameOf(found) == QStringLiteral("固订");
    });
    QVERIFY(fixed);
    QTRY_VERIFY(fixed->isEnabled());
    fixed->setFocus(Qt::TabFocusReason);
    pressKey(fixed, Qt::Key_Space);
    QVERIFY(settle());
    auto *drawer = qobject_cast<MyDrawer *>(Layers::topLayer(m_window.get()));
    QVERIFY(drawer);
    QTRY_VERIFY(Layers::slidOut(drawer));
    QVERIFY2(contains(drawer, focused()), qPrintable(describe(focused())));
    // The first field of the form has the keyboard: a name and a Space go in.
    auto *field = qobject_cast<QLineEdit *>(focused());
    QVERIFY2(field, qPrintable(describe(focused())));
    QTest::keyClicks(field, QStringLiteral("Li"));
    pressKey(field, Qt::Key_Space);
    QTest::keyClicks(field, QStringLiteral("Lei"));
    QCOMPARE(field->text(), QStringLiteral("Li Lei"));
    m_window->grab().save(screenshotPath(QStringLiteral("keyboard_fixed_booking_typed.png")));
    QVERIFY(drawer->isOpen());
}

// A drawer that closes slides shut for a moment, still showing: the focus is
// back on the control that opened it at once, and Tab goes on from there
// through the page, not into the drawer that is going.
void TestKeyboardWalk::tabPassesOverADrawerSlidingShut()
{
    MainWindow window;
    auto *column = new QVBoxLayout(window.screenArea());
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    QPushButton *opener = button(QStringLiteral("opener"));
    pageColumn->addWidget(opener);
    pageColumn->addWidget(button(QStringLiteral("next")));
    column->addWidget(new NavigationContent(page));
    auto *form = new QWidget;
    auto *formColumn = new QVBoxLayout(form);
    formColumn->addWidget(new QLineEdit);
    auto *drawer = new MyDrawer({.title = QStringLiteral("预订"), .content = form}, page);
    window.showReady();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    opener->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), opener);
    drawer->setOpen(true);
    QTRY_VERIFY(Layers::slidOut(drawer));
    QVERIFY2(contains(drawer, focused()), qPrintable(describe(focused())));

    drawer->setOpen(false);
    QCOMPARE(focused(), opener);
    QVERIFY(drawer->isVisible());
    for (int presses = 0; presses < 6; ++presses) {
        pressKey(focused(), Qt::Key_Tab, presses < 3 ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY2(!contains(drawer, focused()), qPrintable(describe(focused())));
    }
    QVERIFY(drawer->isVisible());
    QTRY_VERIFY(!drawer->isVisible());
}

void TestKeyboardWalk::aControlMadeLaterTakesItsPlace_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("order");
    QTest::addRow("added at the end of its column") << "append" << QStringList {"top", "a1", "a2", "b", "bottom"};
    QTest::addRow("inserted between two") << "insert" << QStringList {"top", "a1", "b", "a2", "bottom"};
    QTest::addRow("a body in place of one going") << "replace" << QStringList {"top", "c1", "c2", "bottom"};
    QTest::addRow("moved in its column") << "move" << QStringList {"top", "a2", "a1", "bottom"};
}

// A control made after the window showed (a list's cards, a tab's body built
// anew) or moved in its column comes in Tab order where it shows, not after
// every other control of the window.
void TestKeyboardWalk::aControlMadeLaterTakesItsPlace()
{
    QFETCH(QString, how);
    QFETCH(QStringList, order);
    MainWindow window;
    auto *column = new QVBoxLayout(window.screenArea());
    column->addWidget(button(QStringLiteral("top")));
    auto *panel = new QWidget;
    auto *panelColumn = new QVBoxLayout(panel);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->addWidget(button(QStringLiteral("a1")));
    bodyColumn->addWidget(button(QStringLiteral("a2")));
    panelColumn->addWidget(body);
    column->addWidget(panel);
    column->addWidget(button(QStringLiteral("bottom")));
    window.showReady();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QWidget *made = nullptr;
    if (how == QLatin1String("append") || how == QLatin1String("insert")) {
        made = button(QStringLiteral("b"));
        bodyColumn->insertWidget(how == QLatin1String("append") ? 2 : 1, made);
    } else if (how == QLatin1String("replace")) {
        body->hide();
        body->deleteLater();
        made = new QWidget;
        auto *madeColumn = new QVBoxLayout(made);
        madeColumn->addWidget(button(QStringLiteral("c1")));
        madeColumn->addWidget(button(QStringLiteral("c2")));
        panelColumn->addWidget(made);
    } else {
        made = window.findChild<QWidget *>(QStringLiteral("a1"));
        bodyColumn->removeWidget(made);
        bodyColumn->insertWidget(1, made);
    }
    made->show();

    auto *top = window.findChild<QWidget *>(QStringLiteral("top"));
    top->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), top);
    QStringList walked {top->objectName()};
    for (qsizetype presses = 1; presses < order.size(); ++presses) {
        pressKey(focused(), Qt::Key_Tab);
        walked.append(focused()->objectName());
    }
    QCOMPARE(walked, order);
}

void TestKeyboardWalk::screensPartsMadeLaterComeWhereTheyShow_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("made");
    QTest::addRow("a statement's panel, built anew for its segment") << "statement"
                                                                     << "cardOperateSegment"
                                                                     << "rechargePanel";
    QTest::addRow("the 自定义 range, made anew past midnight") << "finance"
                                                               << "trendSegment"
                                                               << "trendRange";
}

// Parts of a screen that a view makes anew once the window shows: Tab from
// the segment before them reaches them, not the navigation pane after the
// window's last control.
void TestKeyboardWalk::screensPartsMadeLaterComeWhereTheyShow()
{
    QFETCH(QString, section);
    QFETCH(QString, segment);
    QFETCH(QString, made);
    const QDateTime lateEvening(QDate(2026, 3, 18), QTime(23, 59));
    QDateTime now = lateEvening;
    Clock::setForTesting([&now] { return now; });
    const auto restoreClock = qScopeGuard([] { Clock::setForTesting({}); });
    QVERIFY(makeWindow(true));
    QVERIFY(openSection(section));
    auto *segments = shownChild(m_window.get(), [&segment](QWidget *w) { return w->objectName() == segment; });
    QVERIFY(segments);
    const QPointer<QWidget> before
        = shownChild(m_window.get(), [&made](QWidget *w) { return w->objectName() == made; });
    // The segment's second choice: the statements show its panel anew, the
    // finance page's trend offers the new day with a range made anew.
    now = lateEvening.addSecs(120);
    const QString second = section == QLatin1String("finance") ? QStringLiteral("本月") : QStringLiteral("会员充值");
    QVERIFY(choose(second, keyOf(qobject_cast<ChoiceRow *>(segments))));
    QWidget *part = nullptr;
    QTRY_VERIFY((part = shownChild(m_window.get(), [&made](QWidget *w) { return w->objectName() == made; }))
        && part != before.data());
    QWidget *last = KitFocus::tabStops(segments).value(KitFocus::tabStops(segments).size() - 1);
    QVERIFY(last);
    last->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), last);
    pressKey(last, Qt::Key_Tab);
    QVERIFY2(contains(part, focused()), qPrintable(describe(focused())));
}

// 下一页 on the page before the last: the last page disables it, and the focus
// goes to its neighbour in the pager, not out of it.
void TestKeyboardWalk::lastPageKeepsTheFocusInThePager()
{
    QVERIFY(makeWindow(true));
    QVERIFY(openSection(QStringLiteral("statement")));
    QVERIFY(choose(QStringLiteral("延期")));
    QPushButton *next = nullptr;
    for (QPushButton *found : m_window->findChildren<QPushButton *>(QStringLiteral("pageNext"))) {
        if (found->isVisible())
            next = found;
    }
    QVERIFY(next);
    QTRY_VERIFY(next->isEnabled());
    next->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), next);
    auto *bar = qobject_cast<PageBar *>(next->parentWidget());
    QVERIFY(bar && bar->pageCount() > 1);
    // Page by page to the last: the keyboard stays on 下一页 until it goes.
    for (int page = bar->currentPage(); page < bar->pageCount() - 1; ++page) {
        QCOMPARE(focused(), next);
        pressKey(next, Qt::Key_Space);
        QVERIFY(settle());
    }
    QCOMPARE(bar->currentPage(), bar->pageCount() - 1);
    QVERIFY(!next->isEnabled());
    QVERIFY2(contains(bar, focused()), qPrintable(describe(focused())));
    QCOMPARE(focused(), bar->pageButton(bar->pageCount() - 1));
}

void TestKeyboardWalk::aControlThatGoesPassesTheFocusToItsNeighbour_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("goesTo");
    QTest::addRow("hidden, to the next") << "a2"
                                         << "hide"
                                         << "a3";
    QTest::addRow("hidden last, to the one before") << "a3"
                                                    << "hide"
                                                    << "a2";
    QTest::addRow("disabled, to the next") << "a2"
                                           << "disable"
                                           << "a3";
    QTest::addRow("disabled last, to the one before") << "a3"
                                                      << "disable"
                                                      << "a2";
    QTest::addRow("its row hidden, to the one before") << "a2"
                                                       << "hide row"
                                                       << "a1";
    QTest::addRow("its row disabled, to the one before") << "a2"
                                                         << "disable row"
                                                         << "a1";
    QTest::addRow("deleted, to the next") << "a2"
                                          << "delete"
                                          << "a3";
    QTest::addRow("its row deleted, to the one before") << "a3"
                                                        << "delete row"
                                                        << "a1";
    QTest::addRow("the panel's only one hidden, to the page's") << "b1"
                                                                << "hide"
                                                                << "a3";
    QTest::addRow("the page's only one hidden, the page holds it") << "c1"
                                                                   << "hide"
                                                                   << "pageC";
    // Qt lets the focus go to nobody when a control's panel is disabled or
    // deleted: it goes to the nearest control around the panel, not to the
    // page's first one (its tab bar).
    QTest::addRow("its panel disabled, to the panel after it") << "a2"
                                                               << "disable panel"
                                                               << "b1";
    QTest::addRow("its panel deleted, to the panel after it") << "a2"
                                                              << "delete panel"
                                                              << "b1";
    QTest::addRow("the last panel disabled, to the one before") << "b1"
                                                                << "disable panel"
                                                                << "a3";
    QTest::addRow("the last panel deleted while a drawer slides shut, to the one before") << "b1"
                                                                                          << "delete panel leaving"
                                                                                          << "a3";
}

// A page (in the kit's frame) of two panels under an app bar, and a second
// page; when the control with the focus goes, the focus goes to its
// neighbour in its panel, else in its page, never to the app bar.
void TestKeyboardWalk::aControlThatGoesPassesTheFocusToItsNeighbour()
{
    QFETCH(QString, focus);
    QFETCH(QString, how);
    QFETCH(QString, goesTo);
    MainWindow window;
    auto *column = new QVBoxLayout(window.screenArea());
    column->addWidget(button(QStringLiteral("appBar")));
    auto *content = new QWidget;
    auto *pageColumn = new QVBoxLayout(content);
    pageColumn->addWidget(button(QStringLiteral("tabBar")));
    auto *panelA = new PanelBox(QStringLiteral("A"));
    panelA->body()->addWidget(button(QStringLiteral("a1")));
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(button(QStringLiteral("a2")));
    rowLayout->addWidget(button(QStringLiteral("a3")));
    panelA->body()->addWidget(row);
    auto *panelB = new PanelBox(QStringLiteral("B"));
    panelB->body()->addWidget(button(QStringLiteral("b1")));
    pageColumn->addWidget(panelA);
    pageColumn->addWidget(panelB);
    // A drawer of the page on its way out: Tab no longer stops in it.
    auto *drawer = new QWidget;
    auto *drawerColumn = new QVBoxLayout(drawer);
    drawerColumn->addWidget(button(QStringLiteral("inDrawer")));
    pageColumn->addWidget(drawer);
    drawer->setVisible(how.endsWith(QLatin1String("leaving")));
    KitFocus::setLeaving(drawer, true);
    column->addWidget(new NavigationContent(content));
    auto *pageC = new QWidget;
    pageC->setObjectName(QStringLiteral("pageC"));
    auto *cColumn = new QVBoxLayout(pageC);
    cColumn->addWidget(button(QStringLiteral("c1")));
    auto *frameC = new NavigationContent(pageC);
    column->addWidget(frameC);
    column->addWidget(button(QStringLiteral("after")));
    window.showReady();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *target = window.findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), target);
    QWidget *gone = target;
    if (how.contains(QLatin1String(" row")))
        gone = row;
    else if (how.contains(QLatin1String(" panel")))
        gone = contains(panelA, target) ? static_cast<QWidget *>(panelA) : panelB;
    if (how.startsWith(QLatin1String("hide")))
        gone->hide();
    else if (how.startsWith(QLatin1String("disable")))
        gone->setEnabled(false);
    else
        delete gone;
    QTRY_VERIFY(focused());
    QWidget *expected = goesTo == QLatin1String("pageC") ? frameC : window.findChild<QWidget *>(goesTo);
    QVERIFY(expected);
    if (goesTo == QLatin1String("pageC"))
        QVERIFY2(contains(frameC, focused()), qPrintable(describe(focused())));
    else
        QCOMPARE(focused()->objectName(), expected->objectName());
}

// A multi-line field passes Tab and Shift+Tab on as any field does, and types
// no tab character: 我的场馆's 详细地址, 新增会员's 备注.
void TestKeyboardWalk::multiLineFieldsPassTabOn()
{
    QVERIFY(makeWindow(true));
    struct Place {
        QString section;
        QStringList choices;
        QString opener;
    };
    const QList<Place> places {
        {QStringLiteral("setting"), {QStringLiteral("我的场馆")}, QString()},
        {QStringLiteral("member"), {}, QStringLiteral("addMemberButton")},
    };
    int fields = 0;
    for (const Place &place : places) {
        QVERIFY(openSection(place.section));
        for (const QString &choice : place.choices)
            QVERIFY(choose(choice));
        if (!place.opener.isEmpty()) {
            auto *opener = m_window->findChild<QWidget *>(place.opener);
            QVERIFY(opener);
            pressFace(faceOf(opener));
            QVERIFY(settle());
        }
        for (QPlainTextEdit *edit : m_window->findChildren<QPlainTextEdit *>()) {
            if (!edit->isVisible() || !edit->isEnabled())
                continue;
            ++fields;
            edit->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(focused(), edit);
            const QString text = edit->toPlainText();
            pressKey(edit, Qt::Key_Tab);
            QVERIFY2(focused() != edit, qPrintable(describe(edit)));
            QCOMPARE(edit->toPlainText(), text);
            pressKey(focused(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(focused(), edit);
            pressKey(edit, Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY2(focused() != edit, qPrintable(describe(edit)));
            QCOMPARE(edit->toPlainText(), text);
        }
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
        pressKey(focused() ? focused() : m_window.get(), Qt::Key_Escape);
        QVERIFY(settle());
    }
    QVERIFY(fields >= 2);
}

// After a sign-in the keyboard is on the home page's first control.
void TestKeyboardWalk::signInLeavesTheFocusOnTheHomePage()
{
    const QByteArray payload = QByteArray(R"({"employeeId":1,"orgId":1})")
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    m_server.setScript("/account/login",
        ScriptedHttpServer::answer(200, R"({"code":200,"token":"head.)" + payload + R"(.sign","roleStr":"1,2,3,4,5,6",
              "info":{"orgName":"星河体育中心","employeeName":"管理员","mobile":"13800138000","avatar":""}})"));
    QVERIFY(makeWindow(false));
    auto *login = ControllerRegistry::find<LoginController>();
    QVERIFY(login);
    login->accountController.setText(QStringLiteral("13800138000"));
    login->passwordController.setText(QStringLiteral("secret-1"));
    login->codeController.setText(login->captchaController.code());
    auto *submit = m_window->findChild<QWidget *>(QStringLiteral("loginSubmit"));
    QVERIFY(submit);
    submit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), submit);
    pressKey(submit, Qt::Key_Return);
    QTRY_COMPARE(Router::instance().location(), QStringLiteral("/home"));
    QVERIFY(settle());
    auto *home = m_window->findChild<QWidget *>(QStringLiteral("homePage"));
    QVERIFY(home);
    QVERIFY2(contains(home, focused()), qPrintable(describe(focused())));
    QCOMPARE(focused(), firstStopIn(home));
}

QTEST_MAIN(TestKeyboardWalk)
#include "test_keyboard_walk.moc"
