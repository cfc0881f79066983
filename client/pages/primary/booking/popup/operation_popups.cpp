/*
 * Opens the booking page's operation dialogs (cancel, checkout, lock, unlock, extension,
 * whole-ground lock and order detail) and builds the lock, unlock and order-detail contents. Each
 * opener builds its content from the booking controller, shows it through AlertDialogUtil, and
 * wires the confirm action to a controller call. That call is given the content view or the dialog
 * so the controller can act on it. When a callback needs its own dialog, a shared QPointer is made
 * before the dialog exists and filled after it is shown. The callback then reaches the dialog, or
 * null if it has already been destroyed.
 */
#include "pages/primary/booking/popup/operation_popups.h"

#include "pages/primary/booking/booking_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/common_button.h"
#include "widget/dialog_utils.h"
#include "widget/kit_painting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

const TextStyle kValueStyle = TextStyles::bodyBold;

QLabel *label(const QString &text, const TextStyle &style)
{
    auto *l = new QLabel(text);
    applyTextStyle(l, style);
    return l;
}

// The content of the lock and unlock dialogs: "已选场次" and the selected
// slots on one line, cut with an ellipsis.
QWidget *selectedSlotsView(BookingController *c, const QString &objectName)
{
    auto *view = new QWidget;
    view->setObjectName(objectName);
    auto *row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // The caption is 60 wide and aligned right; the stretches on both sides centre the
    // caption-and-box group.
    QLabel *caption = label(QStringLiteral("已选场次"), kValueStyle);
    caption->setFixedWidth(60);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    row->addSpacing(20);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("selectedSlotsBox"));
    // The box's 12-wide side margins leave 500 - 24 = 476 for the text, the width used for eliding
    // below.
    box->setFixedWidth(500);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("QWidget#selectedSlotsBox { background: %1; }").arg(cssColor(KitTheme::lineSoft)));
    auto *inner = new QHBoxLayout(box);
    inner->setContentsMargins(12, 10, 12, 10);
    // No selection gives an empty text and an empty box.
    const QString text = c->getSelectGrounds().value_or(QString());
    QLabel *slots = label(QString(), kValueStyle);
    slots->setObjectName(QStringLiteral("selectedSlotsText"));
    slots->setText(slots->fontMetrics().elidedText(text, Qt::ElideRight, 500 - 24));
    // The label shows one elided line; the tooltip holds the whole selection.
    slots->setToolTip(text);
    inner->addWidget(slots);
    row->addWidget(box);
    row->addStretch(1);
    return view;
}

// A line of the order detail: a 55-wide label and its value.
QWidget *detailLine(
    const QString &caption, const QString &value, const QString &objectName, int valueWidth = 0, int maxLines = 1)
{
    auto *line = new QWidget;
    line->setObjectName(objectName);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    QLabel *name = label(caption, TextStyles::captionBold.in(KitTheme::formLabel));
    name->setFixedWidth(55);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(name, 0, Qt::AlignTop);
    QLabel *shown = label(value, kValueStyle);
    shown->setObjectName(QStringLiteral("value"));
    // With `valueWidth` 0, the default, the value is shown as given: no fixed width, fitting or
    // tooltip.
    if (valueWidth > 0) {
        shown->setFixedWidth(valueWidth);
        shown->setWordWrap(true);
        // At most `maxLines` lines, the last one cut with an ellipsis.
        const QFontMetrics metrics(shown->font());
        QString fitted;
        QString rest = value;
        // Each pass takes the longest prefix that fits `valueWidth`. On the last allowed line, if
        // text still remains beyond it, the rest is elided instead. For `maxLines` 3 and a text
        // needing four lines, this gives two full lines and a third ending in "…".
        for (int i = 0; i < maxLines && !rest.isEmpty(); ++i) {
            int take = rest.size();
            while (take > 0 && metrics.horizontalAdvance(rest.left(take)) > valueWidth)
                --take;
            // At least one character is taken per line, so a glyph wider than `valueWidth` still
            // advances the loop.
            take = std::max(take, 1);
            if (i == maxLines - 1 && take < rest.size()) {
                fitted += metrics.elidedText(rest, Qt::ElideRight, valueWidth);
                rest.clear();
                break;
            }
            fitted += rest.left(take);
            rest = rest.mid(take);
            if (!rest.isEmpty())
                fitted += QLatin1Char('\n');
        }
        // Word wrap goes off once the lines are fitted, so the label breaks only at the inserted
        // newlines.
        shown->setWordWrap(false);
        shown->setText(fitted);
        shown->setToolTip(value);
    }
    row->addWidget(shown, 0, Qt::AlignTop);
    row->addStretch(1);
    return line;
}

} // namespace

