#pragma once

#include "common/text_controller.h"
#include "pages/primary/setting/setting_screen_controller.h"

#include <QString>
#include <QStringList>

// "我的场馆": the organisation profile as loaded, edited in its inputs, the
// industry and the place chosen, and "保存", which renames the organisation
// everywhere through the venue catalogue.
class OrgProfileSettingController : public SettingScreenController {
    Q_OBJECT
public:
    OrgProfileSettingController() { keepForAccount(m_state); }

    void getOrgInfo();

    // The industry select, made by the start hook: the same for every account.
    const QStringList &industryList() const { return m_industryList; }
    void getIndustryList();

    TextController orgNameController {this};
    const QString &industryName() const { return m_state.industryName; }
    const QString &orgTypeCode() const { return m_state.orgTypeCode; }
    void chooseIndustry(const QString &name);
    TextController orgTelController {this};
    TextController orgEmailController {this};
    const QString &regionText() const { return m_state.regionText; }
    const QString &orgProvince() const { return m_state.orgProvince; }
    const QString &orgCity() const { return m_state.orgCity; }
    const QString &orgDistrict() const { return m_state.orgDistrict; }
    TextController orgAddressController {this};
    // The place picker (the registration's) over the page.
    void getResult();
    // "保存".
    void editVenue();

Q_SIGNALS:
    // industryName and regionText; the profile's texts tell of themselves.
    void orgProfileChanged();

protected:
    void onInit() override;

private:
    void setRegion(const QString &province, const QString &city, const QString &district);

    QStringList m_industryList;

    // Everything the screen holds of the account signed in.
    struct State {
        QString industryName;
        QString orgTypeCode;
        QString regionText;
        QString orgProvince;
        QString orgCity;
        QString orgDistrict;
    };
    State m_state;
};
