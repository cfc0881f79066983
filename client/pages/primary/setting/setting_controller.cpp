#include "pages/primary/setting/setting_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "pages/secondary/login/region_logic.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"

namespace {

// A text of the profile map: "" for a missing key or JSON null.
QString profileText(const Json &profile, std::string_view key)
{
    return JsonUtils::optionalField(profile, key).value_or(QString());
}

qint64 idOf(const JsonView &record)
{
    return JsonUtils::field(record, "id").toLongLong();
}

} // namespace

void SettingController::notify(void (SettingController::*signal)())
{
    Q_EMIT(this->*signal)();
    Q_EMIT changed();
}

void SettingController::sendCommand(
    const QString &kind, const QString &path, const FormData &body, std::function<void()> done, const QObject *dialog)
{
    // Checked before a reply ticket is taken: a new ticket would make the
    // command on its way look superseded.
    if (commands().isBusy(kind))
        return;
    auto handler = commands().once(
        kind, latest(kind, [sender = CommandDialog(dialog), done = std::move(done)](std::optional<BaseEntity> reply) {
            if (!reply)
                return;
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            sender.close();
            Feedback::success(reply->message());
            if (done)
                done();
        }));
    NetworkTool::instance().post(path, body, this, std::move(*handler));
}

void SettingController::onInit()
{
    getIndustryList();
    getProjectDefaultTypes();
}

void SettingController::clearAccountState()
{
    m_tabIndex = 0;
    m_venueSegmentIndex = 0;
    m_drawerOpen = false;
    m_drawerIndex = 0;
    m_myEmployeeId.clear();
    // Custom project types were typed for the account signed out.
    getProjectDefaultTypes();

    m_projectList = Json::array();
    m_currentProjectName.clear();
    m_currentProjectId = 0;
    m_groundList = Json::array();
    groundSearchController.clear();
    resetProjectForm();
    customProjectTypeController.clear();
    m_groundProjectItems.clear();
    resetGroundForm();
    m_groundProjectId = 0;
    editGroundNameController.clear();
    editGroundSortController.clear();
    m_templateProjectItems.clear();
    m_templateProjectName.clear();
    m_templateProjectId = 0;
    m_allGroundsSelected = false;

    orgNameController.clear();
    m_industryName.clear();
    m_orgTypeCode.clear();
    orgTelController.clear();
    orgEmailController.clear();
    m_regionText.clear();
    m_orgProvince.clear();
    m_orgCity.clear();
    m_orgDistrict.clear();
    orgAddressController.clear();

    m_paymentPatternList.clear();
    paymentNameController.clear();

    clearStaffState();
    clearPricingState();

    Q_EMIT tabIndexChanged();
    Q_EMIT venueSegmentIndexChanged();
    Q_EMIT drawerChanged();
    Q_EMIT projectListChanged();
    Q_EMIT currentProjectChanged();
    Q_EMIT groundListChanged();
    Q_EMIT projectFormChanged();
    Q_EMIT groundFormChanged();
    Q_EMIT templateFormChanged();
    Q_EMIT orgProfileChanged();
    Q_EMIT paymentPatternListChanged();
    Q_EMIT changed();
}

// ---- page ----

void SettingController::loadData()
{
    m_myEmployeeId = StorageKeys::employeeId.value();
    getEmpList();
    getOrgInfo();
    getGroundList();
    getOrgProjectList();
    getDepartmentListData();
    getPaymentPatternListData();
    getEmployeePermissionList();
    getPriceRulesList();
    getCardTypeList();
    getPriceTemplateList();
}

void SettingController::tapTab(int index)
{
    setTabIndex(index);
    loadData();
}

void SettingController::setTabIndex(int index)
{
    change(m_tabIndex, index, &SettingController::tabIndexChanged);
}

void SettingController::setVenueSegmentIndex(int index)
{
    change(m_venueSegmentIndex, index, &SettingController::venueSegmentIndexChanged);
}

void SettingController::openSidePanel(int index)
{
    setDrawerIndex(index);
    change(m_drawerOpen, true, &SettingController::drawerChanged);
}

void SettingController::setDrawerIndex(int index)
{
    change(m_drawerIndex, index, &SettingController::drawerChanged);
}

void SettingController::closeSidePanel()
{
    change(m_drawerOpen, false, &SettingController::drawerChanged);
}

