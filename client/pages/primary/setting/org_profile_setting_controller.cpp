/*
 * Holds the "我的场馆" profile form. onInit fills the industry choices, and getOrgInfo copies a loaded
 * profile into the text controllers and the state. chooseIndustry and getResult change the
 * industry and the place. editVenue checks the texts and writes the profile through the venue
 * catalogue. Changes to the industry or the place are announced with orgProfileChanged.
 */
#include "pages/primary/setting/org_profile_setting_controller.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/form_check.h"
#include "pages/primary/setting/setting_logic.h"
#include "pages/secondary/login/region_logic.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"

void OrgProfileSettingController::onInit()
{
    getIndustryList();
}

void OrgProfileSettingController::getIndustryList()
{
    m_industryList = SettingLogic::industryChoices();
    Q_EMIT orgProfileChanged();
}

void OrgProfileSettingController::setRegion(const QString &province, const QString &city, const QString &district)
{
    m_state.orgProvince = province;
    m_state.orgCity = city;
    m_state.orgDistrict = district;
    // A profile without any place shows the face's placeholder, not "//".
    const bool none = province.isEmpty() && city.isEmpty() && district.isEmpty();
    // For example, a profile with only a province set still goes through SettingLogic::regionText;
    // only all three parts empty give the empty text.
    m_state.regionText = none ? QString() : SettingLogic::regionText(province, city, district);
}

void OrgProfileSettingController::getOrgInfo()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_org_info"), this,
        latest(QStringLiteral("orgInfo"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            const std::optional<SettingLogic::OrgProfile> profile
                = info ? SettingLogic::OrgProfile::fromJson(*info) : std::nullopt;
            // A failed request or a reply that does not parse leaves every field as it was and
            // emits nothing.
            if (!profile)
                return;
            orgNameController.setText(profile->orgName);
            // A code outside the table shows no industry and is sent back as
            // it came: only the user's choice changes it.
            m_state.industryName = profile->industryName;
            m_state.orgTypeCode = profile->orgTypeCode;
            orgTelController.setText(profile->tel);
            orgEmailController.setText(profile->email);
            // setRegion emits nothing itself; the single orgProfileChanged below covers the
            // industry and the place together.
            setRegion(profile->province, profile->city, profile->district);
            orgAddressController.setText(profile->address);
            Q_EMIT orgProfileChanged();
        }));
}

void OrgProfileSettingController::chooseIndustry(const QString &name)
{
    m_state.industryName = name;
    // The code follows from the chosen name through SettingLogic::industryCode, so name and code
    // change together.
    m_state.orgTypeCode = SettingLogic::industryCode(name);
    Q_EMIT orgProfileChanged();
}

void OrgProfileSettingController::getResult()
{
    RegionPicker *picker = RegionPicker::current();
    if (!picker)
        return;
    picker->pick(this, [this](std::optional<RegionChoice> choice) {
        // A cancelled pick (no choice) keeps the old place.
        if (!choice)
            return;
        // A place without a district takes the city as its district: province P, city C and an
        // empty district are stored as P, C, C.
        setRegion(choice->province, choice->city, choice->district.isEmpty() ? choice->city : choice->district);
        Q_EMIT orgProfileChanged();
    });
}

void OrgProfileSettingController::editVenue()
{
    const QString name = orgNameController.text();
    // The four texts are checked in this order; the industry and the place are not checked, and
    // when passesChecks fails nothing is sent.
    if (!passesChecks({
            {!name.isEmpty(), QStringLiteral("请输入门店名称")},
            {!orgTelController.text().isEmpty(), QStringLiteral("请输入联系电话")},
            {!orgEmailController.text().isEmpty(), QStringLiteral("请输入邮箱")},
            {!orgAddressController.text().isEmpty(), QStringLiteral("请输入详细地址")},
        }))
        return;
    // The region fields come from the state, so they hold the last loaded or picked place, never
    // typed text.
    const FormData body {
        {QStringLiteral("orgName"), name},
        {QStringLiteral("orgType"), m_state.orgTypeCode},
        {QStringLiteral("tel"), orgTelController.text()},
        {QStringLiteral("email"), orgEmailController.text()},
        {QStringLiteral("province"), m_state.orgProvince},
        {QStringLiteral("city"), m_state.orgCity},
        {QStringLiteral("distinct"), m_state.orgDistrict},
        {QStringLiteral("address"), orgAddressController.text()},
    };
    // The shell follows the catalogue's change with the new name.
    VenueCatalogue::instance().write(VenueChange::organisation(name), QStringLiteral("editVenue"),
        QStringLiteral("/setting/edit_org_info"), body, CommandDialog(), [name] {
            // The next start shows the saved name before anything is loaded.
            StorageKeys::orgName.set(name);
        });
}