namespace BookingPopups {

void showCancelConfirm(QWidget *context, BookingController *c)
{
    const std::optional<QString> prompt = c->cancelPrompt();
    // No prompt means nothing to cancel, and no dialog opens.
    if (!prompt)
        return;
    // The callback reads the dialog through the shared QPointer, which is filled after the dialog
    // is shown and is null if the dialog is already gone.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        *prompt, context, [c, dialog] { c->cancelBooking(dialog->data()); }, AlertDialogUtil::Question::Destructive);
}

DialogLayer *showCheckout(QWidget *context, BookingController *c)
{
    CommonButton::Params params;
    params.width = 100;
    params.height = 30;
    params.radius = 4;
    params.backgroundColor = KitTheme::blue;
    auto *text = label(QStringLiteral("结账"), TextStyles::bodyBold.in(KitTheme::textOnFill));
    // Clicks on the text pass through to the button.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    params.child = text;
    QWidget *content = paymentPopView(c);
    // checkOut receives the view that holds the fee and remark fields.
    params.onPressed = [c, content] { c->checkOut(content); };
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto *button = new CommonButton(std::move(params));
    button->setObjectName(QStringLiteral("checkoutButton"));
    row->addWidget(button, 0, Qt::AlignCenter);
    DialogLayer *dialog
        = AlertDialogUtil::showPopView(content, context, 396, 800, {}, {}, footer, QStringLiteral("结账"));
    dialog->setPrimaryButton(button);
    return dialog;
}

DialogLayer *showLock(QWidget *context, BookingController *c)
{
    QWidget *content = lockGroundPopView(c);
    return AlertDialogUtil::showPopView(
        content, context, 199, 700, {},
        [context, c, content] {
            // While the lock it sent is on its way, the dialog waits for the
            // answer that closes it rather than asking again.
            if (c->isLockingSelection())
                return;
            // The question closes itself before the lock is sent; the lock
            // dialog under it closes once the service has locked.
            auto question = std::make_shared<QPointer<DialogLayer>>();
            *question = AlertDialogUtil::show(kLockQuestion, context, [c, content, question] {
                // The question may already have been destroyed; the QPointer check skips the
                // dismiss then.
                if (*question)
                    (*question)->dismiss();
                // "1" locks, as in the lock branch of showWholeGroundLock; showUnlock sends "0".
                c->lockOrUnlockGround(QStringLiteral("1"), content);
            });
        },
        nullptr, QStringLiteral("锁场"));
}

DialogLayer *showUnlock(QWidget *context, BookingController *c)
{
    QWidget *content = unlockGroundPopView(c);
    return AlertDialogUtil::showPopView(
        content, context, 199, 700, {}, [c, content] { c->lockOrUnlockGround(QStringLiteral("0"), content); }, nullptr,
        QStringLiteral("解锁"));
}

DialogLayer *showExtend(QWidget *context, BookingController *c)
{
    // The count is cleared before the view is built, so each opening starts with no count chosen.
    c->clearExtendCount();
    QWidget *content = extendTimePopView(c);
    return AlertDialogUtil::showPopView(
        content, context, 199, 350, {}, [c, content] { c->extendTime(content); }, nullptr, QStringLiteral("加时"));
}

DialogLayer *showWholeGroundLock(QWidget *context, BookingController *c, int row)
{
    // An out-of-range row opens nothing and answers nullptr.
    if (row < 0 || row >= c->groundList().size())
        return nullptr;
    // The flag and id are copied now, so the callback acts on the ground as it was when the
    // question opened, even if groundList changes before confirm.
    const bool allLocked = c->groundList().at(row).allLocked;
    const QString groundId = c->groundList().at(row).id;
    // The question stays open while the service locks or unlocks.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        allLocked ? kUnlockGroundQuestion : kLockQuestion, context, [c, groundId, allLocked, dialog] {
            // A fully locked ground asks kUnlockGroundQuestion and sends "0". Otherwise it asks
            // kLockQuestion and sends "1".
            c->batchLockGrounds(groundId, allLocked ? QStringLiteral("0") : QStringLiteral("1"), dialog->data());
        });
    // The caller receives the question dialog itself.
    return *dialog;
}

