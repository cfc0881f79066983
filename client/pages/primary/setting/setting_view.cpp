#include "pages/primary/setting/setting_view.h"

#include "common/controller_registry.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/secondary/navigation/navigation_content.h"

#include <QVBoxLayout>

#include <memory>

SettingIndexPage::SettingIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<SettingController>()))
{
    setObjectName(QStringLiteral("settingPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(makeSectionTitle(QStringLiteral("设置"))));
}
