/*
 * Builds the add or the edit employee form as one scrolled column of labelled rows, each control
 * writing straight to the StaffSettingController's employee form. Nothing here holds form values:
 * load reads them all back from the controller, and it runs on each employeeFormChanged and
 * departmentListChanged. The avatar, gender, dates, department and role shown therefore follow
 * every change. The department row swaps between a select and a link to 部门管理, depending on the
 * controller's department label.
 */
#include "pages/primary/setting/popup/employee_form_panel.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/employee_avatar_dialog.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_select_button.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/gesture_tool.h"
#include "widget/kit_flyout.h"
#include "widget/kit_painting.h"
#include "widget/month_day_picker.h"
#include "widget/radio_group.h"
#include "widget/scroll_bar_shell.h"
#include "widget/single_date_calendar.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace {

// The label width of this form's rows, narrower than the settings' usual 100; being non-zero, it
// is kept by formInput.
const int kLabelWidth = 70;
// The controller's department label equals this text when there is no department to choose; load
// compares against it to show the link.
const QString kNoDepartmentLink = CommonSelectButton::kGoToSetUp;

QPixmap avatarPixmap(const QString &image)
{
    // Scaled to fit 55 x 55 with its aspect ratio kept, so a non-square image comes out smaller on
    // one side.
    return kitImage(image).scaled(55, 55, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A select that opens its own picker under itself.
CommonSelectButton *pickerSelect(
    const QString &placeholder, std::function<void(QWidget *anchor)> open, const QString &objectName)
{
    // onTap is made before the select exists, so it reads the select through this shared QPointer,
    // set below; once the select is destroyed the pointer is null and a tap opens nothing.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    CommonSelectButton::Params params;
    params.width = 200;
    params.height = 30;
    params.placeholder = placeholder;
    params.leadingImage = kitImage(QStringLiteral("assets/images/calendar.png"));
    params.onTap = [anchor, open] {
        if (*anchor)
            open(*anchor);
    };
    auto *select = new CommonSelectButton(std::move(params));
    select->setObjectName(objectName);
    *anchor = select;
    return select;
}

FormCustomerWidget *row(const QString &label, QWidget *child, bool required = false)
{
    return new FormCustomerWidget(
        {.label = label, .labelWidth = kLabelWidth, .children = {child}, .required = required});
}

} // namespace

EmployeeFormPanel::EmployeeFormPanel(StaffSettingController *controller, bool editForm, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_editForm(editForm)
{
    setObjectName(editForm ? QStringLiteral("editEmployeePanel") : QStringLiteral("addEmployeePanel"));
    auto *content = new QWidget;
    // autoFillBackground with the surface colour paints the whole column behind the rows.
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    content->setPalette(white);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);

    // 头像: the image and "设置头像"; the whole row opens the picker.
    auto *avatarLine = new QWidget;
    auto *avatarRow = new QHBoxLayout(avatarLine);
    avatarRow->setContentsMargins(0, 0, 0, 0);
    avatarRow->setSpacing(10);
    m_avatar = new QLabel;
    m_avatar->setObjectName(QStringLiteral("employeeAvatarImage"));
    m_avatar->setFixedSize(55, 55);
    // The image and the text ignore the mouse, so a press on them reaches the wrapped line and
    // opens the picker.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarRow->addWidget(m_avatar);
    QLabel *set = SettingViews::plainText(QStringLiteral("设置头像"), TextStyles::caption.in(KitTheme::blue));
    set->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarRow->addWidget(set);
    avatarRow->addStretch(1);
    QWidget *avatarTap
        = GestureTool::wrap(avatarLine, [this, controller, editForm] { showAvatarDialog(this, controller, editForm); });
    avatarTap->setObjectName(QStringLiteral("employeeAvatarRow"));
    column->addWidget(row(QStringLiteral("头像"), avatarTap));

    column->addWidget(SettingViews::formInput({.label = QStringLiteral("姓名"),
                                                  .labelWidth = kLabelWidth,
                                                  .required = true,
                                                  .textController = &controller->employeeNameController},
        QStringLiteral("employeeNameField")));

    // 男 stores 1 and 女 stores 0 as the controller's gender.
    m_gender = new RadioGroup({{{QStringLiteral("男"), 1}, {QStringLiteral("女"), 0}}, controller->employeeGender(),
        [controller](int gender) { controller->setEmployeeGender(gender); }});
    m_gender->setObjectName(QStringLiteral("employeeGender"));
    column->addWidget(row(QStringLiteral("性别"), m_gender));

    m_birthday = pickerSelect(
        QStringLiteral("选择生日"),
        [controller](QWidget *anchor) {
            // A birthday picker starts at today.
            MonthDayPicker::open(anchor, calendarToday(), [controller](int month, int day) {
                // Month and day are zero-padded, so month 3 and day 7 become "03-07"; no year is
                // kept.
                controller->setEmployeeBirthday(
                    QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')));
            });
        },
        QStringLiteral("employeeBirthdaySelect"));
    column->addWidget(row(QStringLiteral("生日"), m_birthday));

    // The mobile field accepts only digits, at most 11 of them.
    column->addWidget(SettingViews::formInput(
        {.label = QStringLiteral("手机号"),
            .labelWidth = kLabelWidth,
            .required = true,
            .textController = &controller->employeeMobileController,
            .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))},
            .maxLength = 11},
        QStringLiteral("employeeMobileField")));
    column->addWidget(SettingViews::formInput({.label = QStringLiteral("邮箱"),
                                                  .labelWidth = kLabelWidth,
                                                  .required = true,
                                                  .textController = &controller->employeeEmailController},
        QStringLiteral("employeeEmailField")));
    // Masked; the listed value of the edit form stays in this field alone.
    column->addWidget(SettingViews::formInput(
        {.label = QStringLiteral("密码"),
            .labelWidth = kLabelWidth,
            .required = true,
            .textController = &controller->employeePasswordController,
            .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[A-Za-z0-9]")))},
            .placeholder = QStringLiteral("密码至少6位，支持数字和字母"),
            .obscureText = true,
            .maxLength = 32},
        QStringLiteral("employeePasswordField")));

    m_joinDate = pickerSelect(
        QStringLiteral("请选择"),
        [controller](QWidget *anchor) {
            // The calendar opens on the controller's current join date and writes the picked date
            // back; the flyout is placed against the select.
            CalendarCard *card = showSingleDateCalendar(anchor, controller->employeeJoinDate(),
                [controller](const QString &date) { controller->setEmployeeJoinDate(date); });
            KitFlyout::open(anchor, card);
        },
        QStringLiteral("employeeJoinDateSelect"));
    column->addWidget(row(QStringLiteral("入职时间"), m_joinDate));

    // 部门: a select, or the link to "部门管理" while there is no department.
    auto *departmentHolder = new QWidget;
    auto *departmentStack = new QHBoxLayout(departmentHolder);
    departmentStack->setContentsMargins(0, 0, 0, 0);
    CommonSelectButton::Params departmentParams;
    departmentParams.width = 200;
    departmentParams.height = 30;
    departmentParams.placeholder = QStringLiteral("请选择");
    // Starts with no items; load fills them from the controller's department choices.
    departmentParams.items = QList<SelectItem> {};
    m_department = new CommonSelectButton(std::move(departmentParams));
    m_department->setObjectName(QStringLiteral("employeeDepartmentSelect"));
    departmentStack->addWidget(m_department);
    m_departmentLink = SettingViews::link(
        kNoDepartmentLink, [controller] { controller->goToDepartments(); }, QStringLiteral("employeeDepartmentLink"));
    departmentStack->addWidget(m_departmentLink);
    departmentStack->addStretch(1);
    column->addWidget(row(QStringLiteral("部门"), departmentHolder));

    CommonSelectButton::Params roleParams;
    roleParams.width = 200;
    roleParams.height = 30;
    roleParams.placeholder = QStringLiteral("请选择");
    QList<SelectItem> roles;
    // Role names come from StaffLogic, so the items are built once here; a pick stores the chosen
    // name as the form's role label.
    for (const QString &name : StaffLogic::roleNames())
        roles.append(buttonItem([controller](const QString &chosen) { controller->setFormRoleLabel(chosen); }, name));
    roleParams.items = roles;
    m_role = new CommonSelectButton(std::move(roleParams));
    m_role->setObjectName(QStringLiteral("employeeRoleSelect"));
    column->addWidget(row(QStringLiteral("角色"), m_role, true));
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The scroll shell takes the content, so a form taller than the panel scrolls.
    outer->addWidget(new ScrollBarShell({content}));

    connect(controller, &StaffSettingController::employeeFormChanged, this, &EmployeeFormPanel::load);
    // Departments can change while the form is open, so the department items are rebuilt with
    // them.
    connect(controller, &StaffSettingController::departmentListChanged, this, &EmployeeFormPanel::load);
}

