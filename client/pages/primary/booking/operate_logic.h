#pragma once

#include "model/operate_button_model.h"
#include "pages/primary/booking/day_records_logic.h"
#include "pages/primary/booking/selection_logic.h"

#include <QList>
#include <QString>

#include <optional>

// What the control row's operation buttons and the order card make of the
// selection.
namespace OperateRules {

// The titles of the eight operation buttons, in the row's order.
const QStringList &buttonTitles();
// The eight buttons, none with its tap yet.
QList<OperateButtonModel> buttons();

// Whether the button titled `title` responds to `selection`, judged by its
// first item alone: "预约" and "锁场" for a free slot, "解锁" for a locked one,
// "取消" for a booked one, "付款" unless that booking is paid, "加时" only
// while it is unpaid; "固付" and "固订" always. An empty selection leaves
// only those two.
bool checkButtonAvailable(const QString &title, const QList<SelectionItem> &selection);

// The selected slots as text: the first item's ground name, "：", then each
// slot as "start - end" joined by "、" (A：08:00 - 08:30、08:30 - 09:00).
// Nothing for an empty selection.
std::optional<QString> getSelectGrounds(const QList<SelectionItem> &selection, int slotDuration);

// "是否取消A08:00-10:00的预约?": the first item's ground, its start and the
// end of the last item's slot. Nothing for an empty selection.
std::optional<QString> cancelPrompt(const QList<SelectionItem> &selection, int slotDuration);

// The order the detail dialog shows: the first item's, when it is a booked one.
std::optional<OrderRecord> detailOrder(const QList<SelectionItem> &selection);

// The lines of the order detail dialog.
struct OrderDetail {
    QString realName;
    QString mobile;
    bool member = false; // the card lines are shown
    QString cardTypeName;
    QString cardId;
    QString duration; // "2.0小时"
    QString createTime; // "2023-10-11 09:30"
    QString payStatus; // "已支付" or "未支付"
    QString remark;
};
OrderDetail orderDetail(const OrderRecord &order);

// The booked length of an order in hours with at least one decimal ("2.0小时",
// "1.5小时").
QString durationText(double startSeconds, double endSeconds);
// A service date-time as the dialog shows it: every "T" a blank, every "+"
// gone, cut to 16 characters ("2023-10-11T09:30:00+08:00" gives
// "2023-10-11 09:30").
QString createTimeText(const QString &serviceTime);

} // namespace OperateRules
