#pragma once

#include "pages/primary/setting/content/setting_widgets.h"

#include <QWidget>

class VenueSettingController;

// "场地设置", the first panel of the venue tab: the ground search and
// "添加场地" above the project column (320 wide) beside the ground table.
// Object names: "groundSearch", "addGroundButton", "projectColumn",
// "addProjectLink", rows "projectRow<i>"; "groundTable", rows "groundRow<i>"
// with the links "editGround" and "removeGround".
class GroundSettingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kProjectColumnWidth = 320;

    explicit GroundSettingScreen(VenueSettingController *controller, QWidget *parent = nullptr);

    SettingRows *projectRows() const { return m_projectRows; }
    SettingRows *groundRows() const { return m_groundRows; }
    void load();

private:
    QWidget *buildProjectColumn();
    QWidget *buildGroundTable();
    void refreshProjects();
    void refreshGrounds();

    VenueSettingController *m_controller;
    SettingRows *m_projectRows = nullptr;
    SettingRows *m_groundRows = nullptr;
};
