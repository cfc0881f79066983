/*
 * Builds the bodies of the checkout and extension dialogs from the booking controller's current
 * order, selection and inputs. The checkout view first resets the controller's checkout inputs.
 * Its left column holds the customer and card details; its right column holds the slots, fee and
 * remark. The fee and remark fields are bound to the controller's text controllers, so the dialog
 * edits those inputs directly. The extension view offers one to three extra sessions and keeps its
 * select showing the controller's choice through the controller's signals. Local helpers make the
 * styled labels, the avatar, the rows and the line fitting of long slot text.
 */
#include "model/record_reader.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/popup/operation_popups.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/form_row.h"
#include "widget/kit_painting.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// The contents of the checkout and extension dialogs.

namespace {

const QString kUploadAvatar = QStringLiteral("assets/images/upload_avatar.png");
constexpr int kAvatarSize = 56;
constexpr int kRemarkLimit = 256;

QLabel *text(const QString &content, const TextStyle &style, const QString &objectName = QString())
{
    auto *label = new QLabel(content);
    applyTextStyle(label, style);
    // Only a given name is set, so unnamed labels keep Qt's empty default.
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// The customer's avatar: the application image the order names, else the
// upload placeholder (also for a name that is no image of the program).
QLabel *avatar(const QString &icon)
{
    // An empty icon skips the lookup. A null pixmap from kitImage means the name is no known
    // image; in either case the placeholder is loaded below.
    QPixmap image = icon.isEmpty() ? QPixmap() : kitImage(icon);
    const bool own = !image.isNull();
    if (!own)
        image = kitImage(kUploadAvatar);
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("checkoutAvatar"));
    // The "image" property records the path actually shown, either the order's icon or the
    // placeholder, so it can be read back without comparing pixmaps.
    label->setProperty("image", own ? icon : kUploadAvatar);
    label->setFixedSize(kAvatarSize, kAvatarSize);
    // KeepAspectRatio fits the image inside 56 × 56. A non-square image leaves part of the
    // fixed-size label empty.
    label->setPixmap(image.scaled(kAvatarSize, kAvatarSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

// A card row of the left column: the label 50 wide aligned right, 20 of
// space and the value.
QWidget *cardRow(const QString &caption, const QString &value, const QString &objectName)
{
    auto *row = new QWidget;
    row->setObjectName(objectName);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(20);
    QLabel *name = text(caption, TextStyles::bodyMedium.in(KitTheme::textSecondary));
    name->setFixedWidth(50);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(name);
    // Every card row names its value label "value", so it is found inside the row by the row's own
    // object name.
    line->addWidget(text(value, TextStyles::bodyMedium, QStringLiteral("value")));
    line->addStretch(1);
    return row;
}

// A row of the right column: its label 57 wide aligned right, 30 of space,
// then what it labels (which the label names).
QHBoxLayout *fieldRow(QVBoxLayout *column, const QString &caption, Qt::Alignment captionAlignment, QWidget *field,
    Qt::Alignment fieldAlignment = {})
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    QLabel *name = text(caption, TextStyles::bodyBold);
    name->setFixedWidth(57);
    // The caption's vertical alignment is used both for its text and for its place in the line, so
    // a top-aligned caption meets the first line of a tall field.
    name->setAlignment(Qt::AlignRight | captionAlignment);
    line->addWidget(name, 0, captionAlignment);
    line->addSpacing(30);
    line->addWidget(field, 0, fieldAlignment);
    labelFields(name, {field});
    column->addLayout(line);
    return line;
}

// At most `lines` lines of `width`, the last cut with an ellipsis.
QString fitLines(const QString &content, const QFontMetrics &metrics, int width, int lines)
{
    QStringList out;
    QString rest = content;
    // Every line but the last takes the longest prefix that fits `width`, shrinking one character
    // at a time, and the last line elides whatever remains. With `lines` 3, a text needing five
    // lines gives two full lines and a third ending in "…". A text that fits in two lines gives
    // two lines and no ellipsis.
    while (!rest.isEmpty() && out.size() < lines) {
        if (out.size() == lines - 1) {
            // elidedText returns the rest unchanged when it fits, so an ellipsis appears only if
            // text runs past this line.
            out.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        int take = int(rest.size());
        // `take` stops at 1, so a single character wider than `width` still gets a line of its
        // own, and the loop always advances.
        while (take > 1 && metrics.horizontalAdvance(rest.left(take)) > width)
            --take;
        out.append(rest.left(take));
        rest = rest.mid(take);
    }
    // Empty content gives an empty string.
    return out.join(QLatin1Char('\n'));
}

} // namespace

namespace BookingPopups {

QWidget *paymentPopView(BookingController *c)
{
    // Each opening starts from the order, whatever an earlier dialog left.
    c->fillCheckoutInputs();
    // The order is read after the inputs are filled. Without a detail order, the name and mobile
    // are empty, the avatar is the placeholder, no card rows appear, and the unit falls back to
    // RecordRules::kYuan.
    const std::optional<OrderRecord> order = c->detailOrder();
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("paymentPopView"));
    auto *columns = new QHBoxLayout(view);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(50);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    auto *person = new QHBoxLayout;
    person->setSpacing(15);
    person->addWidget(avatar(order ? OperationRules::orderText(order->sent.icon()) : QString()), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(5);
    names->addWidget(text(order ? OperationRules::orderText(order->sent.realName()) : QString(), TextStyles::bodyBold,
        QStringLiteral("checkoutName")));
    names->addWidget(text(order ? OperationRules::orderText(order->sent.mobile()) : QString(),
        TextStyles::bodyBold.in(KitTheme::textSecondary), QStringLiteral("checkoutMobile")));
    names->addStretch(1);
    person->addLayout(names);
    left->addLayout(person);
    // Card number, card type and balance appear only for an order that isWalkIn rejects. A walk-in
    // shows just the avatar, name and mobile.
    if (order && !OperationRules::isWalkIn(*order)) {
        left->addSpacing(24);
        left->addWidget(cardRow(
            QStringLiteral("卡号"), OperationRules::orderText(order->sent.cardId()), QStringLiteral("checkoutCardId")));
        left->addSpacing(20);
        left->addWidget(cardRow(QStringLiteral("会员卡"), OperationRules::orderText(order->sent.cardTypeName()),
            QStringLiteral("checkoutCardType")));
        left->addSpacing(20);
        left->addWidget(
            cardRow(QStringLiteral("剩余"), OperationRules::balanceText(*order), QStringLiteral("checkoutBalance")));
    }
    left->addStretch(1);
    columns->addLayout(left);

    auto *right = new QVBoxLayout;
    right->setSpacing(20);
    const TextStyle slotsStyle = TextStyles::bodyBold;
    QLabel *slots = text(QString(), slotsStyle, QStringLiteral("checkoutSlots"));
    // No selection gives an empty slot text.
    const QString slotsText = c->getSelectGrounds().value_or(QString());
    slots->setFixedWidth(400);
    // The label holds at most three fitted lines at its fixed 400 width, and the tooltip keeps the
    // full text that may have been cut.
    slots->setText(fitLines(slotsText, slots->fontMetrics(), 400, 3));
    slots->setToolTip(slotsText);
    fieldRow(right, QStringLiteral("预订时段"), Qt::AlignTop, slots, Qt::AlignTop);

    CommonTextField::Params fee;
    // The field edits checkoutPriceInput itself, the input that fillCheckoutInputs has just
    // filled.
    fee.textController = &c->checkoutPriceInput;
    fee.placeholder = QStringLiteral("请输入");
    fee.width = 200;
    fee.height = 30;
    auto *feeField = new CommonTextField(std::move(fee));
    feeField->setObjectName(QStringLiteral("checkoutFee"));
    QHBoxLayout *feeRow = fieldRow(right, QStringLiteral("预订费用"), Qt::AlignVCenter, feeField);
    feeRow->addSpacing(10);
    // The unit comes from the order through checkoutUnit, shown after 10 of space.
    feeRow->addWidget(text(order ? OperationRules::checkoutUnit(*order) : RecordRules::kYuan,
        TextStyles::captionBold.in(KitTheme::textMuted), QStringLiteral("checkoutUnit")));
    feeRow->addStretch(1);

    CommonTextField::Params remark;
    remark.textController = &c->checkoutRemarkInput;
    remark.placeholder = QStringLiteral("选填（256字符）");
    remark.multiline = true;
    remark.showCounter = true;
    remark.maxLength = kRemarkLimit;
    remark.width = 300;
    remark.height = 100;
    auto *remarkField = new CommonTextField(std::move(remark));
    remarkField->setObjectName(QStringLiteral("checkoutRemark"));
    QHBoxLayout *remarkRow = fieldRow(right, QStringLiteral("备注"), Qt::AlignTop, remarkField, Qt::AlignTop);
    remarkRow->addStretch(1);
    right->addStretch(1);
    // Stretch factor 1 gives the right column any extra width, while the left keeps its natural
    // width.
    columns->addLayout(right, 1);
    return view;
}

QWidget *extendTimePopView(BookingController *c)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("extendTimePopView"));
    auto *row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    CommonSelectButton::Params params;
    params.width = 240;
    params.height = 30;
    params.fontSize = 12;
    params.value = c->extendCountLabel();
    params.placeholder = QStringLiteral("请选择加时场次");
    QList<SelectItem> items;
    // Counts 1 to 3, each labelled "%1场" (2 gives "2场"). Choosing calls chooseExtendCount, and the
    // select then follows the controller's label through extensionChanged.
    for (int count = 1; count <= 3; ++count) {
        items.append(SelectItem {QStringLiteral("%1场").arg(count), QStringLiteral("%1场").arg(count),
            [c, count] { c->chooseExtendCount(count); }});
    }
    params.items = items;
    auto *select = new CommonSelectButton(std::move(params));
    select->setObjectName(QStringLiteral("extendCountSelect"));
    // No label is shown beside it: its name says what it chooses.
    select->setLabel(QStringLiteral("加时场次"));
    // The select shows the controller's choice as it changes.
    const auto showChoice = [c, select = QPointer<CommonSelectButton>(select)] {
        if (select)
            select->setValue(c->extendCountLabel());
    };
    QObject::connect(c, &BookingController::extensionChanged, select, showChoice);
    // After the account state is cleared, the select shows whatever extendCountLabel then answers.
    QObject::connect(c, &Controller::accountStateCleared, select, showChoice);
    row->addWidget(select, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
    return view;
}

} // namespace BookingPopups
