#include "pages/primary/member/member_view.h"

#include "common/controller_registry.h"
#include "pages/primary/member/member_controller.h"
#include "pages/secondary/navigation/navigation_content.h"

#include <QVBoxLayout>

#include <memory>

MemberIndexPage::MemberIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<MemberController>()))
{
    setObjectName(QStringLiteral("memberPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(makeSectionTitle(QStringLiteral("会员"))));
}
