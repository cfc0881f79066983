#pragma once

class MemberController;
class QWidget;

// Drawer 2 "会员详细信息": the holder of the selected card with its figures
// and the card itself. Object name "memberDetailView"; its edit link
// "memberDetailEdit".
QWidget *buildMemberDetailInfoView(MemberController *controller);
// Drawer 2's footer: "退卡", "延期", "变动" ("cardReturnButton",
// "cardExtendButton", "cardChangeButton"), each opening its dialog.
QWidget *buildMemberDetailFooter(MemberController *controller);
// Drawer 3 "修改会员信息": the holder's edit form. Object name "editMemberView".
QWidget *buildEditMemberInfoView(MemberController *controller);
