/*
 * Builds drawer 3's form for editing the holder. The name, mobile and remark are bound to the
 * controller's edit inputs. The avatar, gender and birthday are pushed from the controller once at
 * build, then on each customerEditChanged, customerDetailChanged and accountStateCleared. It
 * shares these inputs with the customer panel's edit page.
 */
#include "pages/primary/member/popup/edit_member_drawer.h"

#include "common/avatars.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/member_forms.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_painting.h"
#include "widget/radio_group.h"
#include "widget/round_avatar.h"

#include <QVBoxLayout>

namespace {

// Wider than the customer panel's edit widths, 50 and 240.
constexpr int kEditLabelWidth = 60;
constexpr int kEditFieldWidth = 200;

} // namespace

QWidget *buildEditMemberInfoView(MemberController *c)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("editMemberView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(10, 20, 10, 10);
    column->setSpacing(0);

    // Starts with no icon. The refresh at the end of the function sets it.
    auto *avatar = new RoundAvatar(QString(), 50);
    avatar->setObjectName(QStringLiteral("editMemberAvatarImage"));
    column->addWidget(editAvatarRow(c, view, avatar, QStringLiteral("editMemberAvatar"), kEditLabelWidth));

    // Unlike the panel's edit page, the name and mobile here have no length cap, and the mobile
    // has no digits-only formatter.
    auto *name = new FormInput({.label = QStringLiteral("姓名"),
        .labelWidth = kEditLabelWidth,
        .required = true,
        .textController = &c->editNameInput,
        .width = kEditFieldWidth});
    name->field()->setObjectName(QStringLiteral("editMemberName"));
    column->addWidget(name);
    auto *mobile = new FormInput({.label = QStringLiteral("手机号"),
        .labelWidth = kEditLabelWidth,
        .required = true,
        .textController = &c->editMobileInput,
        .width = kEditFieldWidth});
    mobile->field()->setObjectName(QStringLiteral("editMemberMobile"));
    column->addWidget(mobile);

    auto *gender = new RadioGroup({.options = {{QStringLiteral("男"), 1}, {QStringLiteral("女"), 0}},
        .value = c->editGender(),
        .onChange = [c](int value) { c->setEditGender(value); }});
    gender->setObjectName(QStringLiteral("editMemberGender"));
    column->addWidget(
        new FormCustomerWidget({.label = QStringLiteral("性别"), .labelWidth = kEditLabelWidth, .children = {gender}}));

    FormSelect *birthday = birthdaySelect(
        QStringLiteral("editMemberBirthday"), c->editBirthday(), [c](const QString &day) { c->setEditBirthday(day); },
        kEditLabelWidth, kEditFieldWidth, QStringLiteral("请选择"));
    column->addWidget(birthday);

    column->addWidget(
        remarkRow(QStringLiteral("editMemberRemark"), &c->editRemarkInput, 500, kEditLabelWidth, kEditFieldWidth));
    column->addStretch(1);

    // Uses the same choice as editShownAvatar in the customer panel: the listed icon only while
    // the pick is the placeholder and the listed icon is non-empty.
    const auto refresh = [c, avatar, gender, birthday] {
        // A new pick shows; without one, the listed avatar.
        const QString shown = c->editAvatar() == Avatars::kPlaceholder && !c->detailCustomer().icon.isEmpty()
            ? c->detailCustomer().icon
            : c->editAvatar();
        avatar->setIcon(shown);
        gender->setValue(c->editGender());
        birthday->select()->setValue(c->editBirthday());
    };
    QObject::connect(c, &MemberController::customerEditChanged, view, refresh);
    QObject::connect(c, &MemberController::customerDetailChanged, view, refresh);
    // Refreshes after the account state is cleared, so the form does not keep showing the previous
    // values.
    QObject::connect(c, &Controller::accountStateCleared, view, refresh);
    // Run once so the form is filled before any signal arrives.
    refresh();
    return view;
}
