/*
 * Builds both card-type forms from one function, driven by a FormLimits record that sets the
 * form's object name, its length caps and whether the kind radios accept clicks. Every text row is
 * bound to an input the controller holds, so the add and edit forms edit the same values. The kind
 * is read from the controller when the form is built, and a choice is written back through
 * setCardTypeKind. A local closure, showKind, hides the quantity and unit-price rows for kind 1
 * and rewrites the quantity's unit. It runs once at build, then on each cardTypeKindChanged and
 * each accountStateCleared.
 */
#include "pages/primary/member/popup/card_type_form.h"

#include "pages/primary/member/card_type_logic.h"
#include "pages/primary/member/member_controller.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/radio_group.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shared by every row in both columns, so the labels and fields line up across the form.
constexpr int kLabelWidth = 70;
constexpr int kFieldWidth = 170;

// What tells the two forms apart.
struct FormLimits {
    QString objectName;
    int nameLength;
    // An empty optional passes no cap of its own to the row. kEditLimits leaves this one and the
    // next two empty.
    std::optional<int> quantityLength;
    std::optional<int> unitPriceLength;
    std::optional<int> validityLength;
    // Passed to the kind radio group as its interactive flag.
    bool kindChangeable;
};

// Values follow the field order: name up to 20, initial quantity and unit price up to 6, validity
// up to 5, and the kind can be chosen.
const FormLimits kAddLimits {QStringLiteral("addCardTypeForm"), 20, 6, 6, 5, true};
// A card type's kind is fixed once it exists; its name takes at most 10 here.
const FormLimits kEditLimits {QStringLiteral("editCardTypeForm"), 10, {}, {}, {}, false};

// Each call builds a new formatter that lets through only characters matching a single digit 0–9.
// Each field gets its own.
InputFormatter digitsOnly()
{
    return allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")));
}

// The shared widths override whatever the caller put in params. The row and its field are named
// from one stem: "cardTypeName" gives "cardTypeNameRow" for the row and "cardTypeName" for the
// field.
FormInput *inputRow(const QString &objectName, FormInput::Params params)
{
    params.labelWidth = kLabelWidth;
    params.width = kFieldWidth;
    auto *row = new FormInput(std::move(params));
    row->setObjectName(objectName + QStringLiteral("Row"));
    row->field()->setObjectName(objectName);
    return row;
}

