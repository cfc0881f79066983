/*
 * Turns one JSON map into a card-extension entry, cutting both expiry dates to the day. It checks
 * ok() after all fields, so a non-number "money" drops the entry.
 */
#include "model/extend_card_model.h"

#include "model/record_reader.h"

std::optional<ExtendCardModel> ExtendCardModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    ExtendCardModel m;
    m.id = r.text("id");
    m.cardId = r.text("cardId");
    m.realName = r.text("realName");
    m.mobile = r.text("mobile");
    m.cardTypeName = r.text("cardTypeName");
    m.delayDays = r.text("delayDays");
    // Both expiry dates use date10, while createTime below uses stamp.
    m.expirydateBefore = r.date10("expirydateBefore");
    m.expirydateAfter = r.date10("expirydateAfter");
    m.money = r.money("money");
    m.creator = r.text("cratetor");
    m.createTime = r.stamp("createTime");
    m.remark = r.text("remark");
    m.payMethod = r.text("payMethod");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
