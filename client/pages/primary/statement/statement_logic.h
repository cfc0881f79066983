#pragma once

#include "model/account_change_model.h"
#include "model/booking_statement_model.h"
#include "model/extend_card_model.h"
#include "model/issuing_card_model.h"
#include "model/recharge_card_model.h"
#include "model/return_card_model.h"
#include "model/table_header_model.h"
#include "pages/primary/statement/statement_controller.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What a statement cell says; how it looks is the delegate's business.
enum class StatementTone {
    Ordinary,
    // The member's name and mobile number.
    Link,
    // Booking status words.
    Paid,
    Cancelled,
    Unpaid,
};

struct StatementCell {
    QString text;
    // The mobile number under the name; empty for a one-line cell.
    QString secondLine;
    StatementTone tone = StatementTone::Ordinary;
    // The links of an action cell, in order ("取消"; "撤销" and "详情").
    QStringList actions;

    bool operator==(const StatementCell &) const = default;
};
using StatementRow = QList<StatementCell>;

namespace StatementRules {

inline const QString kCancelBooking = QStringLiteral("取消");
inline const QString kRevokeExtension = QStringLiteral("撤销");
inline const QString kExtensionDetails = QStringLiteral("详情");

// The header of a list's table.
QList<TableHeaderModel> columns(StatementList which);
// The label of a list's date range.
QString dateLabel(StatementList which);

StatementRow row(const IssuingCardModel &record);
StatementRow row(const RechargeCardModel &record);
StatementRow row(const ReturnCardModel &record);
StatementRow row(const AccountChangeModel &record);
StatementRow row(const ExtendCardModel &record);
StatementRow row(const BookingStatementModel &record);

template<class Record> QList<StatementRow> rows(const QList<Record> &records)
{
    QList<StatementRow> result;
    result.reserve(records.size());
    for (const Record &record : records)
        result.append(row(record));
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

// The rows of one statement table as a Qt model: one column per header
// column, the cell's texts, tone and links in their roles.
class StatementTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        SecondLineRole = Qt::UserRole + 1,
        ToneRole, // StatementTone as an int
        ActionsRole, // QStringList
    };

    explicit StatementTableModel(QList<TableHeaderModel> columns, QObject *parent = nullptr);

    void setRows(QList<StatementRow> rows);
    const QList<StatementRow> &rows() const { return m_rows; }
    const QList<TableHeaderModel> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TableHeaderModel> m_columns;
    QList<StatementRow> m_rows;
};
