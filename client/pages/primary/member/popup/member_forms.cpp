/*
 * Builds the member drawers' forms and the rows they share: the add-member form, the issue-card
 * form, the 头像 row of the edit forms, the 备注 row and the 生日 select. Every form reads its starting
 * values from MemberController and sends each pick back through the controller's setters or
 * callbacks. Text fields are bound straight to the controller's TextControllers, so they need no
 * refresh. Selects, radios, the avatar and visibility are pulled again by a refresh lambda
 * whenever the controller emits its change signals. The card block is built separately for each
 * form, but every copy is bound to the same issue inputs of the controller.
 */
#include "pages/primary/member/popup/member_forms.h"

#include "common/avatars.h"
#include "pages/primary/member/member_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/avatar_dialog.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_select_options.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_painting.h"
#include "widget/month_day_picker.h"
#include "widget/radio_group.h"
#include "widget/round_avatar.h"
#include "widget/single_date_calendar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Label column width shared by every row built here, so labels line up across the left and right
// columns.
constexpr int kLabelWidth = 70;
// Default field width for the rows built here.
constexpr int kFieldWidth = 200;

FormInput *inputRow(const QString &objectName, FormInput::Params params)
{
    params.labelWidth = kLabelWidth;
    // A width of exactly 200 is replaced by kFieldWidth, so such rows follow that constant; any
    // other width the caller set is kept as given.
    if (params.width == 200)
        params.width = kFieldWidth;
    auto *row = new FormInput(std::move(params));
    // The row takes objectName plus "Row" and the field the bare name; for example "issueFee"
    // gives the row "issueFeeRow" and the field "issueFee".
    row->setObjectName(objectName + QStringLiteral("Row"));
    row->field()->setObjectName(objectName);
    return row;
}

// A flat 24-high blue caption text with no press overlay that runs `action` when pressed; used for
// "生成卡号" and "设置头像".
QWidget *link(const QString &objectName, const QString &text, std::function<void()> action)
{
    CommonButton::Params params;
    params.height = 24;
    params.child = kitText(text, TextStyles::captionMedium.in(KitTheme::blue));
    params.onPressed = std::move(action);
    params.overlayColor = KitTheme::none;
    auto *button = new CommonButton(std::move(params));
    button->setObjectName(objectName);
    return button;
}

