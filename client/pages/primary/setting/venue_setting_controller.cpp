/*
 * Drives the venue settings screen: the project list from the shared VenueCatalogue, the current
 * project with its searchable ground table, and the dialogs that add projects and add, edit or
 * remove grounds. Every write goes through the catalogue with the kind of change it makes, and a
 * follow-up then reloads projects or grounds here. The first project that arrives becomes current,
 * later ones only by selection. A ground reply for a project no longer current is dropped.
 */
#include "pages/primary/setting/venue_setting_controller.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "session/venue_catalogue.h"

// The catalogue is a single shared instance, so the project list is the same one other screens
// read. Its projectsChanged is passed on as projectListChanged.
VenueSettingController::VenueSettingController() : m_catalogue(VenueCatalogue::instance())
{
    keepForAccount(m_state);
    connect(&m_catalogue, &VenueCatalogue::projectsChanged, this, &VenueSettingController::projectListChanged);
}

const QList<ProjectRecord> &VenueSettingController::projectList() const
{
    // Returns the catalogue's own list by reference, so this screen keeps no project list of its
    // own.
    return m_catalogue.projects();
}

// ---- projects and grounds ----

void VenueSettingController::setCurrentProject(const QString &name, const QString &id)
{
    // Name and id are compared together, and the signal fires only when one of them changed.
    if (name == m_state.currentProjectName && id == m_state.currentProjectId)
        return;
    m_state.currentProjectName = name;
    m_state.currentProjectId = id;
    Q_EMIT currentProjectChanged();
}

void VenueSettingController::getOrgProjectList()
{
    // The callback runs takeFirstProject once the catalogue's load is done.
    m_catalogue.loadProjects(this, [this] { takeFirstProject(); });
}

void VenueSettingController::takeFirstProject()
{
    const QList<ProjectRecord> &projects = projectList();
    // Only an empty current project is filled. After a create or remove reloads the projects, a
    // project already chosen stays current.
    if (!m_state.currentProjectName.isEmpty() || projects.isEmpty())
        return;
    // The first project in the catalogue's order becomes current, and its grounds are asked for at
    // once.
    setCurrentProject(projects.first().projectName, projects.first().id);
    getGroundList();
}

void VenueSettingController::getGroundList()
{
    // Without a current project no request is sent, and the table keeps what it holds.
    if (m_state.currentProjectId.isEmpty())
        return;
    // The id is copied so the reply can be matched against the project that was current when it
    // was asked for.
    const QString projectId = m_state.currentProjectId;
    // The table's own request, with the search text: the catalogue holds a
    // project's grounds unsearched. The ground list spells its project key
    // with a small "i".
    const FormData query {
        {QStringLiteral("projectid"), projectId},
        {QStringLiteral("search"), groundSearchController.text()},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), query, this,
        latest(QStringLiteral("grounds"), [this, projectId, query](std::optional<BaseEntity> reply) {
            // The table shows the current project's grounds under its name:
            // an answer for another project is not taken.
            if (projectId != m_state.currentProjectId)
                return;
            const Json *list = successList(reply);
            if (!list)
                return;
            m_state.groundList = listFromJson<GroundModel>(*list);
            // std::exchange stores this query and returns the previous one. groundListIsNew is
            // therefore true when the project or search text changed. For example, a search of ""
            // then "A" gives true, while a refresh with the same query gives false.
            m_state.groundListIsNew = std::exchange(m_state.groundQuery, query) != query;
            Q_EMIT groundListChanged();
        }));
}

void VenueSettingController::selectProject(const ProjectRecord &project)
{
    setCurrentProject(project.projectName, project.id);
    getGroundList();
}

// ---- the new-project dialog ----

void VenueSettingController::setProjectFormField(QString &field, const QString &value)
{
    // The five form setters share this, so projectFormChanged fires once, and only when a value
    // really changed.
    if (field == value)
        return;
    field = value;
    Q_EMIT projectFormChanged();
}

void VenueSettingController::resetProjectForm()
{
    m_state.projectType.clear();
    m_state.boardScale.clear();
    // The times go back to their placeholder texts, not to "". addProject checks against these
    // placeholders, and an empty text would pass that check.
    m_state.boardStartTime = SettingLogic::kBoardStartPlaceholder;
    m_state.boardEndTime = SettingLogic::kBoardEndPlaceholder;
    m_state.projectMinNum.clear();
    projectSortController.clear();
    Q_EMIT projectFormChanged();
}

void VenueSettingController::setProjectType(const QString &type)
{
    setProjectFormField(m_state.projectType, type);
}

void VenueSettingController::setBoardScale(const QString &scale)
{
    setProjectFormField(m_state.boardScale, scale);
}

void VenueSettingController::setBoardStartTime(const QString &time)
{
    setProjectFormField(m_state.boardStartTime, time);
}

void VenueSettingController::setBoardEndTime(const QString &time)
{
    setProjectFormField(m_state.boardEndTime, time);
}

void VenueSettingController::setProjectMinNum(const QString &minimum)
{
    setProjectFormField(m_state.projectMinNum, minimum);
}

