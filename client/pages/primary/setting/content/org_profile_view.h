#pragma once

#include "pages/primary/setting/content/setting_screen.h"

class CommonSelectButton;

// "我的场馆": the organisation profile form and "保存". Object names:
// "orgNameField", "industrySelect", "orgTelField", "orgEmailField",
// "regionSelect", "orgAddressField", "saveOrgProfile".
class OrgProfileScreen : public SettingScreen {
    Q_OBJECT
public:
    explicit OrgProfileScreen(SettingController *controller, QWidget *parent = nullptr);

private:
    void refresh();

    CommonSelectButton *m_industry = nullptr;
    CommonSelectButton *m_region = nullptr;
};
