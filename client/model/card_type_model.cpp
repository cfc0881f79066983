/*
 * Holds the card-type constructor and the reader that turns one JSON map into a card type. It
 * checks ok() once after every field is read, so one bad field drops the record.
 */
#include "model/card_type_model.h"

#include "model/record_reader.h"

// Each argument is moved into its field, and the name stays optional.
CardTypeModel::CardTypeModel(QString id, QString type, std::optional<QString> cardTypeName, QString validityDate,
    QString value, QString price, QString sort, QString status, QString initialQuantity, QString desc)
    : id(std::move(id)), type(std::move(type)), cardTypeName(std::move(cardTypeName)),
      validityDate(std::move(validityDate)), value(std::move(value)), price(std::move(price)), sort(std::move(sort)),
      status(std::move(status)), initialQuantity(std::move(initialQuantity)), desc(std::move(desc))
{
}

std::optional<CardTypeModel> CardTypeModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    CardTypeModel m;
    m.id = r.text("id");
    m.type = r.text("type");
    m.cardTypeName = r.optionalText("cardTypeName");
    m.validityDate = r.text("validityDate");
    // value is normalised by money(), while price on the next line is kept as sent, so the two can
    // differ in format.
    m.value = r.money("value");
    m.price = r.text("price");
    m.sort = r.text("sort");
    m.status = r.status("status");
    m.initialQuantity = r.text("initialQuantity");
    m.desc = r.text("desc");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