// The form has no parent and goes to whoever adds it. The connections at the end use the form as
// their context, so they are dropped when the form is destroyed.
QWidget *buildCardTypeForm(MemberController *c, const FormLimits &limits)
{
    auto *form = new QWidget;
    form->setObjectName(limits.objectName);
    auto *columns = new QHBoxLayout(form);
    columns->setContentsMargins(20, 30, 20, 20);
    columns->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    left->addWidget(inputRow(QStringLiteral("cardTypeName"),
        {.label = QStringLiteral("卡种名称"),
            .required = true,
            .textController = &c->cardTypeNameInput,
            .maxLength = limits.nameLength}));
    // Held in a variable, like unitPrice, so showKind can hide it. Its unit is first taken from
    // the kind at build time.
    auto *quantity = inputRow(QStringLiteral("initialQuantity"),
        {.label = QStringLiteral("初始数量"),
            .required = true,
            .textController = &c->initialQuantityInput,
            .inputFormatters = {digitsOnly()},
            .unit = CardKinds::quantitySuffix(c->cardTypeKind()),
            .maxLength = limits.quantityLength});
    left->addWidget(quantity);
    left->addWidget(inputRow(QStringLiteral("cardTypePrice"),
        {.label = QStringLiteral("价格"),
            .required = true,
            .textController = &c->priceInput,
            .inputFormatters = {moneyInputFormatter()},
            .unit = QStringLiteral("元")}));
    // The display order is optional and capped at 6 digits in both forms, whatever the limits say.
    left->addWidget(inputRow(QStringLiteral("cardTypeSort"),
        {.label = QStringLiteral("显示顺序"),
            .textController = &c->sortInput,
            .inputFormatters = {digitsOnly()},
            .maxLength = 6}));
    // The description has the same 256-character cap and counter in both forms.
    auto *description = new CommonTextField({.textController = &c->cardTypeDescInput,
        .placeholder = QStringLiteral("选填（256字符）"),
        .multiline = true,
        .showCounter = true,
        .width = kFieldWidth,
        .height = 120,
        .maxLength = 256});
    description->setObjectName(QStringLiteral("cardTypeDesc"));
    auto *descriptionRow = new FormCustomerWidget({.label = QStringLiteral("会员卡介绍"),
        .labelWidth = kLabelWidth,
        .children = {description},
        .bottomSpace = false,
        .crossAxisAlignment = Qt::AlignTop});
    descriptionRow->setObjectName(QStringLiteral("cardTypeDescRow"));
    left->addWidget(descriptionRow);
    left->addStretch(1);

    // Values 1, 2 and 3 are the kinds cardTypeKind holds. A click only calls setCardTypeKind, and
    // the rows are shown or hidden by showKind.
    auto *kind = new RadioGroup(
        {.options = {{QStringLiteral("储值卡"), 1}, {QStringLiteral("次卡"), 2}, {QStringLiteral("小时卡"), 3}},
            .value = c->cardTypeKind(),
            .onChange = [c](int value) { c->setCardTypeKind(value); },
            .interactive = limits.kindChangeable,
            .spacing = 16});
    kind->setObjectName(QStringLiteral("cardTypeKind"));
    // The radios stand as high as a field, so that the rows of both columns line up.
    kind->setFixedHeight(30);
    auto *kindRow = new FormCustomerWidget(
        {.label = QStringLiteral("卡片类型"), .labelWidth = kLabelWidth, .children = {kind}, .required = true});
    kindRow->setObjectName(QStringLiteral("cardTypeKindRow"));
    right->addWidget(kindRow);
    auto *unitPrice = inputRow(QStringLiteral("unitPrice"),
        {.label = QStringLiteral("单价"),
            .required = true,
            .textController = &c->unitPriceInput,
            .inputFormatters = {moneyInputFormatter()},
            .unit = QStringLiteral("元"),
            .maxLength = limits.unitPriceLength});
    right->addWidget(unitPrice);
    right->addWidget(inputRow(QStringLiteral("validityDays"),
        {.label = QStringLiteral("有效期"),
            .required = true,
            .textController = &c->validityDaysInput,
            .inputFormatters = {digitsOnly()},
            .unit = QStringLiteral("天"),
            .maxLength = limits.validityLength}));
    right->addStretch(1);

    // A stored-value card has neither: its quantity and unit price are its price.
    const auto showKind = [kind, quantity, unitPrice](int value) {
        // Keeps the radios matching the controller's kind when the kind is changed from elsewhere.
        kind->setValue(value);
        quantity->setVisible(value != 1);
        unitPrice->setVisible(value != 1);
        // The unit label is looked up by the object name "formUnit" inside the row. If no such
        // label is found, the unit text stays as it was.
        if (auto *suffix = quantity->findChild<QLabel *>(QStringLiteral("formUnit")))
            suffix->setText(CardKinds::quantitySuffix(value));
    };
    // Run now so that a form built while the kind is 1 opens with both rows already hidden.
    showKind(c->cardTypeKind());
    QObject::connect(c, &MemberController::cardTypeKindChanged, form, showKind);
    // This signal carries no value, so the kind is read back from the controller.
    QObject::connect(c, &Controller::accountStateCleared, form, [c, showKind] { showKind(c->cardTypeKind()); });
    return form;
}

} // namespace

QWidget *addCardTypeView(MemberController *controller)
{
    // Each call builds a new form. Add and edit views never share widgets, only the controller's
    // inputs.
    return buildCardTypeForm(controller, kAddLimits);
}

QWidget *editCardTypeView(MemberController *controller)
{
    return buildCardTypeForm(controller, kEditLimits);
}
