#include "pages/primary/finance/finance_view.h"

#include "common/controller_registry.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/secondary/navigation/navigation_content.h"

#include <QVBoxLayout>

#include <memory>

FinanceIndexPage::FinanceIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<FinanceController>()))
{
    setObjectName(QStringLiteral("financePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(makeSectionTitle(QStringLiteral("财务"))));
}