void EmployeeFormPanel::load()
{
    StaffSettingController *c = m_controller;
    // For the edit form, StaffLogic decides between the newly picked avatar and the employee's
    // saved icon; the add form shows the placeholder until an avatar is picked.
    const QString image = m_editForm ? StaffLogic::editAvatarShown(c->editAvatar(), c->editingEmployee().employeeIcon)
                                     : (c->addAvatar().isEmpty() ? StaffLogic::kAvatarPlaceholder : c->addAvatar());
    m_avatar->setPixmap(avatarPixmap(image));
    // The shown image's name is also kept as the label's "image" property.
    m_avatar->setProperty("image", image);
    m_gender->setValue(c->employeeGender());
    m_birthday->setValue(c->employeeBirthday());
    m_joinDate->setValue(c->employeeJoinDate());
    // When the controller's label is the no-department text, the select hides and the link shows.
    // The select's value is also cleared, so the link text never shows as a value.
    const bool link = c->formDepartmentLabel() == kNoDepartmentLink;
    m_department->setVisible(!link);
    m_departmentLink->setVisible(link);
    QList<SelectItem> departments;
    for (const DepartmentChoice &choice : c->formDepartmentItems())
        departments.append({choice.label, choice.label, [c, choice] { c->chooseFormDepartment(choice); }});
    m_department->setItems(departments);
    m_department->setValue(link ? QString() : c->formDepartmentLabel());
    // The role shown is the controller's role label, set by the role items built in the
    // constructor.
    m_role->setValue(c->formRoleLabel());
}
