/*
 * Builds the member details drawer and its footer. The view has a holder block with avatar, name,
 * contact lines and a scrolling remark, then figures for pay total and bookings, then a one-row
 * table of the selected card backed by MemberDetailCardModel. The holder and figures are read from
 * the controller's detail customer on customerDetailChanged and accountStateCleared. The card
 * table's model follows selectedCardChanged. The footer's three buttons open the return, extend
 * and account-change dialogs, passing the footer as their window context.
 */
#include "pages/primary/member/popup/member_detail_drawer.h"

#include "model/table_header_model.h"
#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/customer_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/card_operation_popup.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/kit_painting.h"
#include "widget/round_avatar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Shared by the contact lines and the figure captions.
const TextStyle kLineStyle = TextStyles::note.in(KitTheme::textSecondary);
const TextStyle &kHeadingStyle = TextStyles::bodyBold;

QLabel *line(const QString &name)
{
    // Starts empty and left-aligned. The view's refresh puts in the prefixed text.
    QLabel *label = kitText(QString(), kLineStyle);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget *figure(QLabel *value, const QString &caption)
{
    // The box has no object name. Tests and lookups reach the value label, which the caller has
    // named.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    value->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    QLabel *label = kitText(caption, kLineStyle);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    return box;
}

// With a fill colour, the button uses that fill with textOnFill text and no border. Without one,
// it gets the surface background, ordinary text and a 1 px cancelBorder outline. Example: "退卡"
// passes nullopt, so it is the outlined button.
CommonButton *footerButton(const QString &text, std::optional<QColor> fill, std::function<void()> action)
{
    CommonButton::Params params;
    params.width = 100;
    params.height = 36;
    params.child = kitText(text, TextStyles::bodyMedium.in(fill ? KitTheme::textOnFill : KitTheme::text));
    params.backgroundColor = fill.value_or(KitTheme::surface);
    params.showBorder = !fill;
    params.borderSide = {KitTheme::cancelBorder, 1};
    params.onPressed = std::move(action);
    return new CommonButton(std::move(params));
}

QList<TableHeaderModel> cardColumns()
{
    // Titles and flexes are paired by index, and at() is used on flexes for each title, so both
    // lists must stay the same length. 有效期 gets flex 2 and so two sixths of the width.
    const QList<int> flexes {1, 1, 1, 1, 2};
    const QStringList titles {QStringLiteral("卡号"), QStringLiteral("卡名称"), QStringLiteral("剩余"),
        QStringLiteral("状态"), QStringLiteral("有效期")};
    QList<TableHeaderModel> columns;
    for (int i = 0; i < titles.size(); ++i)
        columns.append(TableHeaderModel(titles.at(i), flexes.at(i), false));
    return columns;
}

} // namespace

MemberDetailCardModel::MemberDetailCardModel(MemberController *controller, QObject *parent)
    : RecordListModel(cardColumns(), parent)
{
    // Guarded, so the lambda builds its list with an empty CardModel once the controller has been
    // destroyed.
    const QPointer<MemberController> c(controller);
    // The list is always one card long: the selected card, or a default CardModel.
    const auto selected = [c] { return QList<CardModel> {c ? c->selectedCard() : CardModel()}; };
    follow(controller, &MemberController::selectedCardChanged, selected);
    // Rebuilds the row after the account state is cleared.
    connect(controller, &Controller::accountStateCleared, this, &MemberDetailCardModel::refresh);
}

