#pragma once

#include "common/json.h"
#include "common/page_bar_controller.h"
#include "common/text_controller.h"
#include "model/department_model.h"
#include "model/employee_model.h"
#include "model/payment_pattern_model.h"
#include "pages/primary/setting/pricing_logic.h"
#include "pages/primary/setting/setting_logic.h"
#include "pages/primary/setting/staff_logic.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One project as a select of the forms offers it: its name and its id.
struct ProjectItem {
    QString label;
    qint64 id = 0;
};

// One rule as the template form's rule select offers it.
struct RuleChoice {
    QString label;
    QString id;
};

// A department as the employee forms and the employee filter offer it: its
// name and its id ("" for the filter's "所有部门").
struct DepartmentChoice {
    QString label;
    QString id;
    bool operator==(const DepartmentChoice &) const = default;
};

// The settings page's state: its tabs and side panels, the venues (projects,
// grounds, charge rules, pricing templates), the staff, the payment methods
// and the organisation profile. Every part of the state has a signal of its
// own, so that each screen redraws only what it shows; `changed` follows
// every one of them.
class SettingController : public Controller {
    Q_OBJECT
public:
    // The side panels of the page, by number.
    enum Panel {
        PricingTemplatePanel = 1,
        AddEmployeePanel = 2,
        PaymentMethodsPanel = 3,
        NewPaymentMethodPanel = 4,
        EditEmployeePanel = 5,
    };

    SettingController() = default;

    // ---- page ----

    // Reads the signed-in employee's id, then starts the page's ten loads
    // without waiting for any.
    void loadData();
    // A tap on a tab, the selected one included: selects it, then reloads.
    void tapTab(int index);

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    int venueSegmentIndex() const { return m_venueSegmentIndex; }
    void setVenueSegmentIndex(int index);

    bool drawerOpen() const { return m_drawerOpen; }
    int drawerIndex() const { return m_drawerIndex; }
    // Sets the panel number first, then opens: with a panel out already, the
    // other one takes its place.
    void openSidePanel(int index);
    void setDrawerIndex(int index);
    // The close icons, "取消" and the mask: the panels go, the number stays.
    void closeSidePanel();

    // The industry select of the profile and the project types of the new
    // project form, made by the start hook.
    const QStringList &industryList() const { return m_industryList; }
    const QStringList &projectTypeItems() const { return m_projectTypeItems; }
    void getIndustryList();
    void getProjectDefaultTypes();

    // The stored "employee_id" of the signed-in employee.
    const QString &myEmployeeId() const { return m_myEmployeeId; }

    // ---- projects and grounds ----

    void getOrgProjectList();
    void getGroundList();
    // A tap on a row of the project column.
    void selectProject(const Json &project);

    const Json &projectList() const { return m_projectList; }
    const QString &currentProjectName() const { return m_currentProjectName; }
    // 0 until a project is current: no organisation's project has that id,
    // so no grounds are asked for before the organisation's own list answered.
    qint64 currentProjectId() const { return m_currentProjectId; }
    const Json &groundList() const { return m_groundList; }
    TextController groundSearchController;

    // The new-project dialog.
    void resetProjectForm();
    const QString &projectType() const { return m_projectType; }
    void setProjectType(const QString &type);
    const QString &boardScale() const { return m_boardScale; }
    void setBoardScale(const QString &scale);
    const QString &boardStartTime() const { return m_boardStartTime; }
    void setBoardStartTime(const QString &time);
    const QString &boardEndTime() const { return m_boardEndTime; }
    void setBoardEndTime(const QString &time);
    const QString &projectMinNum() const { return m_projectMinNum; }
    void setProjectMinNum(const QString &minimum);
    TextController projectSortController;
    TextController customProjectTypeController;
    // "确定" of "自定义项目类型" (`dialog`, which closes): offers the typed
    // name as a project type.
    void addCustomProjectType(const QObject *dialog = nullptr);
    // "确定" of "新建项目". `dialog` is the dialog's own object: a success
    // closes the dialog only while it is still open.
    void addProject(const QObject *dialog = nullptr);

