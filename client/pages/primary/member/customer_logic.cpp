/*
 * Turns the customers tab's state into request bodies and on-screen text. It holds the two filter
 * choice lists and the list query, the CustomerTexts formatters, and the birthday conversion from
 * the forms' "MM-DD" text to the numbers the requests send. It also builds generated card numbers,
 * and the checks and bodies of the add-member, open-card and edit-customer requests. The choice
 * lists are statics built on first use; everything else reads only its arguments.
 */
#include "pages/primary/member/customer_logic.h"

#include "tools/check_validity.h"

// "全部" carries an empty value, so the query then sends an empty statusId.
const QList<FilterChoice> &customerStatusChoices()
{
    static const QList<FilterChoice> choices = {
        {QStringLiteral("全部"), QString()},
        {QStringLiteral("持卡"), QStringLiteral("1")},
        {QStringLiteral("潜客"), QStringLiteral("0")},
    };
    return choices;
}

const QList<FilterChoice> &customerGenderChoices()
{
    static const QList<FilterChoice> choices = {
        {QStringLiteral("全部"), QString()},
        {QStringLiteral("男"), QStringLiteral("1")},
        {QStringLiteral("女"), QStringLiteral("0")},
    };
    return choices;
}

// The filter values stay empty until a choice is made; page and pageSize come from the list's
// pager.
FormData customerListQuery(const CustomerList &list)
{
    return {
        {QStringLiteral("statusId"), list.filter().status.value},
        {QStringLiteral("gender"), list.filter().gender.value},
        {QStringLiteral("searchType"), list.searchType()},
        {QStringLiteral("searchWords"), list.searchInput.text()},
        {QStringLiteral("page"), list.page()},
        {QStringLiteral("pageSize"), list.pageSize()},
    };
}

namespace CustomerTexts {

QString figure(const std::optional<Money> &amount)
{
    return amount ? amount->toString(2) : kNoFigure;
}

QString tableGender(const QString &gender)
{
    // The table and the details disagree on any value other than "0" or "1": a gender of "" reads
    // "男" in the table but "女" in the details.
    return gender == QLatin1String("0") ? QStringLiteral("女") : QStringLiteral("男");
}

QString detailGender(const QString &gender)
{
    return gender == QLatin1String("1") ? QStringLiteral("男") : QStringLiteral("女");
}

QString tableBirthday(const QString &month, const QString &day)
{
    return month + QLatin1Char('-') + day;
}

QString detailBirthday(const QString &month, const QString &day)
{
    // Month "00" marks a customer without a birthday, which the table would show as "00-00".
    return month == QLatin1String("00") ? QStringLiteral("--") : tableBirthday(month, day);
}

QString detailRemark(const QString &remark)
{
    return remark.isEmpty() ? QStringLiteral("--") : remark;
}

bool isProspect(const QString &statusId)
{
    return statusId == QLatin1String("0");
}

QString statusTag(const QString &statusId)
{
    return isProspect(statusId) ? QStringLiteral("散客") : QStringLiteral("持卡");
}

} // namespace CustomerTexts

