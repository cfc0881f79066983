/*
 * Turns statement records into table rows and supplies each list's header, date label, status
 * options and confirmation texts. columns() gives each list's titles with relative flex weights.
 * Each row() overload yields as many cells as its list has columns, in the same order. rows() in
 * the header pairs each row with the rowKey() of its record. The booking row derives its status
 * cell and its action links from statusId.
 */
#include "pages/primary/statement/statement_logic.h"

#include <utility>

namespace StatementRules {

namespace {

// A plain cell holds one text line in the ordinary tone with no links. A member cell adds the
// mobile as a second line in the link tone. An action cell carries only link texts.
RecordCell text(const QString &value)
{
    return RecordCell {value, {}, CellTone::Ordinary, {}};
}

RecordCell member(const QString &name, const QString &mobile)
{
    return RecordCell {name, mobile, CellTone::Link, {}};
}

RecordCell actions(QStringList links)
{
    return RecordCell {{}, {}, CellTone::Ordinary, std::move(links)};
}

// Each pair is a title and its flex weight, and the weights are relative. For example, the issuing
// list's weights sum to 21, so "备注" at 4 gets 4 of those 21 parts.
QList<TableHeaderModel> centred(std::initializer_list<std::pair<const char16_t *, int>> titles)
{
    QList<TableHeaderModel> result;
    for (const auto &[title, flex] : titles)
        result.append(TableHeaderModel(QString::fromUtf16(title), flex, false));
    return result;
}

} // namespace

QList<TableHeaderModel> columns(StatementList which)
{
    // VenueBooking breaks out of the switch to share the final return, so every enumerator answers
    // a header.
    switch (which) {
    case StatementList::Issuing:
        return centred({{u"会员姓名", 2}, {u"卡号", 2}, {u"卡种名称", 2}, {u"办卡费用(元)", 2}, {u"剩余数量", 2},
            {u"支付方式", 2}, {u"发卡时间", 3}, {u"操作员", 2}, {u"备注", 4}});
    case StatementList::Recharge:
        return centred({{u"会员姓名", 2}, {u"卡号", 2}, {u"卡种名称", 2}, {u"充值数量", 2}, {u"充值后剩余", 2},
            {u"到期时间", 3}, {u"支付方式", 2}, {u"充值时间", 3}, {u"操作员", 2}, {u"备注", 4}});
    case StatementList::Return:
        return centred({{u"会员姓名", 2}, {u"卡号", 2}, {u"卡种名称", 2}, {u"退还数量", 2}, {u"退卡金额", 2},
            {u"退卡时间", 2}, {u"操作员", 2}, {u"备注", 2}});
    case StatementList::AccountChange:
        return centred({{u"会员姓名", 2}, {u"卡号", 2}, {u"卡种名称", 2}, {u"变动", 2}, {u"变动后剩余", 2},
            {u"变动时间", 3}, {u"操作员", 2}, {u"备注", 4}});
    case StatementList::Extend:
        return centred({{u"会员姓名", 2}, {u"卡号", 2}, {u"卡种名称", 2}, {u"延期天数", 2}, {u"操作后到期", 2},
            {u"费用(元)", 2}, {u"操作时间", 3}, {u"操作员", 2}, {u"管理", 2}});
    case StatementList::VenueBooking:
        break;
    }
    return centred({{u"场地", 2}, {u"所属项目", 2}, {u"预定时段", 3}, {u"会员姓名", 3}, {u"卡号", 2}, {u"场地费", 2},
        {u"支付方式", 2}, {u"操作员", 2}, {u"状态", 2}, {u"管理", 2}});
}

QString dateLabel(StatementList which)
{
    switch (which) {
    case StatementList::Issuing:
        return QStringLiteral("发卡日期");
    case StatementList::Recharge:
        return QStringLiteral("充值日期");
    case StatementList::Return:
        return QStringLiteral("退卡日期");
    case StatementList::AccountChange:
        return QStringLiteral("变动日期");
    case StatementList::Extend:
        return QStringLiteral("操作日期");
    case StatementList::VenueBooking:
        break;
    }
    return QStringLiteral("预定日期");
}

RecordRow row(const IssuingCardModel &r)
{
    // "剩余数量" joins initialNum and leftnumUnits as text, e.g. "10" and "次" give "10次".
    return {member(r.realname, r.mobile), text(r.cardId), text(r.cardTypeName), text(r.price),
        text(r.initialNum + r.leftnumUnits), text(r.paymentType), text(r.datetimeStart), text(r.creator),
        text(r.remark)};
}

RecordRow row(const RechargeCardModel &r)
{
    return {member(r.realName, r.mobile), text(r.cardId), text(r.cardTypeName), text(r.rechargeNum + r.unit),
        text(r.balanceAfter + r.unit), text(r.expiredDate), text(r.paymentType), text(r.createTime), text(r.creator),
        text(r.remark)};
}

RecordRow row(const ReturnCardModel &r)
{
    return {member(r.realName, r.mobile), text(r.cardId), text(r.cardTypeName), text(r.returnNum + r.unit),
        text(r.returnMoney + QStringLiteral("元")), text(r.returnTime), text(r.operatorName), text(r.remark)};
}

RecordRow row(const AccountChangeModel &r)
{
    // A change without a member name keeps its name line, empty.
    return {member(r.realName.value_or(QString()), r.mobile), text(r.cardId), text(r.cardTypeName),
        text(r.changeText + r.unit), text(r.leftNumAfter + r.unit), text(r.createTime), text(r.creator),
        text(r.remark)};
}

RecordRow row(const ExtendCardModel &r)
{
    // The delay gets a leading '+' and "天", so delayDays "30" shows "+30天". Every extension row
    // carries both the revoke and the details link.
    return {member(r.realName, r.mobile), text(r.cardId), text(r.cardTypeName),
        text(u'+' + r.delayDays + QStringLiteral("天")), text(r.expirydateAfter), text(r.money), text(r.createTime),
        text(r.creator), actions({kRevokeExtension, kExtensionDetails})};
}

QString rowKey(const IssuingCardModel &r)
{
    // A card is issued once.
    return r.cardId;
}

QString rowKey(const RechargeCardModel &r)
{
    // Recharge records have no id, so the card, time and amount are combined into the key.
    return compositeKey({r.cardId, r.createTime, r.rechargeNum});
}

QString rowKey(const ReturnCardModel &r)
{
    return compositeKey({r.cardId, r.returnTime});
}

QString rowKey(const AccountChangeModel &r)
{
    return compositeKey({r.cardId, r.createTime, r.changeText});
}

QString rowKey(const ExtendCardModel &r)
{
    return r.id;
}

QString rowKey(const BookingStatementModel &r)
{
    return r.id;
}

RecordRow row(const BookingStatementModel &r)
{
    // A statusId of "2" becomes 已付款 (Paid) and "-1" becomes 已取消 (Cancelled). Anything else,
    // including "1" or "", becomes 未支付 (Unpaid).
    RecordCell status;
    if (r.statusId == QLatin1String("2"))
        status = RecordCell {QStringLiteral("已付款"), {}, CellTone::Paid, {}};
    else if (r.statusId == QLatin1String("-1"))
        status = RecordCell {QStringLiteral("已取消"), {}, CellTone::Cancelled, {}};
    else
        status = RecordCell {QStringLiteral("未支付"), {}, CellTone::Unpaid, {}};
    const bool cancelled = r.statusId == QLatin1String("-1");
    // Only bookings that are not cancelled get the "取消" link. An empty cardId shows "--" and an
    // empty payType shows "会员卡". A realPrice of "30" shows "30元".
    return {text(r.groundName), text(r.projectName), text(r.bookingPeriod), member(r.realName, r.mobile),
        text(r.cardId.isEmpty() ? QStringLiteral("--") : r.cardId), text(r.realPrice + QStringLiteral("元")),
        text(r.payType.isEmpty() ? QStringLiteral("会员卡") : r.payType), text(r.operatorName), status,
        actions(cancelled ? QStringList() : QStringList {kCancelBooking})};
}

QList<QPair<QString, QString>> bookingStatusOptions()
{
    // The first option has an empty code, so choosing "全部状态" sends an empty status.
    return {{QStringLiteral("全部状态"), QString()}, {QStringLiteral("已付款"), QStringLiteral("2")},
        {QStringLiteral("未支付"), QStringLiteral("1")}, {QStringLiteral("已取消"), QStringLiteral("-1")}};
}

QString cancelBookingQuestion()
{
    return QStringLiteral("是否要取消该订场?");
}

QString revokeExtensionQuestion(const ExtendCardModel &record)
{
    return QStringLiteral("是否撤销卡号:") + record.cardId + QStringLiteral("的延卡?");
}

ExtensionDetails extensionDetails(const ExtendCardModel &r)
{
    // The left column holds card, card type and the delay in the row's "+N天" form. The right
    // column holds the expiry before and after, and the pay method. The remark goes below. The
    // spaces inside some labels are part of the text shown.
    return ExtensionDetails {
        {{QStringLiteral("会员卡号: "), r.cardId}, {QStringLiteral("卡种名称: "), r.cardTypeName},
            {QStringLiteral("延期天数: "), u'+' + r.delayDays + QStringLiteral("天")}},
        {{QStringLiteral("操作前到期: "), r.expirydateBefore}, {QStringLiteral("操作后到期: "), r.expirydateAfter},
            {QStringLiteral("   支付方式: "), r.payMethod}},
        {QStringLiteral("备      注: "), r.remark},
    };
}

} // namespace StatementRules
