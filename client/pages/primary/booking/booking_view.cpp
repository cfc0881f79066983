/*
 * Builds the booking page: a stacked layout shows either a prompt to create a project or the body,
 * which holds the project tabs, the control row, the grid, the bottom bar, and a mask and side
 * drawers drawn over them. The page keeps the controller that the registry returns and redraws
 * itself from the controller's signals. A change of projects picks the prompt or the body and
 * refreshes the tabs. A change of drawer opens at most the one drawer whose index matches. A
 * cleared account does both, shows the drawers again and scrolls the tabs back to the start. The
 * operation buttons' actions are handed to the controller as closures.
 */
#include "pages/primary/booking/booking_view.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/primary/booking/content/bottom_bar.h"
#include "pages/primary/booking/content/control_row.h"
#include "pages/primary/booking/popup/booking_drawers.h"
#include "pages/primary/booking/popup/operation_popups.h"
#include "session/controller_registry.h"
#include "session/shell_links.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/common_button.h"
#include "widget/content_mask.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"
#include "widget/navigation_content.h"
#include "widget/scroll_bar_shell.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// Stretches above and below keep the text and button centred vertically. The widget is returned
// without a parent and is taken over by whatever layout adds it.
QWidget *noProjectPrompt()
{
    auto *prompt = new QWidget;
    prompt->setObjectName(QStringLiteral("bookingNoProject"));
    auto *column = new QVBoxLayout(prompt);
    column->addStretch(1);
    auto *text = new QLabel(QStringLiteral("您还没有创建项目和场地，创建项目和场地后才能使用订场功能"));
    applyTextStyle(text, TextStyles::bodyMedium.in(KitTheme::textMuted));
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    CommonButton::Params params;
    params.width = 100;
    params.height = 30;
    params.backgroundColor = KitTheme::blue;
    params.child = kitText(QStringLiteral("前往创建"), TextStyles::body.in(KitTheme::textOnFill));
    params.onPressed = [] {
        // Selects the settings section when the role shows it, without
        // reloading it.
        ShellLinks::current().selectModule(6);
    };
    auto *button = new CommonButton(std::move(params));
    button->setObjectName(QStringLiteral("bookingCreateProject"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return prompt;
}

// A linear search on the project id. It returns -1 when no project matches, and so also for an
// empty list. Example: ids {5, 9} with current id 9 give 1.
int currentProjectIndex(const BookingController *c)
{
    for (int i = 0; i < c->projectList().size(); ++i) {
        if (c->projectList().at(i).id == c->currentProjectId())
            return i;
    }
    return -1;
}

} // namespace

BookingIndexPage::BookingIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<BookingController>()))
{
    setObjectName(QStringLiteral("bookingPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("bookingArea"));
    layout->addWidget(new NavigationContent(area));
    m_stack = new QStackedLayout(area);
    m_prompt = noProjectPrompt();
    // The prompt is the stack's first page, so it shows until showProjectsOrPrompt picks a page at
    // the end of the constructor.
    m_stack->addWidget(m_prompt);

    BookingController *c = m_controller;
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("bookingBody"));
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTabs());
    column->addWidget(new TabSeparator);
    // The control row's callback opens the order detail popup over this page.
    auto *controls = new BookingControlRow(c, [this] { BookingPopups::showOrderDetail(this, m_controller); });
    column->addWidget(controls);
    auto *gridArea = new QWidget;
    auto *gridLayout = new QHBoxLayout(gridArea);
    // The grid block starts where the control row's contents start.
    gridLayout->setContentsMargins(35, 0, 35, 0);
    // The grid's callback passes the row of a lock tap through, so the whole-ground lock popup
    // opens for that row.
    m_grid = new BookingGridFrame(c, [this](int row) { BookingPopups::showWholeGroundLock(this, m_controller, row); });
    gridLayout->addWidget(m_grid);
    column->addWidget(gridArea, 1);
    column->addWidget(new TabSeparator);
    column->addWidget(new BookingBottomBar(c));
    m_stack->addWidget(m_body);
    // A booking starts on the grid: Tab goes from it to what acts on the
    // cells it chose (they stand above it), then on to the bottom bar.
    QWidget *previous = m_grid->body();
    // The focus chain runs grid body → each selection control in the order the row returns them.
    for (QWidget *control : controls->selectionControls()) {
        KitFocus::placeAfter(control, previous);
        previous = control;
    }

    // The mask is a child of m_body, so it hides with the body while the prompt shows. Closing it
    // writes the state back through setDrawerOpen.
    m_mask = new ContentMask({c->drawerOpen(), {}, [c](bool open) { c->setDrawerOpen(open); }}, m_body);
    m_mask->setObjectName(QStringLiteral("bookingMask"));
    // One drawer for each plan. Its initial open state matches the controller. A plan without
    // content gets an empty widget, and footer and confirm are set only when the plan has them.
    for (const BookingDrawerPlan &plan : bookingDrawerPlans()) {
        MyDrawer::Params params;
        params.open = c->drawerOpen() && c->drawerIndex() == plan.index;
        params.title = plan.title;
        params.content = plan.content ? plan.content(c) : new QWidget;
        if (plan.footer)
            params.footer = plan.footer(c);
        params.onClose = [c] { c->closeDrawer(); };
        if (plan.confirm)
            params.onConfirm = [c, confirm = plan.confirm] { confirm(c); };
        params.width = 640;
        auto *drawer = new MyDrawer(std::move(params), m_body);
        drawer->setObjectName(QStringLiteral("bookingDrawer%1").arg(plan.index));
        // Drawers stay in plan order, and drawer() and showDrawers look them up by this index.
        m_drawers.append({plan.index, drawer});
    }

    assignOperateTaps();
    // Prompt or body first, then titles and current index, so the tabs always reflect the new
    // list.
    connect(c, &BookingController::projectsChanged, this, [this] {
        showProjectsOrPrompt();
        refreshTabs();
    });
    connect(c, &BookingController::drawerChanged, this, &BookingIndexPage::showDrawers);
    // The next account starts with its first tabs in view, and no project,
    // no drawer of the last one.
    connect(c, &Controller::accountStateCleared, this, [this] {
        m_tabs->scrollArea()->horizontalScrollBar()->setValue(0);
        showProjectsOrPrompt();
        refreshTabs();
        showDrawers();
    });
    // Syncs the initial tabs and page, since no signal has fired yet.
    refreshTabs();
    showProjectsOrPrompt();
}