void SettingController::getIndustryList()
{
    m_industryList = SettingLogic::industryChoices();
    notify(&SettingController::orgProfileChanged);
}

void SettingController::getProjectDefaultTypes()
{
    m_projectTypeItems = SettingLogic::defaultProjectTypes();
    notify(&SettingController::projectFormChanged);
}

// ---- projects and grounds ----

void SettingController::setCurrentProject(const QString &name, qint64 id)
{
    if (name == m_currentProjectName && id == m_currentProjectId)
        return;
    m_currentProjectName = name;
    m_currentProjectId = id;
    notify(&SettingController::currentProjectChanged);
}

void SettingController::getOrgProjectList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_project"), this,
        latest(QStringLiteral("projects"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // Only the first answer with a project while none is current
            // picks one; afterwards only a tap in the column changes it.
            const bool firstCurrent = m_currentProjectName.isEmpty() && !list->empty();
            if (firstCurrent) {
                const Json first = list->front();
                setCurrentProject(JsonUtils::field(first, "projectName"), idOf(first));
            }
            m_projectList = *list;
            m_groundProjectItems.clear();
            m_templateProjectItems.clear();
            for (const JsonView project : *list) {
                const ProjectItem item {JsonUtils::field(project, "projectName"), idOf(project)};
                m_groundProjectItems.append(item);
                m_templateProjectItems.append(item);
            }
            notify(&SettingController::projectListChanged);
            if (firstCurrent)
                getGroundList();
        }));
}

void SettingController::getGroundList()
{
    // No project of this organisation is current yet: there is none to ask
    // grounds for (a fixed first id would be another organisation's).
    if (m_currentProjectId == 0)
        return;
    const qint64 projectId = m_currentProjectId;
    // The ground list spells its project key with a small "i".
    const FormData query {
        {QStringLiteral("projectid"), projectId},
        {QStringLiteral("search"), groundSearchController.text()},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), query, this,
        latest(QStringLiteral("grounds"), [this, projectId](std::optional<BaseEntity> reply) {
            // The table shows the current project's grounds under its name:
            // an answer for another project is not taken.
            if (projectId != m_currentProjectId)
                return;
            const Json *list = successList(reply);
            if (!list)
                return;
            m_groundList = *list;
            notify(&SettingController::groundListChanged);
        }));
}

void SettingController::selectProject(const Json &project)
{
    setCurrentProject(JsonUtils::field(project, "projectName"), idOf(project));
    getGroundList();
}

void SettingController::resetProjectForm()
{
    m_projectType.clear();
    m_boardScale.clear();
    m_boardStartTime = SettingLogic::kBoardStartPlaceholder;
    m_boardEndTime = SettingLogic::kBoardEndPlaceholder;
    m_projectMinNum.clear();
    projectSortController.clear();
    notify(&SettingController::projectFormChanged);
}

void SettingController::setProjectType(const QString &type)
{
    change(m_projectType, type, &SettingController::projectFormChanged);
}

void SettingController::setBoardScale(const QString &scale)
{
    change(m_boardScale, scale, &SettingController::projectFormChanged);
}

void SettingController::setBoardStartTime(const QString &time)
{
    change(m_boardStartTime, time, &SettingController::projectFormChanged);
}

void SettingController::setBoardEndTime(const QString &time)
{
    change(m_boardEndTime, time, &SettingController::projectFormChanged);
}

void SettingController::setProjectMinNum(const QString &minimum)
{
    change(m_projectMinNum, minimum, &SettingController::projectFormChanged);
}

void SettingController::addCustomProjectType(const QObject *dialog)
{
    const QString name = customProjectTypeController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入项目类型名称")}}))
        return;
    CommandDialog(dialog).close();
    Feedback::success(QStringLiteral("添加成功"));
    m_projectTypeItems.append(name);
    customProjectTypeController.clear();
    notify(&SettingController::projectFormChanged);
}