// The card block of both drawers: 卡种名称, 会员卡号 with "生成卡号", 费用, 支付方式.
QWidget *buildCardBlock(MemberController *c)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("issueCardBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Builds a fresh item list on each call, so followCardTypes can rebuild the list later. Only
    // the third callback, the chosen type, reaches the controller; the first two ignore what they
    // are given.
    const auto cardTypeItems = [c] {
        return getAllCardTypeItems([](const QString &) {}, [](const QString &) {},
            [c](const CardTypeModel &type) { c->chooseIssueCardType(type); }, false);
    };
    // The payment's name and id arrive one after the other; the choice is both.
    auto picked = std::make_shared<std::pair<QString, QString>>();
    // Every list this builds, including rebuilt ones, writes into the same `picked` pair. The
    // closing callback then sends the latest name and id together to chooseIssuePayment.
    const auto paymentItems = [c, picked] {
        return getAllPaymentTypes([picked](const QString &name) { picked->first = name; },
            [picked](const QString &id) { picked->second = id; },
            [c, picked] { c->chooseIssuePayment(picked->first, picked->second); }, false);
    };
    // The face starts from the controller's label; later changes arrive through showChoices, not
    // through the select itself.
    auto *cardType = new FormSelect({.label = QStringLiteral("卡种名称"),
        .labelWidth = kLabelWidth,
        .value = c->issueCardTypeLabel(),
        .items = cardTypeItems(),
        .width = kFieldWidth,
        .required = true});
    cardType->setObjectName(QStringLiteral("issueCardTypeRow"));
    cardType->select()->setObjectName(QStringLiteral("issueCardTypeSelect"));
    column->addWidget(cardType);

    // The formatter lets through only ASCII letters and digits. The field is 130 wide so the
    // "生成卡号" link fits beside it in the row.
    auto *numberField = new CommonTextField({.textController = &c->issueCardNumberInput,
        .placeholder = QStringLiteral("请输入"),
        .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[a-zA-Z0-9]")))},
        .width = 130,
        .height = 30});
    numberField->setObjectName(QStringLiteral("issueCardNumber"));
    auto *numberRow = new FormCustomerWidget({.label = QStringLiteral("会员卡号"),
        .labelWidth = kLabelWidth,
        .children = {numberField,
            link(QStringLiteral("generateCardNumber"), QStringLiteral("生成卡号"), [c] { c->generateCardNumber(); })},
        .required = true});
    numberRow->setObjectName(QStringLiteral("issueCardNumberRow"));
    column->addWidget(numberRow);

    // The fee accepts digits and dots only, checked by moneyInputFormatter; its text lives in
    // issueFeeInput.
    column->addWidget(inputRow(QStringLiteral("issueFee"),
        {.label = QStringLiteral("费用"),
            .required = true,
            .textController = &c->issueFeeInput,
            .inputFormatters = {moneyInputFormatter(QStringLiteral("^[0-9.]+$"))}}));

    auto *payment = new FormSelect({.label = QStringLiteral("支付方式"),
        .labelWidth = kLabelWidth,
        .value = c->issuePaymentLabel(),
        .items = paymentItems(),
        .width = kFieldWidth,
        .required = true});
    payment->setObjectName(QStringLiteral("issuePaymentRow"));
    payment->select()->setObjectName(QStringLiteral("issuePaymentSelect"));
    column->addWidget(payment);

    // The selects do not watch the controller, so this re-reads both labels after an issuing
    // change or after account state is cleared. Using `block` as the connection context ends both
    // connections when the block is destroyed.
    const auto showChoices = [c, cardType, payment] {
        cardType->select()->setValue(c->issueCardTypeLabel());
        payment->select()->setValue(c->issuePaymentLabel());
    };
    QObject::connect(c, &MemberController::issuingChanged, block, showChoices);
    QObject::connect(c, &Controller::accountStateCleared, block, showChoices);
    // The selects are handed their item builders so their lists can be rebuilt from the current
    // card and payment types.
    followCardTypes(cardType->select(), cardTypeItems);
    followPaymentTypes(payment->select(), paymentItems);
    return block;
}

} // namespace

// Unlike the add form, a cancel here runs nothing, so only onConfirm commits, through
// confirmEditAvatar. The context is held as a QPointer, so a context destroyed before the click is
// passed as null rather than as a dangling pointer. Only the link gets an object name; the
// returned row gets none.
QWidget *editAvatarRow(MemberController *c, QWidget *context, QWidget *avatar, const QString &linkName, int labelWidth)
{
    CommonButton::Params linkParams;
    linkParams.height = 24;
    linkParams.child = kitText(QStringLiteral("设置头像"), TextStyles::captionMedium.in(KitTheme::blue));
    linkParams.overlayColor = KitTheme::none;
    linkParams.onPressed = [c, context = QPointer<QWidget>(context)] {
        AvatarDialog::show(context,
            {.marked = c->editAvatarIndex(),
                .onMark = [c](int position) { c->setEditAvatarIndex(position); },
                .onConfirm = [c] { c->confirmEditAvatar(); },
                .onCancel = {}});
    };
    auto *setAvatar = new CommonButton(std::move(linkParams));
    setAvatar->setObjectName(linkName);
    return new FormCustomerWidget(
        {.label = QStringLiteral("头像"), .labelWidth = labelWidth, .children = {avatar, setAvatar}});
}

