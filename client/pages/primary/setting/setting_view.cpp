/*
 * Builds the settings page: a tab bar over a stack of tab screens, with a content mask and one
 * drawer per side panel laid over the same area. The SettingController holds the state. Tab taps
 * and mask or drawer closes call into it, and its tabIndexChanged and drawerChanged signals drive
 * showTab and showPanels, which copy that state into the widgets. On accountStateCleared every
 * screen reloads and both views resync. buildArea must run before the signals are connected,
 * because showTab and showPanels use the widgets it creates.
 */
#include "pages/primary/setting/setting_view.h"

#include "pages/primary/setting/setting_controller.h"
#include "pages/secondary/login/region_picker_dialog.h"
#include "widget/navigation_content.h"
#include "session/controller_registry.h"
#include "widget/content_mask.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

// m_screens is built from *m_controller, which works because m_controller is declared before
// m_screens in the class, and members are initialised in declaration order.
SettingIndexPage::SettingIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<SettingController>())),
      m_screens(settingScreens(*m_controller))
{
    setObjectName(QStringLiteral("settingPage"));
    // "所在地" of the profile picks a place with the registration's picker.
    RegionPickerDialog::ensureInstalled();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildArea runs here, before any connect or showAll, because those dereference m_tabBar,
    // m_tabScreens and m_mask, which are created inside it.
    layout->addWidget(new NavigationContent(buildArea()));

    connect(m_controller, &SettingController::tabIndexChanged, this, &SettingIndexPage::showTab);
    connect(m_controller, &SettingController::drawerChanged, this, &SettingIndexPage::showPanels);
    // After a sign-out every screen and panel shows what it would if built
    // now: the state of no account, which every settings controller holds by
    // then.
    const auto showAll = [this] {
        for (SettingScreen *screen : screens())
            screen->load();
        showTab();
        showPanels();
    };
    connect(m_controller, &Controller::accountStateCleared, this, showAll);
    // Run once now so that the freshly built widgets match the controller's current tab, drawer
    // and screen data.
    showAll();
}

// The order is the tabs, then the venue segments, then the panels' screens. The pointers stay
// owned by m_screens and live as long as the page.
QList<SettingScreen *> SettingIndexPage::screens() const
{
    QList<SettingScreen *> all;
    for (const std::unique_ptr<SettingScreen> &tab : m_screens.tabs)
        all.append(tab.get());
    for (const std::unique_ptr<SettingScreen> &segment : m_screens.venueSegments)
        all.append(segment.get());
    for (const SettingPanel &panel : m_screens.panels)
        all.append(panel.screen.get());
    return all;
}

QWidget *SettingIndexPage::buildArea()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("settingArea"));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QStringList titles;
    // Pages are added in the same order as the titles, so a tab index is also a stack index.
    // showTab relies on this by giving both the same value.
    m_tabScreens = new QStackedWidget;
    m_tabScreens->setObjectName(QStringLiteral("settingTabScreens"));
    for (const std::unique_ptr<SettingScreen> &tab : m_screens.tabs) {
        titles.append(tab->title());
        m_tabScreens->addWidget(tab->widget());
    }
    SettingController *controller = m_controller;
    // The bar starts at the controller's index. A tap only tells the controller, and the bar is
    // moved back through tabIndexChanged and showTab.
    m_tabBar = new MyTab({titles, controller->tabIndex(), [controller](int index) { controller->tapTab(index); }});
    m_tabBar->setObjectName(QStringLiteral("settingTabs"));
    auto *tabRow = new QVBoxLayout;
    tabRow->setContentsMargins(20, 10, 20, 0);
    tabRow->addWidget(m_tabBar, 0, Qt::AlignLeft);
    column->addLayout(tabRow);
    column->addWidget(new TabSeparator);
    auto *screens = new QVBoxLayout;
    screens->setContentsMargins(20, 20, 20, 20);
    screens->addWidget(m_tabScreens);
    column->addLayout(screens, 1);

    // Over the whole page, the tab bar included: a click beside an open panel
    // only closes the panel.
    m_mask = new ContentMask({controller->drawerOpen(), {},
                                 [controller](bool open) {
                                     // Only a close reaches the controller. The mask's open state
                                     // follows drawerOpen through showPanels.
                                     if (!open)
                                         controller->closeSidePanel();
                                 }},
        area);
    // Each drawer is parented to the area so it overlays it. The footer flag sets both buttons
    // together, and onConfirm is left unset when the plan has no confirm.
    for (const SettingPanel &plan : m_screens.panels) {
        MyDrawer::Params params;
        params.title = plan.screen->title();
        params.content = plan.screen->widget();
        params.showCancel = plan.hasFooter;
        params.showConfirm = plan.hasFooter;
        params.onClose = [controller] { controller->closeSidePanel(); };
        if (plan.confirm)
            params.onConfirm = plan.confirm;
        params.width = plan.width;
        auto *drawer = new MyDrawer(std::move(params), area);
        drawer->setObjectName(QStringLiteral("settingPanel%1").arg(plan.number));
        m_panels.append({plan.number, drawer});
    }
    return area;
}

// This is a linear scan of the number–drawer pairs in build order. It returns the first match, or
// nullptr for a number no plan used.
MyDrawer *SettingIndexPage::panel(int number) const
{
    for (const auto &[panelNumber, drawer] : m_panels) {
        if (panelNumber == number)
            return drawer;
    }
    return nullptr;
}

void SettingIndexPage::showTab()
{
    m_tabBar->setCurrentIndex(m_controller->tabIndex());
    m_tabScreens->setCurrentIndex(m_controller->tabIndex());
}

void SettingIndexPage::showPanels()
{
    const bool open = m_controller->drawerOpen();
    // setOpen is called only when the state differs, so a repeated drawerChanged does not toggle
    // the mask or the drawers again.
    if (m_mask->isOpen() != open)
        m_mask->setOpen(open);
    for (const auto &[number, drawer] : m_panels) {
        // At most the one drawer whose number equals drawerIndex is out, and only while drawerOpen
        // holds. For example, open with index 3 puts out panel 3 and closes the others.
        const bool out = open && number == m_controller->drawerIndex();
        if (drawer->isOpen() != out)
            drawer->setOpen(out);
    }
}
