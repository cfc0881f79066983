/*
 * Builds the organisation profile form: name, phone and email inputs, industry and region selects,
 * a street address field and the save button. The text inputs are handed the controller's text
 * controllers. The two selects show values that load copies in from the controller, and load runs
 * again on each orgProfileChanged. Saving is left to the controller's editVenue, and picking a
 * region to its getResult.
 */
#include "pages/primary/setting/content/org_profile_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/org_profile_setting_controller.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

using SettingViews::kFormLabelWidth;

} // namespace

OrgProfileScreen::OrgProfileScreen(OrgProfileSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("orgProfileScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);

    // The shop name is limited to 16 characters.
    column->addWidget(SettingViews::formInput(
        {.label = QStringLiteral("门店名称"), .textController = &controller->orgNameController, .maxLength = 16},
        QStringLiteral("orgNameField")));

    QList<SelectItem> industries;
    // The industry items are built once, from industryList() at construction. load only changes
    // the shown value, so a later change to that list does not reach these items.
    for (const QString &name : controller->industryList())
        industries.append(
            buttonItem([controller](const QString &chosen) { controller->chooseIndustry(chosen); }, name));
    FormSelect *industryRow = SettingViews::formSelect(
        {.label = QStringLiteral("所属行业"), .value = controller->industryName(), .items = industries},
        QStringLiteral("industrySelect"));
    m_industry = industryRow->select();
    column->addWidget(industryRow);

    column->addWidget(SettingViews::formInput(
        {.label = QStringLiteral("联系电话"),
            .textController = &controller->orgTelController,
            .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))},
            .maxLength = 16},
        QStringLiteral("orgTelField")));
    column->addWidget(SettingViews::formInput(
        {.label = QStringLiteral("邮箱"), .textController = &controller->orgEmailController, .maxLength = 64},
        QStringLiteral("orgEmailField")));

    FormSelect *regionRow = SettingViews::formSelect({.label = QStringLiteral("所在地"),
                                                         .value = controller->regionText(),
                                                         .placeholder = QStringLiteral("省/市/区"),
                                                         .width = 260,
                                                         .onTap = [controller] { controller->getResult(); }},
        QStringLiteral("regionSelect"));
    m_region = regionRow->select();
    column->addWidget(regionRow);

    // The street address sits under the place, without a label of its own.
    CommonTextField::Params address;
    address.textController = &controller->orgAddressController;
    address.placeholder = QStringLiteral("详细地址");
    address.multiline = true;
    address.width = 260;
    address.height = 100;
    address.maxLength = 64;
    auto *addressField = new CommonTextField(std::move(address));
    addressField->setObjectName(QStringLiteral("orgAddressField"));
    // An empty label at the form's label width keeps the address field lined up under the inputs
    // above it.
    column->addWidget(
        new FormCustomerWidget({.label = QString(), .labelWidth = kFormLabelWidth, .children = {addressField}}));

    auto *save = new FormCustomerWidget({.label = QString(),
        .labelWidth = kFormLabelWidth,
        .children = {textButton({QStringLiteral("保存"), 120, 36, true, [controller] { controller->editVenue(); }})}});
    // findChild finds the one CommonButton in the save row so it can be given an object name.
    save->findChild<CommonButton *>()->setObjectName(QStringLiteral("saveOrgProfile"));
    column->addWidget(save);
    column->addStretch(1);

    // Each profile change puts the controller's current industry and region back into the two
    // selects.
    connect(controller, &OrgProfileSettingController::orgProfileChanged, this, &OrgProfileScreen::load);
}

void OrgProfileScreen::load()
{
    // Only the selects are set here.
    m_industry->setValue(m_controller->industryName());
    m_region->setValue(m_controller->regionText());
}