// The placeholder names the limit; with maxLength 256 it reads "选填（256字符）". The label is
// top-aligned against the 80-high field, and the row is named objectName plus "Row".
QWidget *remarkRow(
    const QString &objectName, TextController *text, int maxLength, int labelWidth, int width, bool bottomSpace)
{
    auto *field = new CommonTextField({.textController = text,
        .placeholder = QStringLiteral("选填（%1字符）").arg(maxLength),
        .multiline = true,
        .showCounter = true,
        .width = width,
        .height = 80,
        .maxLength = maxLength});
    field->setObjectName(objectName);
    auto *row = new FormCustomerWidget({.label = QStringLiteral("备注"),
        .labelWidth = labelWidth,
        .children = {field},
        .bottomSpace = bottomSpace,
        .crossAxisAlignment = Qt::AlignTop});
    row->setObjectName(objectName + QStringLiteral("Row"));
    return row;
}

// The birthday select: its face shows the form's "MM-dd"; a click opens the
// month-and-day picker on today.
FormSelect *birthdaySelect(const QString &objectName, const QString &value, std::function<void(const QString &)> write,
    int labelWidth, int width, const QString &placeholder)
{
    // onTap must be given before the select exists, so it captures this shared holder, which is
    // filled once the FormSelect is built.
    auto holder = std::make_shared<QPointer<CommonSelectButton>>();
    auto *row = new FormSelect({.label = QStringLiteral("生日"),
        .labelWidth = labelWidth,
        .value = value,
        .placeholder = placeholder,
        .width = width,
        .leadingImage = kitImage(QStringLiteral("assets/images/calendar.png")),
        .onTap = [holder, write] {
            // A tap that comes before the holder is filled, or after the select is destroyed, is
            // ignored.
            if (!*holder)
                return;
            // The picker opens on today. The pick is formatted by monthDayText and handed only to
            // `write`; the face is not changed here. In addMemberView it changes only when the
            // refresh runs and reads addBirthday.
            MonthDayPicker::open(
                *holder, calendarToday(), [write](int month, int day) { write(monthDayText(month, day)); });
        }});
    row->setObjectName(objectName + QStringLiteral("Row"));
    row->select()->setObjectName(objectName);
    *holder = row->select();
    return row;
}

