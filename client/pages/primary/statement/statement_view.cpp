/*
 * Builds the statements page: a tab bar over a body that is one of two statement contents, chosen
 * by the controller's tabIndex. The page puts a new StatementController into the registry and
 * keeps the pointer it returns. Tab taps go to tapTab. The body is rebuilt when the controller
 * reports a new tab index or clears the account's state.
 */
#include "pages/primary/statement/statement_view.h"

#include "pages/primary/statement/content/card_operate_content.h"
#include "pages/primary/statement/content/venue_booking_content.h"
#include "pages/primary/statement/statement_controller.h"
#include "widget/navigation_content.h"
#include "session/controller_registry.h"
#include "widget/my_tab.h"

#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int kMargin = 20;
}

StatementIndexPage::StatementIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<StatementController>()))
{
    setObjectName(QStringLiteral("statementPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin);
    column->setSpacing(0);
    MyTab::Params tabs;
    tabs.titles = {QStringLiteral("卡操作报表"), QStringLiteral("订场报表")};
    tabs.currentIndex = m_controller->tabIndex();
    // The lambda captures the controller pointer by value rather than `this`.
    StatementController *controller = m_controller;
    tabs.onChange = [controller](int index) { controller->tapTab(index); };
    m_tab = new MyTab(std::move(tabs));
    m_tab->setObjectName(QStringLiteral("statementTab"));
    column->addWidget(m_tab);
    column->addWidget(new TabSeparator);
    column->addSpacing(kMargin);
    layout->addWidget(new NavigationContent(content));

    connect(m_controller, &StatementController::tabIndexChanged, this, [this](int index) {
        m_tab->setCurrentIndex(index);
        showBody();
    });
    connect(m_controller, &Controller::accountStateCleared, this, [this] {
        // After the account state is cleared, the tab and body follow the controller's tabIndex
        // again.
        m_tab->setCurrentIndex(m_controller->tabIndex());
        showBody();
    });
    showBody();
}

void StatementIndexPage::showBody()
{
    // The old body is deleted before the new one is built, so only one statement panel sits in the
    // column. The new body is added with stretch 1 so it fills the space below the tab, separator
    // and spacing.
    delete m_body;
    m_body = m_controller->tabIndex() == 0 ? buildCardOperateStatementContent(m_controller)
                                           : buildVenueBookingStatementContent(m_controller);
    auto *column = static_cast<QVBoxLayout *>(m_tab->parentWidget()->layout());
    column->addWidget(m_body, 1);
}
