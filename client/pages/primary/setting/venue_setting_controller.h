#pragma once

#include "api/form_data.h"
#include "common/text_controller.h"
#include "model/ground_model.h"
#include "model/project_model.h"
#include "pages/primary/setting/setting_logic.h"
#include "pages/primary/setting/setting_screen_controller.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class VenueCatalogue;

// "场地设置": the project column (the venue catalogue's projects), the
// current project and its ground table, and the dialogs that make projects
// and make, rename and remove grounds. Every command that changes the venue
// goes through the catalogue, so that the other sections follow it.
class VenueSettingController : public SettingScreenController {
    Q_OBJECT
public:
    VenueSettingController();

    // The catalogue's load of the projects; the first answer with a project
    // while none is current makes the first one current and asks its grounds.
    // Afterwards only a tap in the column changes it.
    void getOrgProjectList();
    // The current project's grounds, as the search box filters them.
    void getGroundList();
    // A tap on a row of the project column.
    void selectProject(const ProjectRecord &project);

    // The organisation's projects, in the column and in the forms' selects.
    const QList<ProjectRecord> &projectList() const;
    const QString &currentProjectName() const { return m_state.currentProjectName; }
    // "" until a project is current: no grounds are asked for before the
    // organisation's own list answered (a fixed first id would be another
    // organisation's).
    const QString &currentProjectId() const { return m_state.currentProjectId; }
    const QList<GroundModel> &groundList() const { return m_state.groundList; }
    // Whether the grounds shown are another project's or search's than the
    // grounds before them, not a reload.
    bool groundListIsNew() const { return m_state.groundListIsNew; }
    TextController groundSearchController {this};

    // The new-project dialog.
    void resetProjectForm();
    // The types the form offers: the default ones, then those typed in with
    // "自定义" for the account signed in.
    const QStringList &projectTypeItems() const { return m_state.projectTypeItems; }
    const QString &projectType() const { return m_state.projectType; }
    void setProjectType(const QString &type);
    const QString &boardScale() const { return m_state.boardScale; }
    void setBoardScale(const QString &scale);
    const QString &boardStartTime() const { return m_state.boardStartTime; }
    void setBoardStartTime(const QString &time);
    const QString &boardEndTime() const { return m_state.boardEndTime; }
    void setBoardEndTime(const QString &time);
    const QString &projectMinNum() const { return m_state.projectMinNum; }
    void setProjectMinNum(const QString &minimum);
    TextController projectSortController {this};
    TextController customProjectTypeController {this};
    // "确定" of "自定义项目类型" (`dialog`, which closes): offers the typed
    // name as a project type.
    void addCustomProjectType(const QObject *dialog = nullptr);
    // "确定" of "新建项目". `dialog` is the dialog's own object: a success
    // closes the dialog only while it is still open.
    void addProject(const QObject *dialog = nullptr);

    // The add-ground dialog; its project select offers projectList().
    void resetGroundForm();
    const QList<ProjectRecord> &groundProjectItems() const { return projectList(); }
    const QString &groundProjectName() const { return m_state.groundProjectName; }
    const QString &groundProjectId() const { return m_state.groundProjectId; }
    void chooseGroundProject(const ProjectRecord &project);
    TextController groundNameController {this};
    TextController groundSortController {this};
    void createGround(const QObject *dialog = nullptr);

    // The change-ground dialog, filled from its row.
    void fillGroundEditForm(const GroundModel &ground);
    TextController editGroundNameController {this};
    TextController editGroundSortController {this};
    void updateGround(const GroundModel &ground, const QObject *dialog = nullptr);
    void removeGround(const GroundModel &ground, const QObject *dialog = nullptr);

Q_SIGNALS:
    void projectListChanged();
    void currentProjectChanged();
    void groundListChanged();
    // The new-project form's choices and its project types.
    void projectFormChanged();
    void groundFormChanged();

private:
    void setCurrentProject(const QString &name, const QString &id);
    // After a load of the projects: the first one current while none is.
    void takeFirstProject();
    // A choice of the new-project form; told of when it changed.
    void setProjectFormField(QString &field, const QString &value);

    VenueCatalogue &m_catalogue;

    // Everything the screen holds of the account signed in.
    struct State {
        QString currentProjectName;
        QString currentProjectId;
        QList<GroundModel> groundList;
        // The request the grounds shown answer.
        FormData groundQuery;
        bool groundListIsNew = false;
        // Custom types are typed for the account signed in.
        QStringList projectTypeItems = SettingLogic::defaultProjectTypes();
        QString projectType;
        QString boardScale;
        QString boardStartTime = SettingLogic::kBoardStartPlaceholder;
        QString boardEndTime = SettingLogic::kBoardEndPlaceholder;
        QString projectMinNum;
        QString groundProjectName;
        QString groundProjectId;
    };
    State m_state;
};