    // The add-ground dialog.
    void resetGroundForm();
    const QList<ProjectItem> &groundProjectItems() const { return m_groundProjectItems; }
    const QString &groundProjectName() const { return m_groundProjectName; }
    qint64 groundProjectId() const { return m_groundProjectId; }
    void chooseGroundProject(const ProjectItem &item);
    TextController groundNameController;
    TextController groundSortController;
    void createGround(const QObject *dialog = nullptr);

    // The change-ground dialog, filled from its row.
    void fillGroundEditForm(const Json &ground);
    TextController editGroundNameController;
    TextController editGroundSortController;
    void updateGround(const Json &ground, const QObject *dialog = nullptr);
    void removeGround(const Json &ground, const QObject *dialog = nullptr);

    // The project select of the pricing-template form.
    const QList<ProjectItem> &templateProjectItems() const { return m_templateProjectItems; }
    const QString &templateProjectName() const { return m_templateProjectName; }
    qint64 templateProjectId() const { return m_templateProjectId; }
    bool allGroundsSelected() const { return m_allGroundsSelected; }
    void chooseTemplateProject(const ProjectItem &item);
    // The grounds of the pricing-template form's project, all unticked.
    void getDjGroundList();

    // ---- organisation profile ----

    void getOrgInfo();
    TextController orgNameController;
    const QString &industryName() const { return m_industryName; }
    const QString &orgTypeCode() const { return m_orgTypeCode; }
    void chooseIndustry(const QString &name);
    TextController orgTelController;
    TextController orgEmailController;
    const QString &regionText() const { return m_regionText; }
    const QString &orgProvince() const { return m_orgProvince; }
    const QString &orgCity() const { return m_orgCity; }
    const QString &orgDistrict() const { return m_orgDistrict; }
    TextController orgAddressController;
    // The place picker (the registration's) over the page.
    void getResult();
    // "保存".
    void editVenue();

    // ---- payment methods ----

    void getPaymentPatternListData();
    // Every method of the organisation, available or not.
    const QList<PaymentPatternModel> &paymentPatternList() const { return m_paymentPatternList; }
    TextController paymentNameController;
    // A tap on a method's switch.
    void editPaymentPatternStatus(const PaymentPatternModel &method);
    // "确定" of panel 4.
    void addPaymentPattern();

    // ---- staff: employees, role permissions, departments ----

    // The segment of "员工设置": 0 "员工管理", 1 "角色权限", 2 "部门管理".
    int staffSegmentIndex() const { return m_staffSegmentIndex; }
    void setStaffSegmentIndex(int index);

    // The employee table: the page asked for keeps its filters and search.
    void getEmpList();
    const QList<EmployeeModel> &employeeList() const { return m_employeeList; }
    qint64 employeeTotal() const { return m_employeeTotal; }
    int employeePage() const { return m_employeePage; }
    int employeePageSize() const { return m_employeePageSize; }
    int employeePagerIndex() const { return m_employeePagerIndex; }
    PageBarController employeePagerController;
    // A page picked in the pager (from 0): asks for it.
    void showEmployeePage(int page);
    TextController employeeSearchController;
    QString employeeStatusFilter;
    QString employeeRoleFilter;
    QString employeeDepartmentFilter;
    const QString &statusFilterLabel() const { return m_statusFilterLabel; }
    const QString &roleFilterLabel() const { return m_roleFilterLabel; }
    const QString &departmentFilterLabel() const { return m_departmentFilterLabel; }
    // A filter's choice: its label and its code, then the list again (on
    // the page shown).
    void chooseStatusFilter(const QString &label, const QString &code);
    void chooseRoleFilter(const QString &label, const QString &code);
    void chooseDepartmentFilter(const QString &label, const QString &id);
    // "所有部门" and one entry per department of the last load.
    const QList<DepartmentChoice> &departmentFilterItems() const { return m_departmentFilterItems; }

    // The switch of a row: the row changes once the service took it.
    void editEmployeeStatus(const EmployeeModel &employee);
    // The "角色设置" dialog of a row.
    void openRoleDialog(const EmployeeModel &employee);
    const QString &roleDialogLabel() const { return m_roleDialogLabel; }
    void setRoleDialogLabel(const QString &name);
    void updateEmployeeRole(const QString &employeeId, const QString &roleName, const QObject *dialog = nullptr);

