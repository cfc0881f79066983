#include "pages/primary/member/popup/customer_panel.h"

#include "common/avatars.h"
#include "pages/primary/member/content/list_controls.h"
#include "pages/primary/member/customer_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/member_forms.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/radio_group.h"
#include "widget/round_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kPanelWidth = 350;
constexpr int kPanelBodyHeight = 435;
constexpr int kEditLabelWidth = 50;
constexpr int kEditFieldWidth = 240;

// A figure tile: the value over its label.
QWidget *figureTile(const QString &objectName, const QString &value, const QString &label)
{
    auto *tile = new QWidget;
    tile->setObjectName(objectName);
    tile->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border-radius: 4px; }").arg(objectName, KitTheme::lineSoft.name()));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setFixedSize(145, 70);
    auto *column = new QVBoxLayout(tile);
    column->setSpacing(4);
    auto *number = kitText(value, TextStyles::title);
    number->setObjectName(objectName + QStringLiteral("Value"));
    number->setAlignment(Qt::AlignCenter);
    auto *caption = kitText(label, TextStyles::caption.in(KitTheme::textSecondary));
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(number);
    column->addWidget(caption);
    return tile;
}

QLabel *detailLine(const QString &objectName, const QString &text)
{
    auto *line = kitText(text, TextStyles::note.in(KitTheme::textSecondary));
    line->setObjectName(objectName);
    return line;
}

QWidget *buildDetails(MemberController *c)
{
    const CustomerModel &customer = c->detailCustomer();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("customerDetails"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new RoundAvatar(customer.icon, 50));
    auto *name = kitText(customer.realname, TextStyles::subtitle);
    name->setObjectName(QStringLiteral("customerDetailName"));
    top->addWidget(name, 1);
    top->addWidget(memberTextButton(
        QStringLiteral("customerEditButton"), QStringLiteral("编辑"), 50, false, [c] { c->setCustomerEditing(true); }));
    column->addLayout(top);
    column->addWidget(detailLine(QStringLiteral("customerDetailMobile"), QStringLiteral("手机：") + customer.mobile));
    column->addWidget(detailLine(QStringLiteral("customerDetailGender"),
        QStringLiteral("性别：") + CustomerTexts::detailGender(customer.gender)));
    column->addWidget(detailLine(QStringLiteral("customerDetailBirthday"),
        QStringLiteral("生日：") + CustomerTexts::detailBirthday(customer.month, customer.day)));
    QLabel *remark = detailLine(QStringLiteral("customerDetailRemark"),
        QStringLiteral("备注：") + CustomerTexts::detailRemark(customer.remark));
    remark->setWordWrap(true);
    remark->setMaximumHeight(remark->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(remark);
    auto *figures = new QHBoxLayout;
    figures->addWidget(figureTile(QStringLiteral("customerPayTotal"), CustomerTexts::figure(c->customerPayTotal()),
        QStringLiteral("缴费总额（元）")));
    figures->addWidget(
        figureTile(QStringLiteral("customerBookingCount"), c->customerBookingCount(), QStringLiteral("订场（次）")));
    column->addLayout(figures);
    auto *cards = new QHBoxLayout;
    cards->addWidget(
        figureTile(QStringLiteral("customerCardCount"), c->customerCardCount(), QStringLiteral("持卡（张）")));
    cards->addStretch(1);
    column->addLayout(cards);
    column->addStretch(1);
    return body;
}

// The avatar the edit form shows: the one picked, else the listed one.
QString editShownAvatar(const MemberController *c)
{
    return c->editAvatar() == Avatars::kPlaceholder && !c->detailCustomer().icon.isEmpty() ? c->detailCustomer().icon
                                                                                           : c->editAvatar();
}

QWidget *buildEditForm(MemberController *c)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("customerEditForm"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(15, 15, 15, 10);
    column->setSpacing(0);

    auto *avatar = new RoundAvatar(editShownAvatar(c), 50);
    avatar->setObjectName(QStringLiteral("editAvatarImage"));
    column->addWidget(editAvatarRow(c, body, avatar, QStringLiteral("editAvatarLink"), kEditLabelWidth));

    auto *name = new FormInput({.label = QStringLiteral("姓名"),
        .labelWidth = kEditLabelWidth,
        .required = true,
        .textController = &c->editNameInput,
        .width = kEditFieldWidth,
        .maxLength = 8});
    name->field()->setObjectName(QStringLiteral("editName"));
    column->addWidget(name);
    auto *mobile = new FormInput({.label = QStringLiteral("手机号"),
        .labelWidth = kEditLabelWidth,
        .required = true,
        .textController = &c->editMobileInput,
        .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))},
        .width = kEditFieldWidth,
        .maxLength = 11});
    mobile->field()->setObjectName(QStringLiteral("editMobile"));
    column->addWidget(mobile);
    auto *gender = new RadioGroup({.options = {{QStringLiteral("男"), 1}, {QStringLiteral("女"), 0}},
        .value = c->editGender(),
        .onChange = [c](int value) { c->setEditGender(value); }});
    gender->setObjectName(QStringLiteral("editGender"));
    column->addWidget(
        new FormCustomerWidget({.label = QStringLiteral("性别"), .labelWidth = kEditLabelWidth, .children = {gender}}));
    FormSelect *birthday = birthdaySelect(
        QStringLiteral("editBirthday"), c->editBirthday(), [c](const QString &text) { c->setEditBirthday(text); },
        kEditLabelWidth, kEditFieldWidth);
    column->addWidget(birthday);
    column->addWidget(
        remarkRow(QStringLiteral("editRemark"), &c->editRemarkInput, 500, kEditLabelWidth, kEditFieldWidth));
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    // As a dialog's footer has them: 10 px apart (the form's column has none).
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(memberTextButton(
        QStringLiteral("customerEditBack"), QStringLiteral("返回"), 80, false, [c] { c->setCustomerEditing(false); }));
    buttons->addWidget(memberTextButton(
        QStringLiteral("customerEditConfirm"), QStringLiteral("确定"), 80, true, [c] { c->editCustomerInfo(); }));
    column->addLayout(buttons);

    QObject::connect(c, &MemberController::customerEditChanged, body, [c, avatar, gender, birthday] {
        avatar->setIcon(editShownAvatar(c));
        gender->setValue(c->editGender());
        birthday->select()->setValue(c->editBirthday());
    });
    QObject::connect(
        c, &MemberController::customerDetailChanged, body, [c, avatar] { avatar->setIcon(editShownAvatar(c)); });
    return body;
}

