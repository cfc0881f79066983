#pragma once

#include <QString>

#include <functional>

class FormSelect;
class MemberController;
class QWidget;
class TextController;

// Drawer 1 "新增会员": the add-member form, with the card block under
// 是否开卡. Object name "addMemberForm".
QWidget *addMemberView(MemberController *controller);
// Drawer 4 "办卡": the customer of the row, the card block and the remark;
// empty while the list holds no row at the drawer's position. Object name
// "issueCardForm".
QWidget *issueCardView(MemberController *controller);

// The forms' shared rows. 生日: a select whose face shows "MM-dd" (or
// `placeholder` while none is picked) and whose click opens the month-and-day
// picker on today; a pick is written through `write`. 备注: a multi-line field
// with a counter of `maxLength`.
FormSelect *birthdaySelect(const QString &objectName, const QString &value, std::function<void(const QString &)> write,
    int labelWidth, int width, const QString &placeholder = QStringLiteral("选择生日"));
QWidget *remarkRow(
    const QString &objectName, TextController *text, int maxLength, int labelWidth, int width, bool bottomSpace = true);
// 头像 of the edit forms: `avatar` beside the "设置头像" link (`linkName`),
// which opens the avatar dialog over `context` for the member being edited.
QWidget *editAvatarRow(MemberController *c, QWidget *context, QWidget *avatar, const QString &linkName, int labelWidth);