    // The add and edit forms share their fields; the avatar is per form.
    TextController employeeNameController;
    TextController employeeMobileController;
    TextController employeeEmailController;
    TextController employeePasswordController;
    int employeeGender() const { return m_employeeGender; }
    void setEmployeeGender(int gender);
    const QString &employeeBirthday() const { return m_employeeBirthday; }
    void setEmployeeBirthday(const QString &birthday);
    const QString &employeeJoinDate() const { return m_employeeJoinDate; }
    void setEmployeeJoinDate(const QString &date);
    // The forms' 部门: a department's name, "" or the link text
    // CommonSelectButton::kGoToSetUp while there is no department.
    const QString &formDepartmentLabel() const { return m_formDepartmentLabel; }
    const QString &formDepartmentId() const { return m_formDepartmentId; }
    const QList<DepartmentChoice> &formDepartmentItems() const { return m_formDepartmentItems; }
    void chooseFormDepartment(const DepartmentChoice &department);
    // The link of a form without departments: to "部门管理".
    void goToDepartments();
    const QString &formRoleLabel() const { return m_formRoleLabel; }
    void setFormRoleLabel(const QString &name);
    int addAvatarIndex() const { return m_addAvatarIndex; }
    const QString &addAvatar() const { return m_addAvatar; }
    int editAvatarIndex() const { return m_editAvatarIndex; }
    const QString &editAvatar() const { return m_editAvatar; }
    // The avatar dialog: a tile marked, then "确定" of the add or edit form
    // (`dialog`, which closes).
    void markAvatar(bool editForm, int index);
    void confirmAvatar(bool editForm, const QObject *dialog = nullptr);
    const EmployeeModel &editingEmployee() const { return m_editingEmployee; }
    const QString &editingEmployeeId() const { return m_editingEmployeeId; }
    const QString &editingStatusId() const { return m_editingStatusId; }
    // "添加员工": the form emptied, panel 2 out.
    void openAddEmployee();
    // "管理" of a row: the form filled from it, panel 5 out.
    void editEmpBtnDidClick(const EmployeeModel &employee);
    void createEmployee();
    void updateEmployee();

    // Role permissions.
    void getEmployeePermissionList();
    const QList<StaffLogic::RolePermission> &rolePermissionList() const { return m_rolePermissionList; }
    int selectedRole() const { return m_selectedRole; }
    const QString &selectedRoleName() const { return m_selectedRoleName; }
    void selectRole(const StaffLogic::RolePermission &role);
    // Expander, module and function taps of the shown role (by position).
    void toggleSubFuncs(int modulePosition);
    void tapModulePermission(int modulePosition);
    void tapFunctionPermission(int modulePosition, int funcPosition);
    // "保存".
    void saveEmployeePermission();

    // Departments.
    void getDepartmentListData();
    const QList<DepartmentModel> &departmentList() const { return m_departmentList; }
    // Whether the last load that answered found no department.
    bool noDepartment() const { return m_noDepartment; }
    TextController departmentSearchController;
    TextController departmentNameController;
    TextController departmentDescController;
    void resetDepartmentForm();
    void fillDepartmentForm(const DepartmentModel &department);
    void addDepartment(const QObject *dialog = nullptr);
    void editDepartment(const DepartmentModel &department, const QObject *dialog = nullptr);
    void delDepartment(const DepartmentModel &department, const QObject *dialog = nullptr);

    // ---- charge rules, pricing templates ----

    void getPriceRulesList();
    void getCardTypeList();
    void getPriceTemplateList();

    // ---- charge rules (setting_pricing_controller.cpp) ----

    const QList<PriceRuleModel> &priceRuleList() const { return m_priceRuleList; }
    // One choice per rule of the last rule load, for the template form.
    const QList<RuleChoice> &ruleSelectItems() const { return m_ruleSelectItems; }
    TextController ruleSearchController;
    // "删除" confirmed: `dialog` is the confirmation, closed on success.
    void removePriceRule(const QString &id, const QObject *dialog = nullptr);

