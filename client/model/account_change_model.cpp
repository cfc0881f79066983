/*
 * Turns one JSON map into a balance-change entry. Every field is read before ok() is checked, so
 * one unreadable field drops the whole entry. The signed change is worked out from the two raw
 * balances.
 */
#include "model/account_change_model.h"

#include "model/record_reader.h"

std::optional<AccountChangeModel> AccountChangeModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    AccountChangeModel m;
    m.cardId = r.text("cardId");
    m.realName = r.optionalText("realName");
    m.mobile = r.text("mobile");
    m.unit = r.text("unit");
    m.leftNumAfter = r.byUnit("leftNumAfter", m.unit);
    m.cardTypeName = r.text("cardTypeName");
    m.createTime = r.stamp("createTime");
    m.creator = r.text("cratetor");
    m.remark = r.text("remark");
    const int decimals = RecordRules::decimalsFor(m.unit);
    const double before = r.number("leftNumBefore");
    const double after = r.number("leftNumAfter");
    // With before 120 and after 100 in 元, this gives "-20.00"; equal balances take the "+" branch.
    m.changeText = before > after ? u'-' + RecordRules::fixed(before - after, decimals)
                                  : u'+' + RecordRules::fixed(after - before, decimals);
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
