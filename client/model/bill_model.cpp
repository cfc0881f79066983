/*
 * Turns one JSON map into a bill entry and replaces the order-type code with its label. The
 * reader's ok() is checked only after every field is read, so one bad field drops the entry.
 */
#include "model/bill_model.h"

#include "model/record_reader.h"

namespace {
// Codes "1" to "4" get their own labels; any other text, empty included, falls to "退卡".
QString orderTypeLabel(const QString &code)
{
    if (code == u"1") {
        return QStringLiteral("办卡");
    }
    if (code == u"2") {
        return QStringLiteral("充值");
    }
    if (code == u"3") {
        return QStringLiteral("延期");
    }
    if (code == u"4") {
        return QStringLiteral("订场");
    }
    return QStringLiteral("退卡");
}
} // namespace

std::optional<BillListModel> BillListModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    BillListModel m;
    m.time = r.stamp("time");
    m.orderId = r.optionalText("orderId");
    m.orderType = orderTypeLabel(r.text("orderType"));
    m.money = r.money("money");
    m.payTypeName = r.text("payTypeName");
    m.realname = r.text("realname");
    m.mobile = r.text("mobile");
    m.operatorName = r.text("operator");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