void SettingController::addProject(const QObject *dialog)
{
    using SettingLogic::kBoardEndPlaceholder;
    using SettingLogic::kBoardStartPlaceholder;
    if (!passesChecks({
            {!m_projectType.isEmpty(), QStringLiteral("请选择项目类型")},
            {!m_boardScale.isEmpty(), QStringLiteral("请选择看板刻度")},
            {m_boardStartTime != kBoardStartPlaceholder, QStringLiteral("请选择开始时间")},
            {m_boardEndTime != kBoardEndPlaceholder, QStringLiteral("请选择结束时间")},
            {!m_projectMinNum.isEmpty(), QStringLiteral("请选择单次起订数量")},
        }))
        return;
    const FormData body = SettingLogic::createProjectBody(
        {m_projectType, m_boardScale, m_boardStartTime, m_boardEndTime, m_projectMinNum, projectSortController.text()});
    // Through the catalogue: the dashboard's set-up steps and booking's
    // projects follow it.
    VenueCatalogue::instance().write(VenueChange::of(VenueChange::Kind::ProjectAdded), QStringLiteral("createProject"),
        QStringLiteral("/setting/create_project"), body, CommandDialog(dialog), [this] { getOrgProjectList(); });
}

void SettingController::resetGroundForm()
{
    groundNameController.clear();
    groundSortController.clear();
    m_groundProjectName.clear();
    notify(&SettingController::groundFormChanged);
}

void SettingController::chooseGroundProject(const ProjectItem &item)
{
    m_groundProjectName = item.label;
    m_groundProjectId = item.id;
    notify(&SettingController::groundFormChanged);
}

void SettingController::createGround(const QObject *dialog)
{
    const QString name = groundNameController.text();
    if (!passesChecks({
            {!name.isEmpty(), QStringLiteral("请输入场地名称")},
            {!m_groundProjectName.isEmpty(), QStringLiteral("请选择所属项目")},
        }))
        return;
    const qint64 projectId = m_groundProjectId;
    const FormData body {
        {QStringLiteral("groundName"), name},
        {QStringLiteral("projectId"), projectId},
        {QStringLiteral("sort"), groundSortController.text()},
    };
    sendCommand(
        QStringLiteral("createGround"), QStringLiteral("/setting/create_venue"), body,
        [this, projectId] {
            // The project column shows the new ground count.
            getOrgProjectList();
            if (projectId == m_currentProjectId)
                getGroundList();
        },
        dialog);
}

void SettingController::fillGroundEditForm(const Json &ground)
{
    editGroundNameController.setText(JsonUtils::field(ground, "groundName"));
    editGroundSortController.setText(JsonUtils::field(ground, "sort"));
}

void SettingController::updateGround(const Json &ground, const QObject *dialog)
{
    const QString name = editGroundNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入场地名称")}}))
        return;
    const FormData body {
        {QStringLiteral("id"), JsonUtils::field(ground, "id")},
        {QStringLiteral("groundName"), name},
        {QStringLiteral("sort"), editGroundSortController.text()},
    };
    sendCommand(
        QStringLiteral("updateGround"), QStringLiteral("/setting/update_ground"), body, [this] { getGroundList(); },
        dialog);
}

void SettingController::removeGround(const Json &ground, const QObject *dialog)
{
    const FormData body {
        {QStringLiteral("id"), JsonUtils::field(ground, "id")},
        {QStringLiteral("projectId"), JsonUtils::field(ground, "projectId")},
    };
    sendCommand(
        QStringLiteral("removeGround"), QStringLiteral("/setting/remove_ground"), body,
        [this] {
            getGroundList();
            getOrgProjectList();
        },
        dialog);
}

void SettingController::chooseTemplateProject(const ProjectItem &item)
{
    m_templateProjectName = item.label;
    m_allGroundsSelected = false;
    m_templateProjectId = item.id;
    notify(&SettingController::templateFormChanged);
    getDjGroundList();
}

// ---- organisation profile ----

void SettingController::setRegion(const QString &province, const QString &city, const QString &district)
{
    m_orgProvince = province;
    m_orgCity = city;
    m_orgDistrict = district;
    // A profile without any place shows the face's placeholder, not "//".
    const bool none = province.isEmpty() && city.isEmpty() && district.isEmpty();
    m_regionText = none ? QString() : SettingLogic::regionText(province, city, district);
}

