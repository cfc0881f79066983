/*
 * Builds the finance page as a two-tab switcher over a statistics view and a bill view that share
 * one controller. The tab strip reports clicks to the controller, and the controller, not the
 * strip, decides what is shown: tabIndexChanged and accountStateCleared both lead to refreshTab,
 * which aligns the strip and the stacked pages with the controller's index.
 */
#include "pages/primary/finance/finance_view.h"

#include "pages/primary/finance/content/bill_view.h"
#include "pages/primary/finance/content/statistics_view.h"
#include "pages/primary/finance/finance_controller.h"
#include "widget/navigation_content.h"
#include "session/controller_registry.h"
#include "widget/my_tab.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

// The controller pointer comes from the registry, so every view built here is handed the
// registered controller.
FinanceIndexPage::FinanceIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<FinanceController>()))
{
    setObjectName(QStringLiteral("financePage"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("financeContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The strip starts at the controller's saved tab, and its change callback only forwards the
    // index to chooseTab; the displayed page changes when the controller signals back.
    m_tabs = new MyTab({.titles = {QStringLiteral("营业统计"), QStringLiteral("收支明细")},
        .currentIndex = m_controller->tabIndex(),
        .onChange = [controller = m_controller](int index) { controller->chooseTab(index); }});
    column->addWidget(m_tabs);
    column->addWidget(new TabSeparator);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("financeTabPages"));
    m_statistics = new FinanceStatisticsView(m_controller);
    // Page order in the stack matters: index 0 is statistics and index 1 is bills, matching the
    // tab titles.
    m_pages->addWidget(m_statistics);
    m_bills = new BillContentView(m_controller);
    m_pages->addWidget(m_bills);
    column->addWidget(m_pages, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(content));
    connect(m_controller, &FinanceController::tabIndexChanged, this, &FinanceIndexPage::refreshTab);
    connect(m_controller, &Controller::accountStateCleared, this, &FinanceIndexPage::refreshTab);
    refreshTab();
}

void FinanceIndexPage::refreshTab()
{
    m_tabs->setCurrentIndex(m_controller->tabIndex());
    // Any controller index other than 1 shows the statistics page, so an out-of-range index never
    // leaves the stack without a page.
    m_pages->setCurrentIndex(m_controller->tabIndex() == 1 ? 1 : 0);
}
