#include "pages/primary/home/home_view.h"

#include "pages/secondary/navigation/navigation_content.h"

#include <QVBoxLayout>

HomeIndexPage::HomeIndexPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(makeSectionTitle(QStringLiteral("首页"))));
}
