/*
 * Builds one row of the card-return statement with RecordReader. The unit is read before returnNum
 * because it sets that amount's decimals. An unreadable returnNum or returnMoney drops the row.
 */
#include "model/return_card_model.h"

#include "model/record_reader.h"

std::optional<ReturnCardModel> ReturnCardModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    ReturnCardModel m;
    m.realName = r.text("realName");
    m.mobile = r.text("mobile");
    m.cardId = r.text("cardId");
    m.cardTypeName = r.text("cardTypeName");
    m.unit = r.text("unit");
    m.returnNum = r.byUnit("returnNum", m.unit);
    m.returnMoney = r.money("returnMoney");
    m.returnTime = r.stamp("returnTime");
    m.operatorName = r.text("operator");
    m.remark = r.text("remark");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
