#pragma once

class MemberController;
class QWidget;

// Drawer 3 "修改会员信息": the holder's edit form. Object name "editMemberView".
QWidget *buildEditMemberInfoView(MemberController *controller);
