/*
 * Builds the dialogs of the venue settings: new project, custom project type, add, change and
 * remove ground. Each function first resets or fills the controller's form, binds the inputs to
 * the controller's text controllers, and hands the body to AlertDialogUtil. The dialog's OK action
 * passes the body, or the dialog, to a controller operation. Selects and buttons write picks
 * straight to the controller. Connections made with the body as context redraw them from the
 * controller's change signals and end when the body is destroyed. The anonymous-namespace helpers
 * build the shared rows: choice lists, in-line rows, required selects, name and sort inputs, and
 * board-time buttons.
 */
#include "pages/primary/setting/popup/venue_popup.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_select_button.h"
#include "widget/dialog_utils.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_painting.h"
#include "widget/time_picker.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace {

// Formatter from the one-character class [0-9], used by sortInput.
InputFormatter digitsOnly()
{
    return allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")));
}

// One item per label, in the order of labels, each built by buttonItem around the same write
// function; no labels give no items.
QList<SelectItem> choices(const QStringList &labels, const std::function<void(const QString &)> &write)
{
    QList<SelectItem> items;
    for (const QString &label : labels)
        items.append(buttonItem(write, label));
    return items;
}

// Controls side by side in one form row, 10 apart.
QWidget *inLine(const QList<QWidget *> &controls)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget *control : controls)
        row->addWidget(control);
    return line;
}

FormSelect *requiredSelect(const QString &label, const QString &value, const QList<SelectItem> &items,
    const QString &selectName, const QString &unit = QString())
{
    // Passes the unit on when given: "分钟" after the scale and "场" after the minimum order.
    return SettingViews::formSelect(
        {.label = label, .value = value, .items = items, .required = true, .unit = unit}, selectName);
}

FormInput *nameInput(TextController *text, const QString &fieldName)
{
    // The name row of both ground forms: required and bound to the given text controller.
    return SettingViews::formInput(
        {.label = QStringLiteral("场地名称"), .required = true, .textController = text}, fieldName);
}

// "显示顺序": digits only, at most 6; the last row of its dialogs, with no
// space under it (the dialogs' sizes hold their rows just so).
FormInput *sortInput(TextController *text, const QString &fieldName)
{
    return SettingViews::formInput({.label = QStringLiteral("显示顺序"),
                                       .bottomSpace = false,
                                       .textController = text,
                                       .inputFormatters = {digitsOnly()},
                                       .maxLength = 6},
        fieldName);
}

// What a board-time button shows: the picked time, or its placeholder in grey.
QString boardTimeValue(const QString &time, const QString &placeholder)
{
    // A time equal to its placeholder, such as kBoardStartPlaceholder, gives an empty value, so
    // the button draws the placeholder instead.
    return time == placeholder ? QString() : time;
}

// A board-time button: the clock, the time, and a click anywhere opens the
// half-hour picker at 00:00.
CommonSelectButton *boardTimeButton(const QString &placeholder, const QString &time,
    std::function<void(const QString &)> write, const QString &objectName)
{
    // The tap handler must exist before the button does, so it reaches the button through this
    // shared QPointer, which is set once the button is built. If the button is destroyed the
    // pointer goes null and a tap opens nothing.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    CommonSelectButton::Params params;
    params.width = 200;
    params.height = 30;
    params.value = boardTimeValue(time, placeholder);
    params.placeholder = placeholder;
    params.leadingImage = kitImage(QStringLiteral("assets/images/clock.png"));
    params.onTap = [anchor, write] {
        if (*anchor)
            showTimePicker(*anchor, {{0, 30}, 0, 0, 200, write});
    };
    auto *button = new CommonSelectButton(std::move(params));
    button->setObjectName(objectName);
    *anchor = button;
    return button;
}

} // namespace

