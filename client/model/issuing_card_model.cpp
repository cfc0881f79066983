/*
 * Turns one JSON map into a card-issue entry, normalising the price and the start time. It checks
 * ok() after all fields, so one bad field drops the entry.
 */
#include "model/issuing_card_model.h"

#include "model/record_reader.h"

std::optional<IssuingCardModel> IssuingCardModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    IssuingCardModel m;
    m.realname = r.text("realname");
    m.mobile = r.text("mobile");
    m.cardId = r.text("cardId");
    m.cardTypeName = r.text("cardTypeName");
    // Only price and datetimeStart get reader rules; the other fields stay as sent.
    m.price = r.money("price");
    m.initialNum = r.text("initialNum");
    m.leftnumUnits = r.text("leftnumUnits");
    m.paymentType = r.text("paymentType");
    m.datetimeStart = r.stamp("datetimeStart");
    m.creator = r.text("creator");
    m.remark = r.text("remark");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
