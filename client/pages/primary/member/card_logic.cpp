/*
 * Widget-free rules for the member-card pages: the status filter and list query, parsing a card's
 * expiry text, status and label texts, dialog widths, form checks and request bodies. Each form
 * check returns the first warning in field order, or nullopt when every required field is filled.
 * Each body builder copies fields from the card and the form into FormData. The dialog code is
 * expected to call a form's check before building its body. extendBody can still fail after a
 * passing check when the card's endTime does not parse.
 */
#include "pages/primary/member/card_logic.h"

namespace {

// These unit texts select labels and widths; any other unit falls through to the count wording and
// the narrower widths.
const QString kYuan = QStringLiteral("元");
const QString kHours = QStringLiteral("小时");

// Not typed: the first check of a form.
bool blank(const QString &text)
{
    // Only an empty string counts as blank; whitespace alone passes as typed.
    return text.isEmpty();
}

} // namespace

const QList<FilterChoice> &cardStatusChoices()
{
    // The empty value of "全部状态" means no status filter; the other values are sent as statusId.
    static const QList<FilterChoice> choices = {
        {QStringLiteral("全部状态"), QString()},
        {QStringLiteral("正常"), QStringLiteral("1")},
        {QStringLiteral("用完"), QStringLiteral("2")},
        {QStringLiteral("到期"), QStringLiteral("3")},
    };
    return choices;
}

FormData cardListQuery(const CardList &list)
{
    // Every key is always sent, even when its filter or search text is empty.
    return {
        {QStringLiteral("cardTypeId"), list.filter().cardType.value},
        {QStringLiteral("statusId"), list.filter().status.value},
        {QStringLiteral("startTime"), list.startDate()},
        {QStringLiteral("endTime"), list.endDate()},
        {QStringLiteral("searchType"), list.searchType()},
        {QStringLiteral("searchWords"), list.searchInput.text()},
        {QStringLiteral("page"), list.page()},
        {QStringLiteral("pageSize"), list.pageSize()},
    };
}

