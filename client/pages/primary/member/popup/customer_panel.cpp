/*
 * Builds the customers tab's side panel: a title label over a stacked widget with a details page
 * and an edit page, each built once and kept. Both pages read from the controller. The details
 * page redraws on customerDetailChanged. The edit page's text fields are bound to controller
 * inputs, and its avatar, gender and birthday follow customerEditChanged. CustomerPanel::refresh
 * runs at construction and on every customerPanelChanged. It sets the title, shows the panel only
 * while a customer id other than 0 is selected, and switches pages. When the focus was inside the
 * page being left, it moves the focus into the page being shown.
 */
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
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/radio_group.h"
#include "widget/round_avatar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The stack's height is fixed, so the details page and the edit page take the same space whatever
// their content.
constexpr int kPanelWidth = 350;
constexpr int kPanelBodyHeight = 435;
// Label and field widths for the edit page only. The edit drawer uses its own, wider, values.
constexpr int kEditLabelWidth = 50;
constexpr int kEditFieldWidth = 240;

// A figure tile: the value (named `objectName` + "Value") over its label.
QWidget *figureTile(const QString &objectName, QLabel *value, const QString &label)
{
    auto *tile = new QWidget;
    tile->setObjectName(objectName);
    // The selector names the tile's own object name, so the rounded background stays on the tile
    // and does not reach the labels inside it.
    tile->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border-radius: 4px; }").arg(objectName, KitTheme::lineSoft.name()));
    // A plain QWidget does not paint a stylesheet background unless this attribute is set.
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setFixedSize(145, 70);
    auto *column = new QVBoxLayout(tile);
    column->setSpacing(4);
    // Named from the tile's name: the tile "customerPayTotal" has the value
    // "customerPayTotalValue".
    value->setObjectName(objectName + QStringLiteral("Value"));
    value->setAlignment(Qt::AlignCenter);
    auto *caption = kitText(label, TextStyles::caption.in(KitTheme::textSecondary));
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    column->addWidget(caption);
    return tile;
}

QLabel *detailLine(const QString &objectName)
{
    // Starts empty. showCustomer puts in the prefixed text.
    auto *line = kitText(QString(), TextStyles::note.in(KitTheme::textSecondary));
    line->setObjectName(objectName);
    return line;
}