// The side panel: a title bar over the details or the edit form. It is
// built anew when it switches between the two and when the details change;
// the edit form follows its fields itself, so typing keeps its place.
class CustomerPanel : public QWidget {
public:
    explicit CustomerPanel(MemberController *c) : m_controller(c)
    {
        setObjectName(QStringLiteral("customerPanel"));
        KitFocus::makeSidePanel(this);
        setFixedWidth(kPanelWidth);
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#customerPanel { background: %1; border: 1px solid %2; }")
                          .arg(cssColor(KitTheme::surface), KitTheme::line.name()));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_title = kitText(QString(), TextStyles::bodyBold);
        m_title->setObjectName(QStringLiteral("customerPanelTitle"));
        m_title->setFixedHeight(44);
        m_title->setContentsMargins(20, 0, 0, 0);
        m_title->setStyleSheet(QStringLiteral("border-bottom: 1px solid %1;").arg(KitTheme::line.name()));
        column->addWidget(m_title);
        m_holder = new QVBoxLayout;
        m_holder->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_holder);
        column->addStretch(1);
        connect(c, &MemberController::customerPanelChanged, this, &CustomerPanel::refresh);
        connect(c, &MemberController::customerDetailChanged, this, [this] {
            if (!m_controller->customerEditing())
                rebuild();
        });
        refresh();
    }

private:
    void refresh()
    {
        setVisible(m_controller->selectedCustomerId() != 0);
        if (m_builtEditing != m_controller->customerEditing() || !m_body)
            rebuild();
    }

    void rebuild()
    {
        m_builtEditing = m_controller->customerEditing();
        m_title->setText(m_builtEditing ? QStringLiteral("编辑客户信息") : QStringLiteral("客户详情"));
        if (m_body) {
            m_body->hide();
            m_body->deleteLater();
        }
        m_body = m_builtEditing ? buildEditForm(m_controller) : buildDetails(m_controller);
        m_body->setFixedHeight(kPanelBodyHeight);
        m_holder->addWidget(m_body);
    }

    MemberController *m_controller;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_holder = nullptr;
    QWidget *m_body = nullptr;
    bool m_builtEditing = false;
};

} // namespace

QWidget *buildCustomerPanel(MemberController *controller)
{
    return new CustomerPanel(controller);
}
