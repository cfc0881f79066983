/*
 * Turns one JSON map into a booking-statement entry, joining the date and the start and end
 * seconds into one period text. The reader's ok() is checked after all fields, so a bad time or
 * price drops the entry.
 */
#include "model/booking_statement_model.h"

#include "common/time_utils.h"
#include "model/record_reader.h"

std::optional<BookingStatementModel> BookingStatementModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    BookingStatementModel m;
    m.id = r.text("id");
    m.groundName = r.text("groundName");
    m.payId = r.text("payId");
    m.projectName = r.text("projectName");
    // left(10) keeps the first ten characters of "date", dropping anything after the day.
    m.bookingPeriod = r.text("date").left(10) + u' ' + secToTimeString(r.seconds("startTime")) + u'-'
        + secToTimeString(r.seconds("endTime"));
    m.realName = r.text("realName");
    m.mobile = r.text("mobile");
    m.cardId = r.text("cardId");
    m.realPrice = r.money("realPrice");
    m.payType = r.text("payType");
    m.operatorName = r.text("operator");
    m.statusId = r.status("statusId");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
