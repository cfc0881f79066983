/*
 * Holds the member-card constructor and the reader that turns one JSON map into a card. The reader
 * fetches "unit" before the balance so that it can choose how the balance is read, and checks ok()
 * once after all fields.
 */
#include "model/card_model.h"

#include "model/record_reader.h"

// Each text is taken by value and moved into its field, so a caller passing temporaries makes no
// extra copy.
CardModel::CardModel(QString cardId, QString cardTypeId, QString customerId, QString statusId, QString startTime,
    QString endTime, QString leftNum, QString unit, QString realName, QString mobile, QString icon,
    QString cardTypeName)
    : cardId(std::move(cardId)), cardTypeId(std::move(cardTypeId)), customerId(std::move(customerId)),
      statusId(std::move(statusId)), startTime(std::move(startTime)), endTime(std::move(endTime)),
      leftNum(std::move(leftNum)), unit(std::move(unit)), realName(std::move(realName)), mobile(std::move(mobile)),
      icon(std::move(icon)), cardTypeName(std::move(cardTypeName))
{
}

std::optional<CardModel> CardModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    CardModel m;
    m.cardId = r.text("cardId");
    m.cardTypeId = r.text("cardTypeId");
    m.customerId = r.text("customerId");
    m.statusId = r.status("statusId");
    m.startTime = r.text("startTime");
    m.endTime = r.text("endTime");
    m.unit = r.text("unit");
    // Only 元 cards read the balance through money(); other units keep it as text, as sent.
    m.leftNum = m.unit == RecordRules::kYuan ? r.money("leftNum") : r.text("leftNum");
    m.realName = r.text("realName");
    m.mobile = r.text("mobile");
    m.icon = r.text("icon");
    m.cardTypeName = r.text("cardTypeName");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
