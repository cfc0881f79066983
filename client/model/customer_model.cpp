#include "model/customer_model.h"

#include "model/record_reader.h"

CustomerModel::CustomerModel(QString id, QString realname, QString icon, QString mobile, QString gender, QString month,
    QString day, QString statusId, QString remark, bool selected)
    : id(std::move(id)), realname(std::move(realname)), icon(std::move(icon)), mobile(std::move(mobile)),
      gender(std::move(gender)), month(std::move(month)), day(std::move(day)), statusId(std::move(statusId)),
      remark(std::move(remark)), selected(selected)
{
}

std::optional<CustomerModel> CustomerModel::fromJson(const Json &object)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const RecordReader r(object);
    CustomerModel m;
    m.id = r.text("id");
    m.realname = r.text("realname");
    m.icon = r.text("icon");
    m.mobile = r.text("mobile");
    m.gender = r.text("gender");
    m.month = r.twoDigits("month");
    m.day = r.twoDigits("day");
    m.statusId = r.text("statusId");
    m.remark = r.text("remark");
    return m;
}