    // The dialog "新增计费规则": "新增规则" empties the name and the order and
    // starts the segments afresh with 00:00 to 24:00.
    void resetRuleForm();
    TextController ruleNameController;
    TextController ruleSortController;
    const QList<PriceItemModel> &ruleItemList() const { return m_ruleItemList; }
    // The end select of the segment at `position`.
    void chooseSegmentEnd(int position, const QString &end);
    // The mode select of the segment at `position`: "统一设置" or "详细设置".
    void chooseSegmentMode(int position, const QString &label);
    void createPriceRule(const QObject *dialog = nullptr);

    // The enabled card types, by kind: stored-value, count and hour cards,
    // each with the input of "会员价设置".
    const QList<PricingLogic::CardTypeChoice> &valueCardTypeList() const { return m_cardTypes.value; }
    const QList<PricingLogic::CardTypeChoice> &countCardTypeList() const { return m_cardTypes.count; }
    const QList<PricingLogic::CardTypeChoice> &hourCardTypeList() const { return m_cardTypes.hour; }
    // "点击设置" of the segment at `position`: the inputs show its amounts,
    // on the tab "储值卡".
    void openMemberPrices(int position);
    int memberPriceTabIndex() const { return m_memberPriceTabIndex; }
    void setMemberPriceTabIndex(int index);
    // "确定" of "会员价设置" (`dialog`): the segment takes the amounts typed,
    // and that dialog closes over the rule dialog.
    void confirmMemberPrices(int position, const QObject *dialog = nullptr);

    // ---- pricing templates (setting_pricing_controller.cpp) ----

    const QList<PricingLogic::TemplateGroup> &priceTemplateList() const { return m_priceTemplateList; }
    // A tap on a group's row: expands or collapses it.
    void toggleTemplateGroup(int index);
    void removePriceTemplate(const QString &id, const QObject *dialog = nullptr);

    TextController templateNameController;
    const QList<PricingLogic::WeekOption> &templateWeekList() const { return m_templateWeekList; }
    void weekListDidChange(int position);
    const QList<PricingLogic::GroundChoice> &templateGroundList() const { return m_templateGroundList; }
    // A tap on a ground's box, and on "全选".
    void toggleGround(int index);
    void toggleAllGrounds();
    const QString &templateRuleName() const { return m_templateRuleName; }
    const QString &templateRuleId() const { return m_templateRuleId; }
    void chooseTemplateRule(const RuleChoice &rule);
    bool templateStatus() const { return m_templateStatus; }
    void flipTemplateStatus();
    TextController templateSortController;
    // "确定" of side panel 1.
    void createPriceTemplate();

Q_SIGNALS:
    void changed();
    void tabIndexChanged();
    void venueSegmentIndexChanged();
    void drawerChanged();
    // projectList with the project selects of the forms.
    void projectListChanged();
    void currentProjectChanged();
    void groundListChanged();
    // The new-project form's choices and its project types.
    void projectFormChanged();
    void groundFormChanged();
    void templateFormChanged();
    // industryName and regionText; the profile's texts tell of themselves.
    void orgProfileChanged();
    void paymentPatternListChanged();
    void priceRuleListChanged();
    // The rule dialog's segments.
    void ruleFormChanged();
    // A segment was appended at the end: the editor shows it.
    void ruleSegmentAppended();
    void cardTypeListChanged();
    void memberPriceTabChanged();
    void priceTemplateListChanged();
    void staffSegmentChanged();
    // employeeList, employeeTotal and the page.
    void employeeListChanged();
    // The three filters' labels.
    void employeeFiltersChanged();
    // Gender, dates, department, role and avatars of the forms.
    void employeeFormChanged();
    void roleDialogChanged();
    void rolePermissionsChanged();
    // departmentList, noDepartment and the department choices of the forms
    // and of the employee filter.
    void departmentListChanged();

protected:
    void onInit() override;
    void clearAccountState() override;

private:
    // A command (a POST) of `kind`, sent once at a time (see CommandGate) and
    // dropped with the account's other answers at sign-out. On code 200 it
    // closes `dialog`, the dialog it came from (only while that one is still
    // open; none for a command from no dialog), shows `info` as a success
    // toast and runs `done`; on another code it shows `info` as an error
    // toast; without an answer nothing happens.
    void sendCommand(const QString &kind, const QString &path, const FormData &body, std::function<void()> done,
        const QObject *dialog = nullptr);
    // Sets a field of the state and, when it changed, tells of it with `signal`.
    template<class T> void change(T &field, const T &value, void (SettingController::*signal)())
    {
        if (field == value)
            return;
        field = value;
        notify(signal);
    }
    // Emits `signal`, then `changed`.
    void notify(void (SettingController::*signal)());
    void setCurrentProject(const QString &name, qint64 id);
    void setRegion(const QString &province, const QString &city, const QString &district);

