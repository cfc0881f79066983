#pragma once

#include "pages/primary/setting/content/setting_screen.h"

class SettingRows;

// "场地设置", the first panel of the venue tab: the ground search and
// "添加场地" above the project column (320 wide) beside the ground table.
// Object names: "groundSearch", "addGroundButton", "projectColumn",
// "addProjectLink", rows "projectRow<i>"; "groundTable", rows "groundRow<i>"
// with the links "editGround" and "removeGround".
class GroundSettingScreen : public SettingScreen {
    Q_OBJECT
public:
    static constexpr int kProjectColumnWidth = 320;

    explicit GroundSettingScreen(SettingController *controller, QWidget *parent = nullptr);

    SettingRows *projectRows() const { return m_projectRows; }
    SettingRows *groundRows() const { return m_groundRows; }

private:
    QWidget *buildProjectColumn();
    QWidget *buildGroundTable();
    void refreshProjects();
    void refreshGrounds();

    SettingRows *m_projectRows = nullptr;
    SettingRows *m_groundRows = nullptr;
};