MyDrawer *BookingIndexPage::drawer(int index) const
{
    // Returns the first drawer whose plan index matches, or nullptr when none does.
    for (const auto &[i, drawer] : m_drawers) {
        if (i == index)
            return drawer;
    }
    return nullptr;
}

void BookingIndexPage::assignOperateTaps()
{
    BookingController *c = m_controller;
    // The controller outlives the page: a tap after the page is gone opens
    // nothing over it.
    const QPointer<BookingIndexPage> page(this);
    // `over` wraps a popup function taking (page, controller) into a void closure that does
    // nothing once the page is destroyed.
    const auto over = [page, c](auto show) {
        return std::function<void()>([page, c, show] {
            if (page)
                show(page.data(), c);
        });
    };
    // A tap's position in the list is its button index. 0 is the booking form, 1–5 are the cancel,
    // checkout, lock, unlock and extend popups, and 6 and 7 open the fixed booking form with 7 and
    // 8.
    const QList<std::function<void()>> taps {
        [c] { c->forms().openBookingForm(); },
        over(&BookingPopups::showCancelConfirm),
        over(&BookingPopups::showCheckout),
        over(&BookingPopups::showLock),
        over(&BookingPopups::showUnlock),
        over(&BookingPopups::showExtend),
        [c] { c->forms().openFixedBookingForm(7); },
        [c] { c->forms().openFixedBookingForm(8); },
    };
    for (int i = 0; i < taps.size(); ++i)
        c->setOperateButtonTap(i, taps.at(i));
}

void BookingIndexPage::showProjectsOrPrompt()
{
    // No mask and no drawer without a project: they belong to the body.
    m_stack->setCurrentWidget(m_controller->projectList().isEmpty() ? m_prompt : m_body);
}

QWidget *BookingIndexPage::buildTabs()
{
    BookingController *c = m_controller;
    // Choosing a tab passes the tab's index to selectProject, so tab order must match projectList
    // order.
    auto *tabs = new MyTab({{}, currentProjectIndex(c), [c](int index) { c->selectProject(index); }, {}});
    tabs->setObjectName(QStringLiteral("bookingProjectTabs"));
    tabs->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto *shell = new ScrollBarShell({tabs, KitTheme::frame, nullptr});
    shell->setObjectName(QStringLiteral("bookingProjectTabStrip"));
    QAbstractScrollArea *area = shell->scrollArea();
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only horizontal scrolling is allowed: a long row of project names scrolls sideways inside a
    // strip fixed at the tab height.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    shell->setFixedHeight(MyTab::kHeight);
    m_tabs = shell;
    m_tabRow = tabs;
    return shell;
}

void BookingIndexPage::refreshTabs()
{
    BookingController *c = m_controller;
    QStringList titles;
    for (const ProjectRecord &project : c->projectList())
        titles.append(project.projectName);
    // The tabs stay, whatever the projects are called: a renamed or another
    // project's tab keeps its place, and the tab that the keyboard is on
    // keeps the focus.
    if (titles != m_tabTitles)
        m_tabRow->setTitles(titles);
    // m_tabTitles starts empty, so an empty project list never calls setTitles.
    m_tabTitles = titles;
    // Set on every refresh, even when the titles are unchanged. It is -1 when the current id is
    // not in the list.
    m_tabRow->setCurrentIndex(currentProjectIndex(c));
}

void BookingIndexPage::showDrawers()
{
    const bool open = m_controller->drawerOpen();
    // The mask follows the open flag directly.
    m_mask->setOpen(open);
    for (const auto &[index, drawer] : m_drawers) {
        const bool shown = open && m_controller->drawerIndex() == index;
        // Only drawers whose state differs are touched. Example: with the drawer open at index 8,
        // drawer 8 opens and any other open drawer closes; with it closed, all of them close.
        if (drawer->isOpen() == shown)
            continue;
        drawer->setOpen(shown);
    }
}