    int m_tabIndex = 0;
    int m_venueSegmentIndex = 0;
    bool m_drawerOpen = false;
    int m_drawerIndex = 0;
    QStringList m_industryList;
    QStringList m_projectTypeItems;
    QString m_myEmployeeId;

    Json m_projectList = Json::array();
    QString m_currentProjectName;
    qint64 m_currentProjectId = 0;
    Json m_groundList = Json::array();
    QString m_projectType;
    QString m_boardScale;
    QString m_boardStartTime = SettingLogic::kBoardStartPlaceholder;
    QString m_boardEndTime = SettingLogic::kBoardEndPlaceholder;
    QString m_projectMinNum;
    QList<ProjectItem> m_groundProjectItems;
    QString m_groundProjectName;
    qint64 m_groundProjectId = 0;
    QList<ProjectItem> m_templateProjectItems;
    QString m_templateProjectName;
    qint64 m_templateProjectId = 0;
    bool m_allGroundsSelected = false;

    QString m_industryName;
    QString m_orgTypeCode;
    QString m_regionText;
    QString m_orgProvince;
    QString m_orgCity;
    QString m_orgDistrict;

    QList<PaymentPatternModel> m_paymentPatternList;

    // Staff.
    void clearStaffState();
    int m_staffSegmentIndex = 0;
    QList<EmployeeModel> m_employeeList;
    qint64 m_employeeTotal = 0;
    int m_employeePage = 0;
    int m_employeePageSize = 20;
    int m_employeePagerIndex = 0;
    QString m_statusFilterLabel;
    QString m_roleFilterLabel;
    QString m_departmentFilterLabel;
    QList<DepartmentChoice> m_departmentFilterItems;
    QString m_roleDialogLabel;
    int m_employeeGender = 1;
    QString m_employeeBirthday;
    QString m_employeeJoinDate;
    QString m_formDepartmentLabel;
    QString m_formDepartmentId;
    QList<DepartmentChoice> m_formDepartmentItems;
    QString m_formRoleLabel;
    int m_addAvatarIndex = StaffLogic::kNoAvatar;
    QString m_addAvatar;
    int m_editAvatarIndex = StaffLogic::kNoAvatar;
    QString m_editAvatar = StaffLogic::kAvatarPlaceholder;
    EmployeeModel m_editingEmployee;
    QString m_editingEmployeeId;
    QString m_editingStatusId;
    QString m_listedPassword;
    QList<StaffLogic::RolePermission> m_rolePermissionList;
    int m_selectedRole = 1;
    QString m_selectedRoleName = StaffLogic::roleNames().first();
    QList<DepartmentModel> m_departmentList;
    bool m_noDepartment = false;

    // Charge rules and pricing templates.
    void clearPricingState();
    QList<PriceRuleModel> m_priceRuleList;
    QList<RuleChoice> m_ruleSelectItems;
    QList<PriceItemModel> m_ruleItemList;
    PricingLogic::CardTypeLists m_cardTypes;
    int m_memberPriceTabIndex = 1;
    QList<PricingLogic::TemplateGroup> m_priceTemplateList;
    QList<PricingLogic::WeekOption> m_templateWeekList = PricingLogic::weekOptions();
    QList<PricingLogic::GroundChoice> m_templateGroundList;
    QString m_templateRuleName;
    QString m_templateRuleId;
    bool m_templateStatus = true;
};
