#pragma once

#include <QWidget>

class CommonSelectButton;
class OrgProfileSettingController;

// "我的场馆": the organisation profile form and "保存". Object names:
// "orgNameField", "industrySelect", "orgTelField", "orgEmailField",
// "regionSelect", "orgAddressField", "saveOrgProfile".
class OrgProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit OrgProfileScreen(OrgProfileSettingController *controller, QWidget *parent = nullptr);

    void load();

private:
    OrgProfileSettingController *m_controller;
    CommonSelectButton *m_industry = nullptr;
    CommonSelectButton *m_region = nullptr;
};
