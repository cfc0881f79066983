/*
 * Turns the card-type form and the filter selects into the requests and texts of the card-types
 * tab. Each select holds FilterChoice entries; choiceValue maps a picked label back to the value
 * it sends, and cardTypeListQuery reads the chosen values together with the list's search text and
 * paging. The create and edit bodies share one run of fields from cardTypeFields, so both send the
 * same keys in the same order between their own leading ids and trailing status and description.
 */
#include "pages/primary/member/card_type_logic.h"

#include "model/record_reader.h"

namespace CardKinds {

// Only the stored-value and count codes are tested: any other code, including an empty or unknown
// one, gets the hour card's name, and unit below does the same.
QString name(const QString &type)
{
    if (type == kStoredValue)
        return QStringLiteral("储值卡");
    if (type == kCount)
        return QStringLiteral("次卡");
    return QStringLiteral("小时卡");
}

QString unit(const QString &type)
{
    if (type == kStoredValue)
        return QStringLiteral("元");
    if (type == kCount)
        return QStringLiteral("次");
    return QStringLiteral("小时");
}

// Takes the form's int kind, not the string code: only 2 gives "次", and every other value gives
// "小时", including 1.
QString quantitySuffix(int kind)
{
    return kind == 2 ? QStringLiteral("次") : QStringLiteral("小时");
}

} // namespace CardKinds

const QList<FilterChoice> &cardKindChoices()
{
    // Built once on the first call and returned by reference; the all-entry's empty value sends an
    // empty filter for its key.
    static const QList<FilterChoice> choices = {
        {QStringLiteral("全部卡种"), QString()},
        {QStringLiteral("储值卡"), CardKinds::kStoredValue},
        {QStringLiteral("次卡"), CardKinds::kCount},
        {QStringLiteral("小时卡"), CardKinds::kHour},
    };
    return choices;
}

const QList<FilterChoice> &cardTypeStatusChoices()
{
    static const QList<FilterChoice> choices = {
        {QStringLiteral("全部状态"), QString()},
        {QStringLiteral("启用"), QStringLiteral("1")},
        {QStringLiteral("停用"), QStringLiteral("0")},
    };
    return choices;
}

FormData cardTypeListQuery(const CardTypeList &list)
{
    // The chosen entries are empty until a choice is made, so an unfiltered query still sends
    // cardType and status, with empty text.
    return {
        {QStringLiteral("cardType"), list.filter().kind.value},
        {QStringLiteral("status"), list.filter().status.value},
        {QStringLiteral("cardTypeName"), list.searchInput.text()},
        {QStringLiteral("page"), list.page()},
        {QStringLiteral("pageSize"), list.pageSize()},
    };
}

std::optional<QString> choiceValue(const QList<FilterChoice> &choices, const QString &label)
{
    for (const FilterChoice &choice : choices) {
        // Labels are compared exactly and the first match wins.
        if (choice.label == label)
            return choice.value;
    }
    return std::nullopt;
}

std::optional<QString> listenedPrice(const QString &changed, const QString &other)
{
    // An emptied factor empties the price even when the other factor is no number, because this
    // check comes first.
    if (changed.isEmpty())
        return QString();
    const std::optional<double> factor = RecordRules::parseNumber(changed);
    const std::optional<double> otherFactor = other.isEmpty() ? std::nullopt : RecordRules::parseNumber(other);
    // Example: changed "3" with other "12.5" gives "37.50"; changed "3" with other "" or "abc"
    // gives nothing, so the price keeps its text.
    if (!factor || !otherFactor)
        return std::nullopt;
    // Both factors carry at most two decimals as typed, so the product has at
    // most four and the binary error stays far below the half cent that
    // decides the rounding.
    return RecordRules::fixed(*factor * *otherFactor, 2);
}

std::optional<QString> cardTypeFormWarning(const CardTypeForm &form)
{
    if (form.name.isEmpty())
        return QStringLiteral("请输入卡种名称");
    // Kind 1 is the stored-value card, whose quantity and unit price rows are hidden, so only the
    // other kinds must fill them.
    if (form.kind != 1) {
        if (form.quantity.isEmpty())
            return QStringLiteral("请输入初始数量");
        if (form.unitPrice.isEmpty())
            return QStringLiteral("请输入单价");
    }
    if (form.price.isEmpty())
        return QStringLiteral("请输入价格");
    if (form.validityDays.isEmpty())
        return QStringLiteral("请输入有效期天数");
    return std::nullopt;
}

namespace {

// The keys after `orgId` that the create and the edit share, up to the sort.
FormData cardTypeFields(const CardTypeForm &form)
{
    const bool storedValue = form.kind == 1;
    // Example: a stored-value card priced "500" sends initialQuantity 500, price 500 and value
    // 500; a count card with quantity "10", unit price "20" and price "200" sends 10, 20 and 200.
    return {
        {QStringLiteral("cardTypeName"), form.name},
        {QStringLiteral("btype"), QString::number(form.kind)},
        {QStringLiteral("initialQuantity"), storedValue ? form.price : form.quantity},
        {QStringLiteral("price"), storedValue ? form.price : form.unitPrice},
        {QStringLiteral("value"), form.price},
        {QStringLiteral("validityDate"), form.validityDays},
        {QStringLiteral("sort"), form.sort},
    };
}

} // namespace

FormData createCardTypeBody(const QString &orgId, const CardTypeForm &form)
{
    FormData body {{QStringLiteral("orgId"), orgId}};
    body += cardTypeFields(form);
    body.append({QStringLiteral("info"), form.description});
    return body;
}

FormData editCardTypeBody(
    const QString &cardTypeId, const QString &orgId, const CardTypeForm &form, const QString &status)
{
    // The card type's id comes before orgId here, and the status goes between sort and info.
    FormData body {{QStringLiteral("cardTypeId"), cardTypeId}, {QStringLiteral("orgId"), orgId}};
    body += cardTypeFields(form);
    body.append({QStringLiteral("status"), status});
    body.append({QStringLiteral("info"), form.description});
    return body;
}

QString toggledCardTypeStatus(const QString &status)
{
    // Only exactly "1" counts as enabled: "0", an empty status or any other text asks for "1".
    return status == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
}