void VenueSettingController::addCustomProjectType(const QObject *dialog)
{
    const QString name = customProjectTypeController.text();
    // An empty name stops here with its message.
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入项目类型名称")}}))
        return;
    // No request is sent. The new type only joins this screen's choices, and the dialog closes.
    CommandDialog(dialog).close();
    Feedback::success(QStringLiteral("添加成功"));
    m_state.projectTypeItems.append(name);
    customProjectTypeController.clear();
    Q_EMIT projectFormChanged();
}

void VenueSettingController::addProject(const QObject *dialog)
{
    using SettingLogic::kBoardEndPlaceholder;
    using SettingLogic::kBoardStartPlaceholder;
    const State &form = m_state;
    if (!passesChecks({
            {!form.projectType.isEmpty(), QStringLiteral("请选择项目类型")},
            {!form.boardScale.isEmpty(), QStringLiteral("请选择看板刻度")},
            {form.boardStartTime != kBoardStartPlaceholder, QStringLiteral("请选择开始时间")},
            {form.boardEndTime != kBoardEndPlaceholder, QStringLiteral("请选择结束时间")},
            {!form.projectMinNum.isEmpty(), QStringLiteral("请选择单次起订数量")},
        }))
        return;
    // The sort text is not checked and may be empty.
    const FormData body = SettingLogic::createProjectBody({form.projectType, form.boardScale, form.boardStartTime,
        form.boardEndTime, form.projectMinNum, projectSortController.text()});
    // The catalogue asks again for the projects this account has loaded (and
    // the dashboard's set-up steps); booking follows its change. Joining that
    // reload makes the organisation's first project current here.
    m_catalogue.write(VenueChange::of(VenueChange::Kind::ProjectAdded), QStringLiteral("createProject"),
        QStringLiteral("/setting/create_project"), body, CommandDialog(dialog), [this] { getOrgProjectList(); });
}

// ---- the ground dialogs ----

void VenueSettingController::resetGroundForm()
{
    groundNameController.clear();
    groundSortController.clear();
    // Only the name is cleared. createGround checks the name, so the old id cannot be sent until a
    // project is chosen again, which sets both.
    m_state.groundProjectName.clear();
    Q_EMIT groundFormChanged();
}

void VenueSettingController::chooseGroundProject(const ProjectRecord &project)
{
    m_state.groundProjectName = project.projectName;
    m_state.groundProjectId = project.id;
    Q_EMIT groundFormChanged();
}

void VenueSettingController::createGround(const QObject *dialog)
{
    const QString name = groundNameController.text();
    if (!passesChecks({
            {!name.isEmpty(), QStringLiteral("请输入场地名称")},
            {!m_state.groundProjectName.isEmpty(), QStringLiteral("请选择所属项目")},
        }))
        return;
    // Kept so the callback can tell whether the new ground belongs to the project shown when the
    // write finishes.
    const QString projectId = m_state.groundProjectId;
    const FormData body {
        {QStringLiteral("groundName"), name},
        {QStringLiteral("projectId"), projectId},
        {QStringLiteral("sort"), groundSortController.text()},
    };
    m_catalogue.write(VenueChange::groundsOf(projectId), QStringLiteral("createGround"),
        QStringLiteral("/setting/create_venue"), body, CommandDialog(dialog), [this, projectId] {
            // The column shows the new ground count: the catalogue's reload
            // of the projects, joined, or asked for when this account has
            // not loaded them yet.
            getOrgProjectList();
            // The table is reloaded only when the ground was added to the project it shows.
            if (projectId == m_state.currentProjectId)
                getGroundList();
        });
}

void VenueSettingController::fillGroundEditForm(const GroundModel &ground)
{
    // The ground itself is passed back to updateGround, which takes its id from there.
    editGroundNameController.setText(ground.groundName);
    editGroundSortController.setText(ground.sort);
}

void VenueSettingController::updateGround(const GroundModel &ground, const QObject *dialog)
{
    const QString name = editGroundNameController.text();
    // Only the name is checked; the sort may be empty.
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入场地名称")}}))
        return;
    const FormData body {
        {QStringLiteral("id"), ground.id},
        {QStringLiteral("groundName"), name},
        {QStringLiteral("sort"), editGroundSortController.text()},
    };
    // The change is keyed to the ground's project, but the reload asks for the current project's
    // grounds.
    m_catalogue.write(VenueChange::groundsOf(ground.projectId), QStringLiteral("updateGround"),
        QStringLiteral("/setting/update_ground"), body, CommandDialog(dialog), [this] { getGroundList(); });
}

void VenueSettingController::removeGround(const GroundModel &ground, const QObject *dialog)
{
    const FormData body {
        {QStringLiteral("id"), ground.id},
        {QStringLiteral("projectId"), ground.projectId},
    };
    // The table loses the row, and the projects are reloaded so the column shows the new ground
    // count.
    m_catalogue.write(VenueChange::groundsOf(ground.projectId), QStringLiteral("removeGround"),
        QStringLiteral("/setting/remove_ground"), body, CommandDialog(dialog), [this] {
            getGroundList();
            getOrgProjectList();
        });
}
