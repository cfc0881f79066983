#pragma once

class QWidget;
class VenueSettingController;
struct GroundModel;

// The dialogs of the ground panel, each over `context`'s window. Every
// dialog's "确定" runs its controller operation, which closes the dialog on
// success and leaves it open with its input otherwise.

// "添加项目": empties the form and opens "新建项目" (700 x 399). Object names:
// "newProjectDialog" (the body), "projectTypeSelect", "customProjectTypeLink",
// "boardScaleSelect", "boardStartButton", "boardEndButton", "minNumSelect",
// "projectSortField".
void showNewProjectDialog(QWidget *context, VenueSettingController *controller);
// "自定义" of the new-project form: "自定义项目类型" (500 x 200) over it; body
// "customProjectTypeDialog", field "customProjectTypeField".
void showCustomProjectTypeDialog(QWidget *context, VenueSettingController *controller);
// "添加场地" (500 x 289): body "addGroundDialog", "groundNameField",
// "groundProjectSelect", "groundSortField".
void showAddGroundDialog(QWidget *context, VenueSettingController *controller);
// "修改" of a row: "修改场地" (500 x 289) filled from `ground`: body
// "changeGroundDialog", "editGroundNameField", "editGroundProjectField",
// "editGroundSortField".
void showChangeGroundDialog(QWidget *context, VenueSettingController *controller, const GroundModel &ground);
// "删除" of a row: the confirmation "删除场地".
void showRemoveGroundDialog(QWidget *context, VenueSettingController *controller, const GroundModel &ground);
