#pragma once

#include "model/ground_model.h"
#include "model/table_rows_model.h"
#include "pages/primary/setting/content/setting_widgets.h"

#include <QPointer>
#include <QWidget>

class RecordTable;
class VenueSettingController;

// The grounds of the current project in the reply's order, each naming the
// current project: 场地名称, 显示排序, 所属项目 and the links "修改" and
// "删除" under 操作. It follows the controller's grounds and project.
class GroundTableModel : public RecordListModel<GroundModel> {
    Q_OBJECT
public:
    enum Column { Name, Sort, Project, Operation };
    static inline const QString kEdit = QStringLiteral("修改");
    static inline const QString kRemove = QStringLiteral("删除");

    explicit GroundTableModel(VenueSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QPointer<VenueSettingController> m_controller;
};

// "场地设置", the first panel of the venue tab: the ground search and
// "添加场地" above the project column (320 wide) beside the ground table.
// Object names: "groundSearch", "addGroundButton", "projectColumn",
// "addProjectLink", rows "projectRow<i>"; "groundTable", its rows
// "groundRows" (GroundTableModel).
class GroundSettingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProjectColumnWidth = 320;

    explicit GroundSettingScreen(VenueSettingController *controller, QWidget *parent = nullptr);

    SettingRows *projectRows() const { return m_projectRows; }
    RecordTable *groundTable() const { return m_groundTable; }
    void load();

private:
    QWidget *buildProjectColumn();
    void refreshProjects();
    void act(int row, const QString &action);

    VenueSettingController *m_controller;
    SettingRows *m_projectRows = nullptr;
    GroundTableModel *m_groundModel = nullptr;
    RecordTable *m_groundTable = nullptr;
};
