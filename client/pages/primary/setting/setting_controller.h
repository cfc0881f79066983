#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/text_controller.h"
#include "model/payment_pattern_model.h"
#include "pages/primary/setting/setting_logic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One project as a select of the forms offers it: its name and its id.
struct ProjectItem {
    QString label;
    qint64 id = 0;
};

// Where a command of the settings page comes from: a dialog that its success
// closes (the dialog's own object, or none to close the topmost one), or no
// dialog.
struct CommandOrigin {
    bool fromDialog = false;
    const QObject *dialog = nullptr;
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
    // "确定" of "自定义项目类型": offers the typed name as a project type.
    void addCustomProjectType();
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
    // The grounds of the pricing-template form's project; the form itself
    // is not there yet, so this asks for nothing so far.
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

    // ---- staff, charge rules, pricing templates ----

    void getEmpList();
    void getDepartmentListData();
    void getEmployeePermissionList();
    void getPriceRulesList();
    void getCardTypeList();
    void getPriceTemplateList();

    const Json &employeeList() const { return m_employeeList; }
    qint64 employeeTotal() const { return m_employeeTotal; }
    int employeePage() const { return m_employeePage; }
    int employeePageSize() const { return m_employeePageSize; }
    QString employeeStatusFilter;
    QString employeeRoleFilter;
    QString employeeDepartmentFilter;
    TextController employeeSearchController;

    const Json &departmentList() const { return m_departmentList; }
    TextController departmentSearchController;

    const Json &rolePermissionList() const { return m_rolePermissionList; }

    const Json &priceRuleList() const { return m_priceRuleList; }
    TextController ruleSearchController;
    // The enabled card types, by kind: stored-value, count and hour cards.
    const QList<Json> &valueCardTypeList() const { return m_valueCardTypeList; }
    const QList<Json> &countCardTypeList() const { return m_countCardTypeList; }
    const QList<Json> &hourCardTypeList() const { return m_hourCardTypeList; }

    const Json &priceTemplateList() const { return m_priceTemplateList; }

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

protected:
    void onInit() override;
    void clearAccountState() override;

private:
    // A command (a POST) of `kind`, sent once at a time (see CommandGate) and
    // dropped with the account's other answers at sign-out. On code 200 it
    // closes its dialog (only while that dialog is still open), shows `info`
    // as a success toast and runs `done`; on another code it shows `info` as
    // an error toast; without an answer nothing happens.
    void sendCommand(const QString &kind, const QString &path, const FormData &body, std::function<void()> done,
        CommandOrigin origin = {});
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
    // After a project was created: the dashboard's set-up steps and booking's
    // projects, each only when its section is part of the shell.
    void tellOtherSectionsOfNewProject();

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

    Json m_employeeList = Json::array();
    qint64 m_employeeTotal = 0;
    int m_employeePage = 0;
    int m_employeePageSize = 20;
    Json m_departmentList = Json::array();
    Json m_rolePermissionList = Json::array();
    Json m_priceRuleList = Json::array();
    QList<Json> m_valueCardTypeList;
    QList<Json> m_countCardTypeList;
    QList<Json> m_hourCardTypeList;
    Json m_priceTemplateList = Json::array();
};