QVariant MemberDetailCardModel::data(const QModelIndex &index, int role) const
{
    // Without a record at the index, every role gives an empty value.
    const CardModel *selected = recordAt(index);
    if (!selected)
        return {};
    switch (role) {
    case ToneRole:
        // The tone is given for any record: the card-number column is Link and the others are
        // Ordinary.
        return int(index.column() == CardId ? CellTone::Link : CellTone::Ordinary);
    // Display and accessible text share the column switch below.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
    const CardModel &card = *selected;
    switch (index.column()) {
    case CardId:
        return card.cardId;
    case TypeName:
        return card.cardTypeName;
    case Left:
        // The remaining amount and its unit are joined with no space between them.
        return QString(card.leftNum + card.unit);
    case Status:
        // An empty card number means there is no card, so status and validity stay blank instead
        // of showing texts for default values. The remaining cell still shows whatever leftNum and
        // unit hold.
        return card.cardId.isEmpty() ? QString() : CardTexts::detailStatus(card.statusId);
    case Validity:
        return card.cardId.isEmpty() ? QString() : CardTexts::validity(card);
    default:
        return {};
    }
}

QWidget *buildMemberDetailInfoView(MemberController *c)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("memberDetailView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 10, 20, 10);
    column->setSpacing(12);

    // The holder.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("memberDetailHolder"));
    // A fixed 200 px block. The palette colour is painted only because autoFillBackground is set.
    holder->setFixedHeight(200);
    holder->setAutoFillBackground(true);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Window, KitTheme::memberHolderFill);
    holder->setPalette(palette);
    auto *holderGrid = new QGridLayout(holder);
    holderGrid->setContentsMargins(20, 20, 20, 20);
    auto *avatar = new RoundAvatar(QString(), 55);
    avatar->setObjectName(QStringLiteral("memberDetailAvatar"));
    QLabel *name = kitText(QString(), TextStyles::heading);
    name->setObjectName(QStringLiteral("memberDetailName"));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CommonButton::Params editParams;
    editParams.height = 24;
    editParams.width = 40;
    editParams.child = kitText(QStringLiteral("编辑"), TextStyles::noteMedium.in(KitTheme::blue));
    editParams.overlayColor = KitTheme::none;
    // Only switches the controller's drawer index to the edit drawer.
    editParams.onPressed = [c] { c->setDrawerIndex(MemberController::EditMemberDrawer); };
    auto *edit = new CommonButton(std::move(editParams));
    edit->setObjectName(QStringLiteral("memberDetailEdit"));
    auto *top = new QHBoxLayout;
    top->addWidget(avatar);
    top->addWidget(name, 1);
    top->addWidget(edit, 0, Qt::AlignTop);
    // The top row spans both grid columns. Below it, the contact lines sit in column 0 and the
    // remark in column 1, and the two columns stretch equally.
    holderGrid->addLayout(top, 0, 0, 1, 2);
    QLabel *mobile = line(QStringLiteral("memberDetailMobile"));
    QLabel *gender = line(QStringLiteral("memberDetailGender"));
    QLabel *birthday = line(QStringLiteral("memberDetailBirthday"));
    auto *left = new QVBoxLayout;
    left->addWidget(mobile);
    left->addWidget(gender);
    left->addWidget(birthday);
    holderGrid->addLayout(left, 1, 0);
    QLabel *remark = line(QStringLiteral("memberDetailRemark"));
    remark->setWordWrap(true);
    remark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The remark is in a scroll area, so a long remark scrolls inside the holder's fixed 200 px
    // instead of being cut.
    auto *remarkScroll = new QScrollArea;
    remarkScroll->setWidget(remark);
    remarkScroll->setWidgetResizable(true);
    remarkScroll->setFrameShape(QFrame::NoFrame);
    remarkScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    // A long remark is scrolled from the keyboard: a Tab stop called by what it holds.
    remarkScroll->setAccessibleName(QStringLiteral("备注"));
    holderGrid->addWidget(remarkScroll, 1, 1);
    holderGrid->setColumnStretch(0, 1);
    holderGrid->setColumnStretch(1, 1);
    column->addWidget(holder);

    // Its figures.
    const auto heading = [](const QString &text) {
        QLabel *label = kitText(text, kHeadingStyle);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    column->addWidget(heading(QStringLiteral("客户数据")));
    auto *figures = new QWidget;
    figures->setFixedHeight(94);
    auto *figureRow = new QHBoxLayout(figures);
    QLabel *pay = kitText(QString(), TextStyles::heading);
    pay->setObjectName(QStringLiteral("memberDetailPay"));
    QLabel *bookings = kitText(QString(), TextStyles::heading);
    bookings->setObjectName(QStringLiteral("memberDetailBookings"));
    figureRow->addWidget(figure(pay, QStringLiteral("缴费总额（元）")));
    figureRow->addWidget(figure(bookings, QStringLiteral("订场（次）")));
    column->addWidget(figures);

    // The card.
    column->addWidget(heading(QStringLiteral("会员卡")));
    RecordTable::Params params;
    params.model = new MemberDetailCardModel(c);
    params.viewName = QStringLiteral("memberDetailCard");
    // 45 px rows with no row lines.
    params.look.rowHeight = 45;
    params.look.rowLines = false;
    // One row, always shown: no scrollbar beside it.
    params.fitRows = true;
    auto *cardTable = new RecordTable(std::move(params));
    cardTable->setObjectName(QStringLiteral("memberDetailCardTable"));
    column->addWidget(cardTable);
    column->addStretch(1);

    // The remark is shown as stored, with no CustomerTexts formatting. The birthday uses
    // tableBirthday, not the detailBirthday the customer panel uses.
    const auto refresh = [c, avatar, name, mobile, gender, birthday, remark, pay, bookings] {
        const CustomerModel &customer = c->detailCustomer();
        avatar->setIcon(customer.icon);
        name->setText(customer.realname);
        mobile->setText(QStringLiteral("手机：") + customer.mobile);
        gender->setText(QStringLiteral("性别：") + CustomerTexts::detailGender(customer.gender));
        birthday->setText(QStringLiteral("生日：") + CustomerTexts::tableBirthday(customer.month, customer.day));
        remark->setText(QStringLiteral("备注：") + customer.remark);
        pay->setText(CustomerTexts::figure(c->customerPayTotal()));
        bookings->setText(c->customerBookingCount());
    };
    QObject::connect(c, &MemberController::customerDetailChanged, view, refresh);
    QObject::connect(c, &Controller::accountStateCleared, view, refresh);
    // Run once so the view is filled before the first signal arrives.
    refresh();
    return view;
}

QWidget *buildMemberDetailFooter(MemberController *c)
{
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("memberDetailFooter"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    // Captured by each button. It reads null if the footer has been destroyed.
    QPointer<QWidget> context = footer;
    auto *returning
        = footerButton(QStringLiteral("退卡"), std::nullopt, [c, context] { openReturnDialog(c, context); });
    returning->setObjectName(QStringLiteral("cardReturnButton"));
    auto *extend
        = footerButton(QStringLiteral("延期"), KitTheme::extendButton, [c, context] { openExtendDialog(c, context); });
    extend->setObjectName(QStringLiteral("cardExtendButton"));
    auto *change
        = footerButton(QStringLiteral("变动"), KitTheme::blue, [c, context] { openAccountChangeDialog(c, context); });
    change->setObjectName(QStringLiteral("cardChangeButton"));
    row->addWidget(returning);
    row->addWidget(extend);
    row->addWidget(change);
    return footer;
}