void SettingController::getOrgInfo()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_org_info"), this,
        latest(QStringLiteral("orgInfo"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (!info)
                return;
            orgNameController.setText(profileText(*info, "orgName"));
            // A code outside the table shows no industry and is sent back as
            // it came: only the user's choice changes it.
            const std::optional<Json> type = info->find("orgType");
            const bool hasType = type && !type->isNull();
            m_industryName = hasType ? SettingLogic::industryName(*type).value_or(QString()) : QString();
            m_orgTypeCode = hasType ? JsonUtils::toText(*type) : QString();
            orgTelController.setText(profileText(*info, "tel"));
            orgEmailController.setText(profileText(*info, "email"));
            setRegion(profileText(*info, "province"), profileText(*info, "city"), profileText(*info, "distinct"));
            orgAddressController.setText(profileText(*info, "address"));
            notify(&SettingController::orgProfileChanged);
        }));
}

void SettingController::chooseIndustry(const QString &name)
{
    m_industryName = name;
    m_orgTypeCode = SettingLogic::industryCode(name);
    notify(&SettingController::orgProfileChanged);
}

void SettingController::getResult()
{
    RegionPicker *picker = RegionPicker::current();
    if (!picker)
        return;
    picker->pick(this, [this](std::optional<RegionChoice> choice) {
        if (!choice)
            return;
        setRegion(choice->province, choice->city, choice->district.isEmpty() ? choice->city : choice->district);
        notify(&SettingController::orgProfileChanged);
    });
}

void SettingController::editVenue()
{
    const QString name = orgNameController.text();
    if (!passesChecks({
            {!name.isEmpty(), QStringLiteral("请输入门店名称")},
            {!orgTelController.text().isEmpty(), QStringLiteral("请输入联系电话")},
            {!orgEmailController.text().isEmpty(), QStringLiteral("请输入邮箱")},
            {!orgAddressController.text().isEmpty(), QStringLiteral("请输入详细地址")},
        }))
        return;
    const FormData body {
        {QStringLiteral("orgName"), name},
        {QStringLiteral("orgType"), m_orgTypeCode},
        {QStringLiteral("tel"), orgTelController.text()},
        {QStringLiteral("email"), orgEmailController.text()},
        {QStringLiteral("province"), m_orgProvince},
        {QStringLiteral("city"), m_orgCity},
        {QStringLiteral("distinct"), m_orgDistrict},
        {QStringLiteral("address"), orgAddressController.text()},
    };
    // The shell follows the catalogue's change with the new name.
    VenueCatalogue::instance().write(VenueChange::organisation(name), QStringLiteral("editVenue"),
        QStringLiteral("/setting/edit_org_info"), body, CommandDialog(), [name] {
            // The next start shows the saved name before anything is loaded.
            StorageKeys::orgName.set(name);
        });
}

// ---- payment methods ----

void SettingController::getPaymentPatternListData()
{
    // Settings manages every payment method, switched on or not.
    NetworkTool::instance().get(QStringLiteral("/setting/get_payment_pattern"), this,
        latest(QStringLiteral("payments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_paymentPatternList = listFromJson<PaymentPatternModel>(*list);
            notify(&SettingController::paymentPatternListChanged);
        }));
}

void SettingController::editPaymentPatternStatus(const PaymentPatternModel &method)
{
    const FormData body {
        {QStringLiteral("id"), method.id},
        {QStringLiteral("status"), SettingLogic::switchedPaymentStatus(method.status)},
    };
    // One change at a time per method; the switches of others stay free.
    // The catalogue asks again for the available methods that every payment
    // select offers.
    VenueCatalogue::instance().write(VenueChange::of(VenueChange::Kind::PaymentMethodsEdited),
        QStringLiteral("paymentStatus:") + method.id, QStringLiteral("/setting/edit_payment_status"), body,
        CommandDialog(), [this] {
            // The switch moves when the reloaded list says so.
            getPaymentPatternListData();
        });
}

void SettingController::addPaymentPattern()
{
    const QString name = paymentNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入支付名称")}}))
        return;
    const FormData body {{QStringLiteral("paymentTypeName"), name}};
    VenueCatalogue::instance().write(VenueChange::of(VenueChange::Kind::PaymentMethodsEdited),
        QStringLiteral("addPaymentPattern"), QStringLiteral("/setting/create_payment_pattern"), body, CommandDialog(),
        [this] {
            getPaymentPatternListData();
            paymentNameController.clear();
            // Back to the list, unless the user closed the panels meanwhile.
            if (m_drawerOpen && m_drawerIndex == NewPaymentMethodPanel)
                openSidePanel(PaymentMethodsPanel);
        });
}