QString monthDayText(int month, int day)
{
    // Zero-padded to two digits each: month 3 and day 4 give "03-04", and 12 and 25 give "12-25".
    return QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

namespace {

// The number a part of a birthday stands for, without its leading zeros.
QString birthdayNumber(const QString &part)
{
    // An empty part, or one with any character outside 0-9, gives "".
    if (part.isEmpty())
        return QString();
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    qsizetype first = 0;
    // The loop stops one short of the end, so "00" keeps "0", "09" gives "9" and "10" stays "10".
    while (first < part.size() - 1 && part.at(first) == QLatin1Char('0'))
        ++first;
    return part.mid(first);
}

} // namespace

// section 0 is the text before the first "-" and section -1 the text after the last one, so a text
// without "-" gives itself for both: "7" gives month 7 and day 7.
BirthdayParams birthdayParams(const QString &birthday)
{
    if (birthday.isEmpty())
        return {QString(), QString()};
    return {birthdayNumber(birthday.section(QLatin1Char('-'), 0, 0)),
        birthdayNumber(birthday.section(QLatin1Char('-'), -1, -1))};
}

QString generatedCardNumber(const QString &orgId, const QDateTime &now)
{
    // The result is orgId followed by 11 digits: the year's last digit, then MMddHHmmss taken from
    // `now`.
    return orgId + QString::number(now.date().year() % 10) + now.toString(QStringLiteral("MMddHHmmss"));
}

// The checks run in a fixed order and the first failure's message is returned; nullopt means the
// form can be sent.
std::optional<QString> addMemberWarning(const AddMemberForm &form, const IssueCardBlock &card)
{
    if (form.name.isEmpty())
        return QStringLiteral("请输入姓名");
    if (form.mobile.isEmpty())
        return QStringLiteral("请输入手机号");
    if (!CheckValidity::isPhoneNumber(form.mobile))
        return QStringLiteral("无效的手机号");
    // Any flag other than 1 skips every card check.
    if (form.openCardFlag != 1)
        return std::nullopt;
    if (card.cardTypeLabel.isEmpty())
        return QStringLiteral("请选择卡种名称");
    if (card.cardNumber.isEmpty())
        return QStringLiteral("请输入卡号");
    if (card.fee.isEmpty())
        return QStringLiteral("请输入办卡费用");
    if (card.paymentLabel.isEmpty())
        return QStringLiteral("请选择支付方式");
    return std::nullopt;
}

FormData createMemberBody(const AddMemberForm &form, const IssueCardBlock &card)
{
    const BirthdayParams birthday = birthdayParams(form.birthday);
    const QString &type = card.cardType.type;
    return {
        {QStringLiteral("name"), form.name},
        {QStringLiteral("mobile"), form.mobile},
        {QStringLiteral("gender"), form.gender},
        {QStringLiteral("icon"), form.avatarIndex == Avatars::kNone ? QString() : form.avatar},
        {QStringLiteral("year"), QString()},
        {QStringLiteral("month"), birthday.month},
        {QStringLiteral("day"), birthday.day},
        {QStringLiteral("remark"), form.remark},
        {QStringLiteral("isOpenCard"), form.openCardFlag == 1 ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("cardTypeId"), card.cardTypeId},
        {QStringLiteral("cardId"), card.cardNumber},
        {QStringLiteral("value"), card.fee},
        {QStringLiteral("paymentType"), card.paymentId},
        {QStringLiteral("validityDate"), card.cardType.validityDate},
        {QStringLiteral("leftNum"), card.cardType.initialQuantity},
        {QStringLiteral("unit"), CardKinds::unit(type)},
        {QStringLiteral("btype"), type},
    };
}

// Issues a card to an existing customer, named by customerId; unit comes from CardKinds::unit of
// the card type's type, which is also sent as btype.
FormData openCardBody(const IssueCardBlock &card, const QString &customerId, const QString &remark)
{
    const QString &type = card.cardType.type;
    return {
        {QStringLiteral("cardTypeId"), card.cardTypeId},
        {QStringLiteral("cardId"), card.cardNumber},
        {QStringLiteral("payment"), card.fee},
        {QStringLiteral("paymentType"), card.paymentId},
        {QStringLiteral("customerId"), customerId},
        {QStringLiteral("value"), card.fee},
        {QStringLiteral("validityDate"), card.cardType.validityDate},
        {QStringLiteral("leftNum"), card.cardType.initialQuantity},
        {QStringLiteral("unit"), CardKinds::unit(type)},
        {QStringLiteral("btype"), type},
        {QStringLiteral("remark"), remark},
    };
}

// The same name, mobile and number checks as the add form, with no card block to check.
std::optional<QString> editCustomerWarning(const CustomerEditForm &form)
{
    if (form.name.isEmpty())
        return QStringLiteral("请输入客户姓名");
    if (form.mobile.isEmpty())
        return QStringLiteral("请输入手机号");
    if (!CheckValidity::isPhoneNumber(form.mobile))
        return QStringLiteral("无效的手机号");
    return std::nullopt;
}

FormData editCustomerBody(const CustomerEditForm &form)
{
    const BirthdayParams birthday = birthdayParams(form.birthday);
    return {
        {QStringLiteral("icon"), form.avatar == Avatars::kPlaceholder ? form.listedIcon : form.avatar},
        {QStringLiteral("customerId"), form.customerId},
        {QStringLiteral("name"), form.name},
        {QStringLiteral("mobile"), form.mobile},
        {QStringLiteral("gender"), form.gender},
        {QStringLiteral("year"), QString()},
        {QStringLiteral("month"), birthday.month},
        {QStringLiteral("day"), birthday.day},
        {QStringLiteral("remark"), form.remark},
    };
}