// The details page, "customerDetails": built once, it shows whichever
// customer the controller holds (showCustomer()).
class CustomerDetailsPage : public QWidget {
public:
    explicit CustomerDetailsPage(MemberController *c) : m_controller(c)
    {
        setObjectName(QStringLiteral("customerDetails"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        auto *top = new QHBoxLayout;
        top->setSpacing(10);
        // Starts with no icon. showCustomer sets it at the end of the constructor.
        m_avatar = new RoundAvatar(QString(), 50);
        top->addWidget(m_avatar);
        m_name = kitText(QString(), TextStyles::subtitle);
        m_name->setObjectName(QStringLiteral("customerDetailName"));
        top->addWidget(m_name, 1);
        // Only sets the controller's editing flag. Switching to the edit page is left to the
        // panel's refresh.
        top->addWidget(memberTextButton(QStringLiteral("customerEditButton"), QStringLiteral("编辑"), 50, false,
            [c] { c->setCustomerEditing(true); }));
        column->addLayout(top);
        m_mobile = detailLine(QStringLiteral("customerDetailMobile"));
        m_gender = detailLine(QStringLiteral("customerDetailGender"));
        m_birthday = detailLine(QStringLiteral("customerDetailBirthday"));
        m_remark = detailLine(QStringLiteral("customerDetailRemark"));
        m_remark->setWordWrap(true);
        // Caps the remark at two lines plus 2 px, so a long remark is cut off instead of pushing
        // the figure tiles down.
        m_remark->setMaximumHeight(m_remark->fontMetrics().lineSpacing() * 2 + 2);
        for (QLabel *line : {m_mobile, m_gender, m_birthday, m_remark})
            column->addWidget(line);
        m_payTotal = kitText(QString(), TextStyles::title);
        m_bookings = kitText(QString(), TextStyles::title);
        m_cards = kitText(QString(), TextStyles::title);
        auto *figures = new QHBoxLayout;
        figures->addWidget(
            figureTile(QStringLiteral("customerPayTotal"), m_payTotal, QStringLiteral("缴费总额（元）")));
        figures->addWidget(
            figureTile(QStringLiteral("customerBookingCount"), m_bookings, QStringLiteral("订场（次）")));
        column->addLayout(figures);
        auto *cards = new QHBoxLayout;
        cards->addWidget(figureTile(QStringLiteral("customerCardCount"), m_cards, QStringLiteral("持卡（张）")));
        cards->addStretch(1);
        column->addLayout(cards);
        column->addStretch(1);
        // Called last, once every label exists, so the page shows the current customer before the
        // first customerDetailChanged arrives.
        showCustomer();
    }

    // Reads everything fresh from the controller on each call. The pay total goes through
    // CustomerTexts::figure. The booking and card counts are shown as the controller gives them.
    void showCustomer()
    {
        const MemberController *c = m_controller;
        const CustomerModel &customer = c->detailCustomer();
        m_avatar->setIcon(customer.icon);
        m_name->setText(customer.realname);
        m_mobile->setText(QStringLiteral("手机：") + customer.mobile);
        m_gender->setText(QStringLiteral("性别：") + CustomerTexts::detailGender(customer.gender));
        m_birthday->setText(QStringLiteral("生日：") + CustomerTexts::detailBirthday(customer.month, customer.day));
        m_remark->setText(QStringLiteral("备注：") + CustomerTexts::detailRemark(customer.remark));
        m_payTotal->setText(CustomerTexts::figure(c->customerPayTotal()));
        m_bookings->setText(c->customerBookingCount());
        m_cards->setText(c->customerCardCount());
    }

private:
    MemberController *m_controller;
    RoundAvatar *m_avatar;
    QLabel *m_name;
    QLabel *m_mobile;
    QLabel *m_gender;
    QLabel *m_birthday;
    QLabel *m_remark;
    QLabel *m_payTotal;
    QLabel *m_bookings;
    QLabel *m_cards;
};

// The avatar the edit form shows: the one picked, else the listed one.
QString editShownAvatar(const MemberController *c)
{
    // Takes the listed icon only while no avatar has been picked (the placeholder) and the
    // customer has a non-empty icon. Example: with no pick and a listed icon, the listed icon is
    // shown. Once an avatar is picked, the pick is shown.
    return c->editAvatar() == Avatars::kPlaceholder && !c->detailCustomer().icon.isEmpty() ? c->detailCustomer().icon
                                                                                           : c->editAvatar();
}

// The edit page, "customerEditForm": built once, its fields follow their
// inputs and the controller's edit state. Esc goes back to the details, as
// "返回" does, the values typed kept for the next edit.
class CustomerEditPage : public QWidget {
public:
    explicit CustomerEditPage(MemberController *c) : m_controller(c) { build(c); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only a bare Esc counts. The keypad modifier is masked out, so an Esc event that carries
        // only that flag still matches. Esc with any other modifier goes on to the base class.
        if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Accepting the event keeps it from reaching the parent widgets.
            event->accept();
            // Only the editing flag is cleared, not the inputs. That is why the typed values are
            // still there for the next edit.
            m_controller->setCustomerEditing(false);
            return;
        }
        // The base class ignores the key, so it goes on to the parent.
        QWidget::keyPressEvent(event);
    }

private:
    void build(MemberController *c);

    MemberController *m_controller;
};

void CustomerEditPage::build(MemberController *c)
{
    setObjectName(QStringLiteral("customerEditForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 10);
    column->setSpacing(0);

    // Its first icon is worked out here. Later changes come from the two connections at the end of
    // build.
    auto *avatar = new RoundAvatar(editShownAvatar(c), 50);
    avatar->setObjectName(QStringLiteral("editAvatarImage"));
    column->addWidget(editAvatarRow(c, this, avatar, QStringLiteral("editAvatarLink"), kEditLabelWidth));

    // The caps here are tighter than in the edit drawer: 8 characters for the name, 11 digits only
    // for the mobile, and 500 for the remark.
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
    // 1 stands for 男 and 0 for 女, as editGender holds them. A click goes straight to the
    // controller.
    auto *gender = new RadioGroup({.options = {{QStringLiteral("男"), 1}, {QStringLiteral("女"), 0}},
        .value = c->editGender(),
        .onChange = [c](int value) { c->setEditGender(value); }});
    gender->setObjectName(QStringLiteral("editGender"));
    column->addWidget(
        new FormCustomerWidget({.label = QStringLiteral("性别"), .labelWidth = kEditLabelWidth, .children = {gender}}));
    // The chosen birthday is written back to the controller as text.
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
    // Only calls editCustomerInfo. Whether the page goes back to the details is up to the
    // controller's state.
    buttons->addWidget(memberTextButton(
        QStringLiteral("customerEditConfirm"), QStringLiteral("确定"), 80, true, [c] { c->editCustomerInfo(); }));
    column->addLayout(buttons);

    // Updates the three controls that are not bound to a text input whenever the controller's edit
    // state changes.
    connect(c, &MemberController::customerEditChanged, this, [c, avatar, gender, birthday] {
        avatar->setIcon(editShownAvatar(c));
        gender->setValue(c->editGender());
        birthday->select()->setValue(c->editBirthday());
    });
    // A change of details can change the listed icon, which the avatar falls back on when nothing
    // has been picked.
    connect(c, &MemberController::customerDetailChanged, this, [c, avatar] { avatar->setIcon(editShownAvatar(c)); });
}

// The side panel: a title bar over the details or the edit form, two pages
// built once and switched as the controller says. The focus, when it was on
// the page that goes, goes to the first control of the page shown: the edit
// form's first control after "编辑", "编辑" after "返回" or Esc. Esc on the
// details closes the panel, and the focus goes back to the row that opened it.
class CustomerPanel : public QWidget {
public:
    explicit CustomerPanel(MemberController *c) : m_controller(c)
    {
        setObjectName(QStringLiteral("customerPanel"));
        // Closing the panel is passed to the controller.
        KitFocus::makeSidePanel(this, [c] { c->closeCustomerPanel(); });
        // Named with its title, so that a reader says which panel the focus
        // entered before its first control.
        KitAccessible::describe(this, QAccessible::Pane);
        setFixedWidth(kPanelWidth);
        setAttribute(Qt::WA_StyledBackground);
        // Scoped by object name, so the border is drawn around the panel only and not around every
        // child widget.
        setStyleSheet(QStringLiteral("#customerPanel { background: %1; border: 1px solid %2; }")
                          .arg(cssColor(KitTheme::surface), KitTheme::line.name()));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_title = kitText(QString(), TextStyles::bodyBold);
        m_title->setObjectName(QStringLiteral("customerPanelTitle"));
        // A 44 px title bar with a 20 px left inset. Its bottom line separates it from the pages.
        m_title->setFixedHeight(44);
        m_title->setContentsMargins(20, 0, 0, 0);
        m_title->setStyleSheet(QStringLiteral("border-bottom: 1px solid %1;").arg(KitTheme::line.name()));
        column->addWidget(m_title);
        m_details = new CustomerDetailsPage(c);
        m_editForm = new CustomerEditPage(c);
        m_pages = new QStackedWidget;
        m_pages->setObjectName(QStringLiteral("customerPanelPages"));
        m_pages->setFixedHeight(kPanelBodyHeight);
        m_pages->addWidget(m_details);
        m_pages->addWidget(m_editForm);
        column->addWidget(m_pages);
        column->addStretch(1);
        // Panel state drives refresh. The details page is connected directly, so it redraws
        // without going through a refresh.
        connect(c, &MemberController::customerPanelChanged, this, &CustomerPanel::refresh);
        connect(c, &MemberController::customerDetailChanged, m_details, &CustomerDetailsPage::showCustomer);
        // Run once so the title, visibility and page match the controller from the start.
        refresh();
    }

private:
    // Work order: title, accessible name, visibility, then the page switch with the focus move.
    // The name is set before visibility changes, as the comment below says.
    void refresh()
    {
        const bool editing = m_controller->customerEditing();
        m_title->setText(editing ? QStringLiteral("编辑客户信息") : QStringLiteral("客户详情"));
        // Before it shows: showing, it takes the focus.
        setAccessibleName(m_title->text());
        // A selected id of 0 means no customer is open, so the panel hides.
        setVisible(m_controller->selectedCustomerId() != 0);
        QWidget *page = editing ? static_cast<QWidget *>(m_editForm) : m_details;
        QWidget *gone = m_pages->currentWidget();
        // When the page does not change, the focus is left alone. A refresh that only changes the
        // title or visibility does not move the focus.
        if (page == gone)
            return;
        // The focus moves only if the panel is visible and the focused widget is inside the page
        // being left. Otherwise next stays null and nothing is refocused.
        const QWidget *focus = QApplication::focusWidget();
        QWidget *next
            = isVisible() && focus && gone->isAncestorOf(focus) ? KitFocus::firstStopOnceShown(page) : nullptr;
        // Given before the switch: the page that goes would otherwise pass
        // the focus on, out of the panel, as it hides.
        if (next)
            next->setFocus(Qt::OtherFocusReason);
        m_pages->setCurrentWidget(page);
        // Tried again after the switch, because a widget on a page that is not yet shown may not
        // take the focus at the first attempt.
        if (next && !next->hasFocus())
            next->setFocus(Qt::OtherFocusReason);
    }

    MemberController *m_controller;
    QLabel *m_title = nullptr;
    QStackedWidget *m_pages = nullptr;
    CustomerDetailsPage *m_details = nullptr;
    CustomerEditPage *m_editForm = nullptr;
};

} // namespace

QWidget *buildCustomerPanel(MemberController *controller)
{
    // The panel has no parent and goes to the caller.
    return new CustomerPanel(controller);
}