DialogLayer *showOrderDetail(QWidget *context, BookingController *c)
{
    QWidget *content = buildOrderInfo(c);
    // Without a detail order, buildOrderInfo answers nullptr, and no dialog opens.
    if (!content)
        return nullptr;
    // "确定" has nothing to do here; "取消" and the close icon close it.
    return AlertDialogUtil::showPopView(content, context, 490, 700);
}

QWidget *lockGroundPopView(BookingController *c)
{
    return selectedSlotsView(c, QStringLiteral("lockGroundPopView"));
}

QWidget *unlockGroundPopView(BookingController *c)
{
    return selectedSlotsView(c, QStringLiteral("unlockGroundPopView"));
}

QWidget *buildOrderInfo(BookingController *c)
{
    const std::optional<OrderRecord> order = c->detailOrder();
    if (!order)
        return nullptr;
    const OperateRules::OrderDetail detail = OperateRules::orderDetail(*order);
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("orderInfoView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(40, 10, 40, 10);
    column->setSpacing(20);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(100);
    auto *left = new QVBoxLayout;
    left->setSpacing(20);
    auto *right = new QVBoxLayout;
    right->setSpacing(20);
    left->addWidget(detailLine(QStringLiteral("客户姓名"), detail.realName, QStringLiteral("detailName")));
    right->addWidget(detailLine(QStringLiteral("手机号"), detail.mobile, QStringLiteral("detailMobile")));
    // Card type and card number are added as a pair, one per column, so the two columns keep the
    // same number of lines and stay aligned.
    if (detail.member) {
        left->addWidget(detailLine(QStringLiteral("会员卡"), detail.cardTypeName, QStringLiteral("detailCardType")));
        right->addWidget(detailLine(QStringLiteral("会员卡号"), detail.cardId, QStringLiteral("detailCardId")));
    }
    left->addWidget(detailLine(QStringLiteral("订场时长"), detail.duration, QStringLiteral("detailDuration")));
    right->addWidget(detailLine(QStringLiteral("预订时间"), detail.createTime, QStringLiteral("detailCreateTime")));
    left->addStretch(1);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addStretch(1);
    column->addLayout(columns);
    column->addWidget(detailLine(QStringLiteral("支付状态"), detail.payStatus, QStringLiteral("detailPayStatus")));
    // The slots and the remark span the full width and are fitted to three lines of 550; their
    // tooltips keep the full text.
    column->addWidget(detailLine(
        QStringLiteral("预订信息"), c->getSelectGrounds().value_or(QString()), QStringLiteral("detailSlots"), 550, 3));
    column->addWidget(detailLine(QStringLiteral("备注"), detail.remark, QStringLiteral("detailRemark"), 550, 3));
    column->addStretch(1);
    return view;
}

} // namespace BookingPopups
