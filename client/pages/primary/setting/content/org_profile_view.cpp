#include "pages/primary/setting/content/org_profile_view.h"

#include "pages/primary/setting/setting_controller.h"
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

FormInput *profileInput(const QString &label, TextController *text, int maxLength, const QString &objectName,
    QList<InputFormatter> filters = {})
{
    FormInput::Params params;
    params.label = label;
    params.labelWidth = kFormLabelWidth;
    params.textController = text;
    params.maxLength = maxLength;
    params.inputFormatters = std::move(filters);
    auto *row = new FormInput(std::move(params));
    row->field()->setObjectName(objectName);
    return row;
}

} // namespace

OrgProfileScreen::OrgProfileScreen(SettingController *controller, QWidget *parent) : SettingScreen(controller, parent)
{
    setObjectName(QStringLiteral("orgProfileScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);

    column->addWidget(
        profileInput(QStringLiteral("门店名称"), &controller->orgNameController, 16, QStringLiteral("orgNameField")));

    QList<SelectItem> industries;
    for (const QString &name : controller->industryList())
        industries.append(
            buttonItem([controller](const QString &chosen) { controller->chooseIndustry(chosen); }, name));
    FormSelect::Params industry;
    industry.label = QStringLiteral("所属行业");
    industry.labelWidth = kFormLabelWidth;
    industry.value = controller->industryName();
    industry.items = industries;
    auto *industryRow = new FormSelect(std::move(industry));
    m_industry = industryRow->select();
    m_industry->setObjectName(QStringLiteral("industrySelect"));
    column->addWidget(industryRow);

    column->addWidget(profileInput(QStringLiteral("联系电话"), &controller->orgTelController, 16,
        QStringLiteral("orgTelField"), {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))}));
    column->addWidget(
        profileInput(QStringLiteral("邮箱"), &controller->orgEmailController, 64, QStringLiteral("orgEmailField")));

    FormSelect::Params region;
    region.label = QStringLiteral("所在地");
    region.labelWidth = kFormLabelWidth;
    region.width = 260;
    region.value = controller->regionText();
    region.placeholder = QStringLiteral("省/市/区");
    region.onTap = [controller] { controller->getResult(); };
    auto *regionRow = new FormSelect(std::move(region));
    m_region = regionRow->select();
    m_region->setObjectName(QStringLiteral("regionSelect"));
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
    column->addWidget(
        new FormCustomerWidget({.label = QString(), .labelWidth = kFormLabelWidth, .children = {addressField}}));

    auto *save = new FormCustomerWidget({.label = QString(),
        .labelWidth = kFormLabelWidth,
        .children = {textButton({QStringLiteral("保存"), 120, 36, true, [controller] { controller->editVenue(); }})}});
    save->findChild<CommonButton *>()->setObjectName(QStringLiteral("saveOrgProfile"));
    column->addWidget(save);
    column->addStretch(1);

    connect(controller, &SettingController::orgProfileChanged, this, &OrgProfileScreen::refresh);
}

void OrgProfileScreen::refresh()
{
    m_industry->setValue(controller()->industryName());
    m_region->setValue(controller()->regionText());
}
