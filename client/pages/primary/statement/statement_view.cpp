#include "pages/primary/statement/statement_view.h"

#include "common/controller_registry.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/secondary/navigation/navigation_content.h"

#include <QVBoxLayout>

#include <memory>

StatementIndexPage::StatementIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<StatementController>()))
{
    setObjectName(QStringLiteral("statementPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(makeSectionTitle(QStringLiteral("报表"))));
}
