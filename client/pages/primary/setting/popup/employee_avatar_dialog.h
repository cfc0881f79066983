#pragma once

class QWidget;
class StaffSettingController;

// "选择头像" (700 x 300) of the add or the edit form, over `context`'s
// window: body "avatarDialog". "确定" takes the tile marked and closes.
void showAvatarDialog(QWidget *context, StaffSettingController *controller, bool editForm);
