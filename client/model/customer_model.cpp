/*
 * Holds the customer constructor and the reader that turns one JSON map into a customer, which
 * always starts unselected.
 */
#include "model/customer_model.h"

#include "model/record_reader.h"

CustomerModel::CustomerModel(QString id, QString realname, QString icon, QString mobile, QString gender, QString month,
    QString day, QString statusId, QString remark, bool selected)
    : id(std::move(id)), realname(std::move(realname)), icon(std::move(icon)), mobile(std::move(mobile)),
      gender(std::move(gender)), month(std::move(month)), day(std::move(day)), statusId(std::move(statusId)),
      remark(std::move(remark)), selected(selected)
{
}

std::optional<CustomerModel> CustomerModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    // No ok() check follows: whatever the reader gives is kept, so only a non-map is refused.
    // Month and day go through twoDigits, and the picker flag starts false.
    const RecordReader r(object);
    // Built in one go: the record is the longest list the client reads.
    return CustomerModel(r.text("id"), r.text("realname"), r.text("icon"), r.text("mobile"), r.text("gender"),
        r.twoDigits("month"), r.twoDigits("day"), r.status("statusId"), r.text("remark"), false);
}