QDateTime cardExpiryMoment(const QString &endTime)
{
    const QString text = endTime.trimmed();
    // The first ten characters must parse as yyyy-MM-dd; otherwise the result is an invalid
    // QDateTime.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    QString rest = text.mid(10);
    // A bare date means midnight of that day.
    if (rest.isEmpty())
        return QDateTime(date, QTime(0, 0));
    if (!rest.startsWith(QLatin1Char(' ')) && !rest.startsWith(QLatin1Char('T')))
        return {};
    // Drops the single separator, a space or a 'T'. The formats are tried with the most precise
    // first, so a value ending in "08:30" matches only HH:mm.
    rest = rest.mid(1);
    for (const QString &format :
        {QStringLiteral("HH:mm:ss.zzz"), QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(rest, format);
        if (time.isValid())
            return QDateTime(date, time);
    }
    return {};
}

std::optional<QString> extendedExpiry(const QString &endTime, int days)
{
    const QDateTime end = cardExpiryMoment(endTime);
    // An unparseable end time gives nullopt, and so extendBody builds no body.
    if (!end.isValid())
        return std::nullopt;
    // Days on the calendar, not spans of 24 hours: across a change of the
    // clock those would land an hour off the card's time of day.
    const QDateTime extended(end.date().addDays(days), end.time());
    // The output always carries milliseconds (".000" when the input had none), whatever form the
    // input took.
    return extended.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace CardTexts {

QString statusText(const QString &statusLabel, const CardModel &card, const QDateTime &now)
{
    // Without a chosen status the card's own data decides. A valid expiry before now gives "过期";
    // otherwise a leftNum that parses above zero ("0.5" counts) gives "正常", and an empty,
    // non-numeric or non-positive leftNum gives "用完". An unparseable endTime never counts as
    // expired.
    if (statusLabel.isEmpty() || statusLabel == QStringLiteral("全部状态")) {
        const QDateTime end = cardExpiryMoment(card.endTime);
        if (end.isValid() && now > end)
            return QStringLiteral("过期");
        bool ok = false;
        const double left = card.leftNum.toDouble(&ok);
        return ok && left > 0 ? QStringLiteral("正常") : QStringLiteral("用完");
    }
    if (statusLabel == QStringLiteral("正常"))
        return QStringLiteral("正常");
    if (statusLabel == QStringLiteral("用完"))
        return QStringLiteral("用完");
    // Any other label, including "到期", shows as "过期".
    return QStringLiteral("过期");
}

QString detailStatus(const QString &statusId)
{
    // Only "1" reads as normal; any other id, empty included, shows "停卡".
    return statusId == QLatin1String("1") ? QStringLiteral("正常") : QStringLiteral("停卡");
}

QString validity(const CardModel &card)
{
    return card.startTime + QStringLiteral(" 至 ") + card.endTime;
}

QString rechargeAmountLabel(const QString &unit)
{
    // "元" asks for an amount of money, "小时" for a duration, and every other unit for a count.
    if (unit == kYuan)
        return QStringLiteral("充值金额");
    return unit == kHours ? QStringLiteral("充值时长") : QStringLiteral("充值次数");
}

QString rechargeAmountWarning(const QString &unit)
{
    return QStringLiteral("请输入") + rechargeAmountLabel(unit);
}

} // namespace CardTexts

namespace CardDialogs {

int rechargeWidth(const QString &unit)
{
    // The hours unit gets the wider dialog; every other unit, "元" included, gets the narrower one.
    return unit == kHours ? 388 : 380;
}

int returnWidth(const QString &unit)
{
    return unit == kHours ? 388 : 380;
}

int changeWidth(const QString &unit)
{
    return unit == kHours ? 400 : 386;
}

} // namespace CardDialogs

std::optional<QString> rechargeWarning(const RechargeForm &form, const QString &unit)
{
    // Fields are checked in form order and the first blank one wins: with the amount typed but the
    // fee empty, the result is "请输入充值费用".
    if (blank(form.amount))
        return CardTexts::rechargeAmountWarning(unit);
    if (blank(form.fee))
        return QStringLiteral("请输入充值费用");
    if (blank(form.paymentLabel))
        return QStringLiteral("请选择支付方式");
    return std::nullopt;
}

std::optional<QString> extendWarning(const ExtendForm &form)
{
    if (blank(form.days))
        return QStringLiteral("请输入延期天数");
    if (blank(form.fee))
        return QStringLiteral("请输入延卡费用");
    if (blank(form.paymentId))
        return QStringLiteral("请选择支付方式");
    return std::nullopt;
}

std::optional<QString> returnWarning(const ReturnForm &form)
{
    if (blank(form.money))
        return QStringLiteral("请输入退还金额");
    if (blank(form.paymentId))
        return QStringLiteral("请选择支付方式");
    return std::nullopt;
}

std::optional<QString> accountChangeWarning(const AccountChangeForm &form)
{
    if (blank(form.newLeft))
        return QStringLiteral("请输入变动后剩余");
    return std::nullopt;
}

FormData rechargeBody(const CardModel &card, const RechargeForm &form)
{
    return {
        {QStringLiteral("cardId"), card.cardId},
        {QStringLiteral("customerId"), card.customerId},
        {QStringLiteral("rechargeNum"), form.amount},
        {QStringLiteral("rechargeMoney"), form.fee},
        {QStringLiteral("payTypeId"), form.paymentId},
        {QStringLiteral("remark"), form.remark},
    };
}

std::optional<FormData> extendBody(const CardModel &card, const ExtendForm &form)
{
    // days comes from toInt, so non-numeric text gives 0 and the new expiry equals the old one
    // apart from format.
    const std::optional<QString> newExpiry = extendedExpiry(card.endTime, form.days.toInt());
    if (!newExpiry)
        return std::nullopt;
    // The old expiry is sent as the stored text; the new one is in the full format with
    // milliseconds.
    return FormData {
        {QStringLiteral("cardId"), card.cardId},
        {QStringLiteral("days"), form.days},
        {QStringLiteral("oldExpiredDate"), card.endTime},
        {QStringLiteral("newExpiredDate"), *newExpiry},
        {QStringLiteral("fee"), form.fee},
        {QStringLiteral("customerId"), card.customerId},
        {QStringLiteral("payType"), form.paymentId},
        {QStringLiteral("cardTypeId"), card.cardTypeId},
        {QStringLiteral("remark"), form.remark},
    };
}

FormData returnBody(const CardModel &card, const ReturnForm &form)
{
    // returnNum is always the card's whole remaining balance; the form supplies only the money
    // paid back.
    return {
        {QStringLiteral("cardId"), card.cardId},
        {QStringLiteral("customerId"), card.customerId},
        {QStringLiteral("cardTypeId"), card.cardTypeId},
        {QStringLiteral("returnNum"), card.leftNum},
        {QStringLiteral("unit"), card.unit},
        {QStringLiteral("price"), form.money},
        {QStringLiteral("payType"), form.paymentId},
        {QStringLiteral("remark"), form.remark},
    };
}

FormData accountChangeBody(const CardModel &card, const AccountChangeForm &form)
{
    // oldLeft comes from the card and newLeft from the form as typed; cardTypeId is sent under
    // both its own key and "btype".
    return {
        {QStringLiteral("cardId"), card.cardId},
        {QStringLiteral("oldLeft"), card.leftNum},
        {QStringLiteral("unit"), card.unit},
        {QStringLiteral("newLeft"), form.newLeft},
        {QStringLiteral("remark"), form.remark},
        {QStringLiteral("customerId"), card.customerId},
        {QStringLiteral("cardTypeId"), card.cardTypeId},
        {QStringLiteral("btype"), card.cardTypeId},
    };
}

FormData deleteCardBody(const CardModel &card)
{
    return {{QStringLiteral("cardId"), card.cardId}, {QStringLiteral("customerId"), card.customerId}};
}

QString deleteCardMessage(const CardModel &card)
{
    // The name and card type are inserted as stored, so an empty field leaves nothing between the
    // fixed words.
    return QStringLiteral("确定删除客户") + card.realName + QStringLiteral("的") + card.cardTypeName
        + QStringLiteral("吗?");
}