// Two equally stretched columns. On the left are 姓名 (at most 10 characters), 手机号 (digits only, at
// most 11), 性别, 生日 and 备注 (256). On the right are 头像, 是否开卡 and the card block.
QWidget *addMemberView(MemberController *c)
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("addMemberForm"));
    auto *columns = new QHBoxLayout(form);
    columns->setContentsMargins(20, 30, 20, 20);
    columns->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    left->addWidget(inputRow(QStringLiteral("addName"),
        {.label = QStringLiteral("姓名"), .required = true, .textController = &c->addNameInput, .maxLength = 10}));
    left->addWidget(inputRow(QStringLiteral("addMobile"),
        {.label = QStringLiteral("手机号"),
            .required = true,
            .textController = &c->addMobileInput,
            .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))},
            .maxLength = 11}));
    // 男 is stored as 1 and 女 as 0; each change goes straight to setAddGender.
    auto *gender = new RadioGroup({.options = {{QStringLiteral("男"), 1}, {QStringLiteral("女"), 0}},
        .value = c->addGender(),
        .onChange = [c](int value) { c->setAddGender(value); }});
    gender->setObjectName(QStringLiteral("addGender"));
    left->addWidget(
        new FormCustomerWidget({.label = QStringLiteral("性别"), .labelWidth = kLabelWidth, .children = {gender}}));
    FormSelect *birthday = birthdaySelect(
        QStringLiteral("addBirthday"), c->addBirthday(), [c](const QString &text) { c->setAddBirthday(text); },
        kLabelWidth, kFieldWidth);
    left->addWidget(birthday);
    left->addWidget(remarkRow(QStringLiteral("addRemark"), &c->addRemarkInput, 256, kLabelWidth, kFieldWidth));
    left->addStretch(1);

    auto *avatar = new RoundAvatar(c->addAvatar(), 50);
    avatar->setObjectName(QStringLiteral("addAvatarImage"));
    // A cancel calls dropAddAvatar, unlike the edit row, whose cancel does nothing. The confirmed
    // choice is committed by confirmAddAvatar.
    QWidget *setAvatar = link(QStringLiteral("addAvatarLink"), QStringLiteral("设置头像"), [c, form] {
        AvatarDialog::show(form,
            {.marked = c->addAvatarIndex(),
                .onMark = [c](int position) { c->setAddAvatarIndex(position); },
                .onConfirm = [c] { c->confirmAddAvatar(); },
                .onCancel = [c] { c->dropAddAvatar(); }});
    });
    right->addWidget(new FormCustomerWidget(
        {.label = QStringLiteral("头像"), .labelWidth = kLabelWidth, .children = {avatar, setAvatar}}));
    // 是 is 1 and 否 is 0. The refresh shows the card block only for exactly 1.
    auto *openCard = new RadioGroup({.options = {{QStringLiteral("是"), 1}, {QStringLiteral("否"), 0}},
        .value = c->openCardFlag(),
        .onChange = [c](int value) { c->setOpenCardFlag(value); }});
    openCard->setObjectName(QStringLiteral("openCardFlag"));
    right->addWidget(new FormCustomerWidget(
        {.label = QStringLiteral("是否开卡"), .labelWidth = kLabelWidth, .children = {openCard}}));
    QWidget *block = buildCardBlock(c);
    // Under 否 the block keeps its place and its values, but is neither seen nor reached.
    auto *blockHolder = new QWidget;
    auto *holderLayout = new QVBoxLayout(blockHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(block);
    // QSizePolicy is a value type, so the policy is copied, changed and set back. Without
    // setSizePolicy the retain flag would not take effect.
    QSizePolicy keep = block->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    block->setSizePolicy(keep);
    right->addWidget(blockHolder);
    right->addStretch(1);

    // Pulls every piece of state that is not text from the controller. The text fields follow
    // their TextControllers without it.
    const auto refresh = [c, gender, birthday, avatar, openCard, block] {
        gender->setValue(c->addGender());
        birthday->select()->setValue(c->addBirthday());
        avatar->setIcon(c->addAvatar());
        openCard->setValue(c->openCardFlag());
        block->setVisible(c->openCardFlag() == 1);
    };
    // The first call is what hides the block when the flag starts at anything other than 1; until
    // then the block is shown along with the form.
    refresh();
    QObject::connect(c, &MemberController::addMemberChanged, form, refresh);
    QObject::connect(c, &Controller::accountStateCleared, form, refresh);
    return form;
}

// Every row sits in `body`, which is hidden while issueCustomer() is empty. The trailing stretch
// keeps the rows at the top.
QWidget *issueCardView(MemberController *c)
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("issueCardForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 30, 20, 20);
    column->setSpacing(0);
    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(body);
    column->addStretch(1);

    // The customer's two rows show the row's texts as grey placeholders.
    auto *name = inputRow(QStringLiteral("issueName"), {.label = QStringLiteral("姓名"), .enabled = false});
    // Both rows are disabled, and their placeholders are set only by the refresh.
    auto *mobile = inputRow(QStringLiteral("issueMobile"), {.label = QStringLiteral("手机号"), .enabled = false});
    rows->addWidget(name);
    rows->addWidget(mobile);
    rows->addWidget(buildCardBlock(c));
    // The remark here allows 128 characters, against 256 in the add form.
    rows->addWidget(remarkRow(QStringLiteral("issueRemark"), &c->issueRemarkInput, 128, kLabelWidth, kFieldWidth));

    // Hides the body and clears both placeholders when there is no customer. Otherwise it shows
    // that customer's realname and mobile.
    const auto refresh = [c, body, name, mobile] {
        const std::optional<CustomerModel> customer = c->issueCustomer();
        body->setVisible(customer.has_value());
        name->field()->setPlaceholder(customer ? customer->realname : QString());
        mobile->field()->setPlaceholder(customer ? customer->mobile : QString());
    };
    refresh();
    QObject::connect(c, &MemberController::issuingChanged, form, refresh);
    // The customer list can change the row the drawer points at, so the refresh listens to it as
    // well as to issuing changes.
    QObject::connect(c, &MemberController::customerListChanged, form, refresh);
    QObject::connect(c, &Controller::accountStateCleared, form, refresh);
    return form;
}
