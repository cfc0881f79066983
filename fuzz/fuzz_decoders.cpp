// Arbitrary bytes through the reply reader, the envelope and every record
// decoder: none of them may crash or trip a sanitizer, whatever the service sends.
#include "api/base_entity.h"
#include "common/json.h"
#include "model/account_change_model.h"
#include "model/bill_model.h"
#include "model/booking_statement_model.h"
#include "model/card_model.h"
#include "model/card_type_model.h"
#include "model/customer_model.h"
#include "model/department_model.h"
#include "model/employee_model.h"
#include "model/extend_card_model.h"
#include "model/industry_news_model.h"
#include "model/issuing_card_model.h"
#include "model/payment_pattern_model.h"
#include "model/price_rule_item_model.h"
#include "model/price_rule_model.h"
#include "model/recharge_card_model.h"
#include "model/record_list.h"
#include "model/return_card_model.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace {

// Reading every field keeps a decoder from hiding a fault behind a value it
// built but nobody looked at.
volatile qsizetype g_sink = 0;

// Adds the text's length to the sink, which forces the decoded string to be read.
void touch(const QString &text)
{
    g_sink = g_sink + text.size();
}

// An empty optional touches nothing, so absent fields are allowed.
void touch(const std::optional<QString> &text)
{
    if (text) {
        touch(*text);
    }
}

// Reads one value three ways as records of type T: as a single record, as a list of whichever rows
// decode, and as a complete list, which may refuse the value as a whole. Each record from the
// first two is visited; the complete list only adds its size.
template<typename T, typename Visit> void decodeOne(const JsonView &value, Visit visit)
{
    if (const std::optional<T> record = T::fromJson(value)) {
        visit(*record);
    }
    const QList<T> rows = listFromJson<T>(value);
    for (const T &row : rows) {
        visit(row);
    }
    if (const std::optional<QList<T>> all = completeListFromJson<T>(value)) {
        g_sink = g_sink + all->size();
    }
}

// Every record type is tried on the same value; a value that fits none passes through each decoder
// without a visit. Each lambda reads several fields in one expression joined by commas.
void decodeRecords(const JsonView &value)
{
    decodeOne<CustomerModel>(value,
        [](const CustomerModel &m) { touch(m.id), touch(m.realname), touch(m.month), touch(m.day), touch(m.remark); });
    decodeOne<CardTypeModel>(
        value, [](const CardTypeModel &m) { touch(m.id), touch(m.cardTypeName), touch(m.value), touch(m.price); });
    decodeOne<PaymentPatternModel>(
        value, [](const PaymentPatternModel &m) { touch(m.id), touch(m.typeName), touch(m.status); });
    decodeOne<CardModel>(
        value, [](const CardModel &m) { touch(m.cardId), touch(m.leftNum), touch(m.unit), touch(m.realName); });
    decodeOne<EmployeeModel>(value,
        [](const EmployeeModel &m) { touch(m.employeeId), touch(m.password), touch(m.birthMonth), touch(m.birthDay); });
    decodeOne<DepartmentModel>(value, [](const DepartmentModel &m) { touch(m.id), touch(m.name), touch(m.desc); });
    decodeOne<PriceItemModel>(value, [](const PriceItemModel &m) {
        touch(m.startTime), touch(m.endTime), touch(m.standardPrice), touch(m.memberPrice);
    });
    // Price rules also carry nested items, so two fields of each item are read as well.
    decodeOne<PriceRuleModel>(value, [](const PriceRuleModel &m) {
        touch(m.id), touch(m.ruleName);
        for (const PriceItemModel &item : m.items) {
            touch(item.startTime), touch(item.standardPrice);
        }
    });
    decodeOne<BookingStatementModel>(value,
        [](const BookingStatementModel &m) { touch(m.bookingPeriod), touch(m.realPrice), touch(m.operatorName); });
    decodeOne<IssuingCardModel>(value, [](const IssuingCardModel &m) { touch(m.price), touch(m.datetimeStart); });
    decodeOne<RechargeCardModel>(value, [](const RechargeCardModel &m) {
        touch(m.oldNum), touch(m.rechargeNum), touch(m.balanceAfter), touch(m.expiredDate);
    });
    decodeOne<AccountChangeModel>(value, [](const AccountChangeModel &m) {
        touch(m.realName), touch(m.leftNumAfter), touch(m.changeText), touch(m.createTime);
    });
    decodeOne<ReturnCardModel>(
        value, [](const ReturnCardModel &m) { touch(m.returnNum), touch(m.returnMoney), touch(m.returnTime); });
    decodeOne<ExtendCardModel>(value, [](const ExtendCardModel &m) {
        touch(m.expirydateBefore), touch(m.expirydateAfter), touch(m.money), touch(m.createTime);
    });
    decodeOne<BillListModel>(
        value, [](const BillListModel &m) { touch(m.time), touch(m.orderId), touch(m.orderType), touch(m.money); });
    decodeOne<IndustryNewsModel>(
        value, [](const IndustryNewsModel &m) { touch(m.title), touch(m.imgs), touch(m.link), touch(m.date); });
}

// When the value decodes as the reply envelope, its message, role text and token are read, and its
// info payload, if present, goes through every record decoder.
void decodeEnvelope(const Json &value)
{
    if (const std::optional<BaseEntity> entity = BaseEntity::fromJson(value)) {
        touch(entity->message());
        touch(entity->roleStr);
        touch(entity->token);
        if (entity->info) {
            decodeRecords(*entity->info);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<Json> json
        = JsonUtils::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!json) {
        return 0;
    }
    // Both renderings of the parsed value are produced, so the writers see the same input the
    // decoders do.
    touch(JsonUtils::toText(*json));
    touch(JsonUtils::toJson(*json));
    decodeEnvelope(*json);
    decodeRecords(*json);
    // A record may sit one level down, under any key or at any position.
    for (const JsonView element : *json) {
        decodeRecords(element);
    }
    // Each field is read twice: by looking up its key on the whole value, and by decoding the
    // field's value as a record.
    for (const JsonField &field : json->fields()) {
        touch(JsonUtils::field(*json, field.key));
        decodeRecords(field.value);
    }
    // The same bytes with room after them are read in place: whatever that
    // room holds, they must read alike.
    QByteArray padded(reinterpret_cast<const char *>(data), qsizetype(size));
    // The 80 quote characters are written and then cut off again, so they lie in the room just
    // past the input's size.
    padded.resize(padded.size() + 80, '"');
    padded.resize(qsizetype(size));
    const std::optional<Json> inPlace = JsonUtils::parse(padded);
    // A reparse that fails, or that renders differently from the first parse, traps, which the
    // fuzzer reports as a crash.
    if (!inPlace || JsonUtils::toJson(*inPlace) != JsonUtils::toJson(*json)) {
        __builtin_trap();
    }
    return 0;
}
