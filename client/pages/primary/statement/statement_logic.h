#pragma once

#include "model/account_change_model.h"
#include "model/booking_statement_model.h"
#include "model/extend_card_model.h"
#include "model/issuing_card_model.h"
#include "model/recharge_card_model.h"
#include "model/return_card_model.h"
#include "model/table_header_model.h"
#include "model/table_rows_model.h"
#include "pages/primary/statement/statement_controller.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace StatementRules {

inline const QString kCancelBooking = QStringLiteral("取消");
inline const QString kRevokeExtension = QStringLiteral("撤销");
inline const QString kExtensionDetails = QStringLiteral("详情");

// The header of a list's table.
QList<TableHeaderModel> columns(StatementList which);
// The label of a list's date range.
QString dateLabel(StatementList which);

RecordRow row(const IssuingCardModel &record);
RecordRow row(const RechargeCardModel &record);
RecordRow row(const ReturnCardModel &record);
RecordRow row(const AccountChangeModel &record);
RecordRow row(const ExtendCardModel &record);
RecordRow row(const BookingStatementModel &record);

// What tells a record apart from the others of its list: its id, or for the
// records without one the card and when it happened.
QString rowKey(const IssuingCardModel &record);
QString rowKey(const RechargeCardModel &record);
QString rowKey(const ReturnCardModel &record);
QString rowKey(const AccountChangeModel &record);
QString rowKey(const ExtendCardModel &record);
QString rowKey(const BookingStatementModel &record);

template<class Record> QList<KeyedRow> rows(const QList<Record> &records)
{
    QList<KeyedRow> result;
    result.reserve(records.size());
    for (const Record &record : records)
        result.append({rowKey(record), row(record)});
    return result;
}

// The booking statuses of the status select, in order: text and code.
QList<QPair<QString, QString>> bookingStatusOptions();

// "是否要取消该订场?" and "是否撤销卡号:1001的延卡?".
QString cancelBookingQuestion();
QString revokeExtensionQuestion(const ExtendCardModel &record);

// The lines of an extension's details: label and value, the left column's
// three, the right column's three, then the remark.
struct DetailLine {
    QString label;
    QString value;
    bool operator==(const DetailLine &) const = default;
};
struct ExtensionDetails {
    QList<DetailLine> left;
    QList<DetailLine> right;
    DetailLine below;
};
ExtensionDetails extensionDetails(const ExtendCardModel &record);

} // namespace StatementRules
