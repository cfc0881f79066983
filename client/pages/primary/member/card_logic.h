#pragma once

#include "api/form_data.h"
#include "model/card_model.h"
#include "pages/primary/member/card_type_logic.h"
#include "session/paged_list.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The cards tab's 状态 filter: "全部状态", "正常", "用完", "到期" and the
// statusId each sends.
const QList<FilterChoice> &cardStatusChoices();

// The cards tab's filter: the choices of the 卡种 and 状态 selects (empty until
// one is made).
struct CardListFilter {
    FilterChoice cardType;
    FilterChoice status;
};
using CardList = PagedList<CardModel, CardListFilter>;
// "/member/get_customer_card_list" for the page, filters and expiry range of `list`.
FormData cardListQuery(const CardList &list);

namespace CardTexts {

// The status text of a row. With no status chosen (or "全部状态") the card
// reads "过期" from the first moment of its end date on (a date alone means
// its midnight), else "正常" while something is left and "用完" otherwise; a
// chosen status decides for every row.
QString statusText(const QString &statusLabel, const CardModel &card, const QDateTime &now);
// The member details: "正常" for a card in use ("1"), "停卡" for any other.
QString detailStatus(const QString &statusId);
// "2024-01-01 至 2024-12-31".
QString validity(const CardModel &card);

// The unit decides the wording: "元" money, "小时" a duration, anything else a count.
QString rechargeAmountLabel(const QString &unit);
QString rechargeAmountWarning(const QString &unit);

} // namespace CardTexts

// The width of each card dialog for a card of `unit`; the heights stand.
namespace CardDialogs {

inline constexpr int kRechargeHeight = 579;
inline constexpr int kExtendHeight = 529;
inline constexpr int kExtendWidth = 380;
inline constexpr int kReturnHeight = 479;
inline constexpr int kChangeHeight = 429;
int rechargeWidth(const QString &unit);
int returnWidth(const QString &unit);
int changeWidth(const QString &unit);

} // namespace CardDialogs

// A card's end date as a local date-time: "yyyy-MM-dd" at its midnight, or
// with a time of day ("yyyy-MM-dd HH:mm[:ss[.zzz]]", also with a "T").
// Invalid for anything else.
QDateTime cardExpiryMoment(const QString &endTime);

// The end after an extension of `days` calendar days, at the same time of
// day whatever the clock changes on the way, as "yyyy-MM-dd HH:mm:ss.zzz";
// nothing when the end date cannot be read.
std::optional<QString> extendedExpiry(const QString &endTime, int days);

// The inputs of the four card dialogs.
struct RechargeForm {
    QString amount;
    QString fee;
    QString paymentLabel;
    QString paymentId;
    QString remark;
};

struct ExtendForm {
    QString days;
    QString fee;
    QString paymentLabel;
    QString paymentId;
    QString remark;
};

struct ReturnForm {
    QString money;
    QString paymentLabel;
    QString paymentId;
    QString remark;
};

struct AccountChangeForm {
    QString newLeft;
    QString remark;
};

// The warning of the first check each form fails, in the order staff see
// them; nothing when it may be sent. The recharge looks at the payment's
// name, the extension and the return at its id.
std::optional<QString> rechargeWarning(const RechargeForm &form, const QString &unit);
std::optional<QString> extendWarning(const ExtendForm &form);
std::optional<QString> returnWarning(const ReturnForm &form);
std::optional<QString> accountChangeWarning(const AccountChangeForm &form);

FormData rechargeBody(const CardModel &card, const RechargeForm &form);
// Nothing when the card's end date cannot be read (no new expiry to send).
std::optional<FormData> extendBody(const CardModel &card, const ExtendForm &form);
FormData returnBody(const CardModel &card, const ReturnForm &form);
FormData accountChangeBody(const CardModel &card, const AccountChangeForm &form);
FormData deleteCardBody(const CardModel &card);
// "确定删除客户张三的10次卡吗?"
QString deleteCardMessage(const CardModel &card);
