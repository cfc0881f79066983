/*
 * Builds one row of the recharge statement from a service map through RecordReader: texts as the
 * service wrote them, the old balance with two decimals and the recharge with its unit's decimals.
 * The whole row is dropped when either number cannot be read.
 */
#include "model/recharge_card_model.h"

#include "model/record_reader.h"

std::optional<RechargeCardModel> RechargeCardModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    RechargeCardModel m;
    m.realName = r.text("realName");
    m.mobile = r.text("mobile");
    m.cardId = r.text("cardId");
    m.cardTypeName = r.text("cardTypeName");
    m.unit = r.text("unit");
    m.oldNum = r.money("oldNum");
    m.rechargeNum = r.byUnit("rechargeNum", m.unit);
    // The sum of what the row shows, so the three columns add up on screen.
    const int decimals = RecordRules::decimalsFor(m.unit);
    // Rounds the sum of the two values, each already rounded to its shown decimals, so that 100.00
    // plus 50.00 in 元 gives "150.00".
    m.balanceAfter = RecordRules::fixed(m.oldNum.toDouble() + m.rechargeNum.toDouble(), decimals);
    m.paymentType = r.text("paymentType");
    m.expiredDate = r.stamp("expiredDate");
    m.createTime = r.stamp("createTime");
    m.creator = r.text("creator");
    m.remark = r.text("remark");
    // Checked once, after every field is read; a failed number yields no row instead of one
    // showing 0.
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