void showNewProjectDialog(QWidget *context, VenueSettingController *controller)
{
    // Reset first so every opening starts from an empty form; the values read below come from that
    // reset form.
    controller->resetProjectForm();
    using SettingLogic::kBoardEndPlaceholder;
    using SettingLogic::kBoardStartPlaceholder;

    // Kept as a named value so the refresh below rebuilds the type items with the same writer.
    const auto writeType = [controller](const QString &type) { controller->setProjectType(type); };
    CommonSelectButton::Params typeParams;
    typeParams.width = 200;
    typeParams.height = 30;
    typeParams.value = controller->projectType();
    typeParams.placeholder = QStringLiteral("请选择");
    typeParams.items = choices(controller->projectTypeItems(), writeType);
    auto *type = new CommonSelectButton(std::move(typeParams));
    type->setObjectName(QStringLiteral("projectTypeSelect"));
    // Opens the custom-type dialog over the same context; a type added there reaches this select
    // through projectFormChanged.
    QWidget *custom = SettingViews::link(
        QStringLiteral("自定义"), [context, controller] { showCustomProjectTypeDialog(context, controller); },
        QStringLiteral("customProjectTypeLink"));
    auto *typeRow = new FormCustomerWidget({.label = QStringLiteral("项目类型"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {inLine({type, custom})},
        .required = true});

    // The scale offers 30 or 60 and writes the picked text to the controller.
    FormSelect *scale = requiredSelect(QStringLiteral("看板刻度"), controller->boardScale(),
        choices({QStringLiteral("30"), QStringLiteral("60")},
            [controller](const QString &scale) { controller->setBoardScale(scale); }),
        QStringLiteral("boardScaleSelect"), QStringLiteral("分钟"));

    // Both buttons come from boardTimeButton, and each writes only its own end of the board time.
    CommonSelectButton *start = boardTimeButton(
        kBoardStartPlaceholder, controller->boardStartTime(),
        [controller](const QString &time) { controller->setBoardStartTime(time); }, QStringLiteral("boardStartButton"));
    CommonSelectButton *end = boardTimeButton(
        kBoardEndPlaceholder, controller->boardEndTime(),
        [controller](const QString &time) { controller->setBoardEndTime(time); }, QStringLiteral("boardEndButton"));
    auto *timeRow = new FormCustomerWidget({.label = QStringLiteral("看板时间"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {inLine({start, SettingViews::plainText(QStringLiteral("至"), TextStyles::caption), end})},
        .required = true});

    // Minimum order of 1, 2 or 3, written to the controller as text.
    FormSelect *minimum = requiredSelect(QStringLiteral("单次起订"), controller->projectMinNum(),
        choices({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
            [controller](const QString &minimum) { controller->setProjectMinNum(minimum); }),
        QStringLiteral("minNumSelect"), QStringLiteral("场"));

    // Row order of the body; the sort field comes last, matching sortInput's missing bottom space.
    QWidget *body = SettingViews::formBody(QStringLiteral("newProjectDialog"),
        {typeRow, scale, timeRow, minimum,
            sortInput(&controller->projectSortController, QStringLiteral("projectSortField"))});

    // The choices follow the controller: a pick, a custom type added.
    QObject::connect(controller, &VenueSettingController::projectFormChanged, body,
        [controller, type, scale, start, end, minimum, writeType] {
            // The type items are rebuilt each time, since a custom type may have been added to
            // projectTypeItems.
            type->setItems(choices(controller->projectTypeItems(), writeType));
            type->setValue(controller->projectType());
            scale->select()->setValue(controller->boardScale());
            // The times go through boardTimeValue again, so a reset time shows its placeholder.
            start->setValue(boardTimeValue(controller->boardStartTime(), kBoardStartPlaceholder));
            end->setValue(boardTimeValue(controller->boardEndTime(), kBoardEndPlaceholder));
            minimum->select()->setValue(controller->projectMinNum());
        });

    // 700 wide and 399 high. addProject gets the body, which is the dialog it closes on success.
    AlertDialogUtil::showPopView(
        body, context, 399, 700, {}, [controller, body] { controller->addProject(body); }, nullptr,
        QStringLiteral("新建项目"));
}

void showCustomProjectTypeDialog(QWidget *context, VenueSettingController *controller)
{
    // Name of at most 10 characters with a counter suffix, bound to customProjectTypeController.
    FormInput *name = SettingViews::formInput({.label = QStringLiteral("项目类型名称"),
                                                  .required = true,
                                                  .bottomSpace = false,
                                                  .textController = &controller->customProjectTypeController,
                                                  .maxLength = 10,
                                                  .showSuffixCounter = true},
        QStringLiteral("customProjectTypeField"));
    QWidget *body = SettingViews::formBody(QStringLiteral("customProjectTypeDialog"), {name});
    // 500 by 200, opened over context alongside the new-project dialog.
    AlertDialogUtil::showPopView(
        body, context, 200, 500, {}, [controller, body] { controller->addCustomProjectType(body); }, nullptr,
        QStringLiteral("自定义项目类型"));
}

void showAddGroundDialog(QWidget *context, VenueSettingController *controller)
{
    // Reset before building, so the select starts from the reset project name.
    controller->resetGroundForm();
    // Each call reads groundProjectItems anew. It gives one item per project, with the name as
    // label and value and an action that chooses that captured project.
    const auto projectItems = [controller] {
        QList<SelectItem> items;
        for (const ProjectRecord &project : controller->groundProjectItems()) {
            items.append(SelectItem {project.projectName, project.projectName,
                [controller, project] { controller->chooseGroundProject(project); }});
        }
        return items;
    };
    FormSelect *project = requiredSelect(QStringLiteral("所属项目"), controller->groundProjectName(), projectItems(),
        QStringLiteral("groundProjectSelect"));
    QWidget *body = SettingViews::formBody(QStringLiteral("addGroundDialog"),
        {nameInput(&controller->groundNameController, QStringLiteral("groundNameField")), project,
            sortInput(&controller->groundSortController, QStringLiteral("groundSortField"))});
    // A pick only updates the controller; this puts the chosen name back into the select.
    QObject::connect(controller, &VenueSettingController::groundFormChanged, body,
        [controller, project] { project->select()->setValue(controller->groundProjectName()); });
    // The project list can change while the dialog is open, and the items are then rebuilt from
    // it.
    QObject::connect(controller, &VenueSettingController::projectListChanged, body,
        [project, projectItems] { project->select()->setItems(projectItems()); });
    AlertDialogUtil::showPopView(
        body, context, 289, 500, {}, [controller, body] { controller->createGround(body); }, nullptr,
        QStringLiteral("添加场地"));
}

void showChangeGroundDialog(QWidget *context, VenueSettingController *controller, const GroundModel &ground)
{
    // Filled first, so the edit inputs bound below start from this ground.
    controller->fillGroundEditForm(ground);
    // The form offers no way to move a ground to another project.
    FormInput *project = SettingViews::formInput({.label = QStringLiteral("所属项目"),
                                                     .required = true,
                                                     .placeholder = controller->currentProjectName(),
                                                     .enabled = false},
        QStringLiteral("editGroundProjectField"));
    QWidget *body = SettingViews::formBody(QStringLiteral("changeGroundDialog"),
        {nameInput(&controller->editGroundNameController, QStringLiteral("editGroundNameField")), project,
            sortInput(&controller->editGroundSortController, QStringLiteral("editGroundSortField"))});
    // The lambda captures ground by value, so updateGround gets this row's record even if the list
    // changes meanwhile.
    AlertDialogUtil::showPopView(
        body, context, 289, 500, {}, [controller, ground, body] { controller->updateGround(ground, body); }, nullptr,
        QStringLiteral("修改场地"));
}

void showRemoveGroundDialog(QWidget *context, VenueSettingController *controller, const GroundModel &ground)
{
    // Uses the same pattern as boardTimeButton: the action needs the dialog, which exists only
    // after show returns, so it reads it through a shared QPointer filled afterwards. removeGround
    // gets null if the dialog is already gone.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        SettingLogic::deletePrompt(ground.groundName), context,
        [controller, ground, dialog] { controller->removeGround(ground, dialog->data()); }, QStringLiteral("删除场地"),
        AlertDialogUtil::Question::Destructive);
}
