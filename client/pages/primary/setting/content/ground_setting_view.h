#pragma once

#include "model/ground_model.h"
#include "model/project_model.h"
#include "model/table_rows_model.h"
#include "pages/primary/setting/content/setting_widgets.h"

#include <QPointer>
#include <QWidget>

class RecordTable;
class RecordTableView;
class VenueSettingController;

// The projects of the venue in the catalogue's order, one column of
// "<name>  (<grounds>)", the current project's row in the link tone
// (CurrentRole). It follows the controller's projects and current project
// in place: a row that stays is changed, not made anew.
class ProjectListModel : public RecordListModel<ProjectRecord> {
    Q_OBJECT
public:
    enum Role { CurrentRole = FirstOwnRole };

    explicit ProjectListModel(VenueSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Takes the controller's list anew.
    void refresh();

protected:
    QString recordId(const ProjectRecord &project) const override { return project.id; }

private:
    QPointer<VenueSettingController> m_controller;
};

// The grounds of the current project in the reply's order, each naming the
// current project: 场地名称, 显示排序, 所属项目 and the links "修改" and
// "删除" under 操作. It follows the controller's grounds and project: a
// reload in place, another project's or search's grounds as a new list.
class GroundTableModel : public RecordListModel<GroundModel> {
    Q_OBJECT
public:
    enum Column { Name, Sort, Project, Operation };
    static inline const QString kEdit = QStringLiteral("修改");
    static inline const QString kRemove = QStringLiteral("删除");

    explicit GroundTableModel(VenueSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const GroundModel &ground) const override { return ground.id; }

private:
    QPointer<VenueSettingController> m_controller;
};

// "场地设置", the first panel of the venue tab: the ground search and
// "添加场地" above the project column (320 wide) beside the ground table.
// A project's row makes it the current project, clicked or worked from the
// keyboard (one Tab stop, Up and Down, Space or Enter).
// Object names: "groundSearch", "addGroundButton", "projectColumn",
// "addProjectLink", its rows "projectRows" (ProjectListModel);
// "groundTable", its rows "groundRows" (GroundTableModel).
class GroundSettingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProjectColumnWidth = 320;

    explicit GroundSettingScreen(VenueSettingController *controller, QWidget *parent = nullptr);

    RecordTableView *projectRows() const { return m_projectRows; }
    RecordTable *groundTable() const { return m_groundTable; }
    void load();

private:
    QWidget *buildProjectColumn();
    void act(int row, const QString &action);

    VenueSettingController *m_controller;
    ProjectListModel *m_projectModel = nullptr;
    RecordTableView *m_projectRows = nullptr;
    GroundTableModel *m_groundModel = nullptr;
    RecordTable *m_groundTable = nullptr;
};
