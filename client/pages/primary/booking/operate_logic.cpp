/*
 * Turns the grid's selection and an order record into what the operation buttons and the order
 * detail dialog show. It decides which buttons respond, builds the selected-slot and cancel texts,
 * and fills the dialog's lines. Each function reads only its arguments and keeps no state between
 * calls. Button availability is judged from the first selected item alone.
 */
#include "pages/primary/booking/operate_logic.h"

#include "common/time_utils.h"

namespace {

const QString kPaid = QStringLiteral("已支付");
const QString kUnpaid = QStringLiteral("未支付");

// The dialog shows nothing for a text the service left out, sent as JSON
// null, or sent as "null".
QString shown(const std::optional<QString> &text)
{
    // A text equal to "null" is treated like a missing one, so the dialog shows a blank line
    // instead of the word.
    return text && *text != QLatin1String("null") ? *text : QString();
}

} // namespace

namespace OperateRules {

const QStringList &buttonTitles()
{
    // Built once on first use. checkButtonAvailable compares titles against these same literals,
    // so a renamed title must be renamed there too.
    static const QStringList titles {QStringLiteral("预约"), QStringLiteral("取消"), QStringLiteral("付款"),
        QStringLiteral("锁场"), QStringLiteral("解锁"), QStringLiteral("加时"), QStringLiteral("固付"),
        QStringLiteral("固订")};
    return titles;
}

QList<OperateButtonModel> buttons()
{
    QList<OperateButtonModel> list;
    for (const QString &title : buttonTitles())
        list.append(OperateButtonModel(title));
    return list;
}

bool checkButtonAvailable(const QString &title, const QList<SelectionItem> &selection)
{
    // These two are checked before the empty test, so they stay enabled with nothing selected.
    if (title == QStringLiteral("固付") || title == QStringLiteral("固订"))
        return true;
    if (selection.isEmpty())
        return false;
    const SelectionItem &first = selection.first();
    // No status reads as none of 1, 2 and 3.
    const qint64 status = first.info && first.info->statusId ? *first.info->statusId : 0;
    if (title == QStringLiteral("预约") || title == QStringLiteral("锁场"))
        return first.isAvailable() == 1;
    if (title == QStringLiteral("取消"))
        return first.isOrdered() == 1;
    if (title == QStringLiteral("付款"))
        return first.isOrdered() == 1 && status != 2;
    if (title == QStringLiteral("解锁"))
        return first.locked() == 1;
    if (title == QStringLiteral("加时"))
        return first.isOrdered() == 1 && status == 1;
    // Any other title, including one not in buttonTitles, never responds.
    return false;
}

std::optional<QString> getSelectGrounds(const QList<SelectionItem> &selection, int slotDuration)
{
    if (selection.isEmpty())
        return std::nullopt;
    QStringList slots;
    for (const SelectionItem &item : selection)
        slots.append(item.time + QStringLiteral(" - ") + calculateTime(item.time, slotDuration));
    return selection.first().groundName + QStringLiteral("：") + slots.join(QStringLiteral("、"));
}

std::optional<QString> cancelPrompt(const QList<SelectionItem> &selection, int slotDuration)
{
    if (selection.isEmpty())
        return std::nullopt;
    // The range runs from the first item's start to the end of the last item's slot, so any gaps
    // between selected slots are not shown.
    return QStringLiteral("是否取消") + selection.first().groundName + selection.first().time + QStringLiteral("-")
        + calculateTime(selection.last().time, slotDuration) + QStringLiteral("的预约?");
}

std::optional<OrderRecord> detailOrder(const QList<SelectionItem> &selection)
{
    // Even for a booked item, info can itself be empty, and then nothing is returned.
    if (selection.isEmpty() || selection.first().kind != SlotKind::Booked)
        return std::nullopt;
    return selection.first().info;
}

QString durationText(double startSeconds, double endSeconds)
{
    const double hours = (endSeconds - startSeconds) / 3600;
    // With 12 significant digits, 7200 s gives "2", which gets ".0" appended, while 5400 s gives
    // "1.5" unchanged. A form with an exponent is left as is.
    QString text = QString::number(hours, 'g', 12);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text + QStringLiteral("小时");
}

QString createTimeText(const QString &serviceTime)
{
    QString text = serviceTime;
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    text.remove(QLatin1Char('+'));
    // A text shorter than 16 characters is kept whole, and an empty one stays empty.
    return text.left(16);
}

OrderDetail orderDetail(const OrderRecord &order)
{
    OrderDetail detail;
    detail.realName = shown(order.sent.realName());
    detail.mobile = shown(order.sent.mobile());
    // A missing customerType does not equal 0, so it shows the card lines as for a member.
    detail.member = order.customerType != 0;
    detail.cardTypeName = shown(order.sent.cardTypeName());
    detail.cardId = shown(order.sent.cardId());
    detail.duration = durationText(order.startTime, order.endTime);
    detail.createTime = createTimeText(shown(order.sent.createTime()));
    // Only a statusId of exactly 2 reads as paid; a missing one reads as unpaid.
    detail.payStatus = order.statusId == 2 ? kPaid : kUnpaid;
    detail.remark = shown(order.sent.remark());
    return detail;
}

} // namespace OperateRules
