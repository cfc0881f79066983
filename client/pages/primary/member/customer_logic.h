#pragma once

#include "api/form_data.h"
#include "common/avatars.h"
#include "common/money.h"
#include "model/card_type_model.h"
#include "model/customer_model.h"
#include "pages/primary/member/card_type_logic.h"
#include "session/paged_list.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The customers tab's two filters: "全部", "持卡", "潜客" with the statusId
// they send, and "全部", "男", "女" with the gender.
const QList<FilterChoice> &customerStatusChoices();
const QList<FilterChoice> &customerGenderChoices();

// The customers tab's filter: the choices of the 客户类型 and 性别 selects (empty
// until one is made).
struct CustomerListFilter {
    FilterChoice status;
    FilterChoice gender;
};
using CustomerList = PagedList<CustomerModel, CustomerListFilter>;
// "/member/get_customer_list" for the page and filters of `list`.
FormData customerListQuery(const CustomerList &list);

// How a customer's fields read on screen.
namespace CustomerTexts {

// What a figure shows before its customer's details have come.
inline const QString kNoFigure = QStringLiteral("--");
// An amount with two decimals, or kNoFigure while there is none.
QString figure(const std::optional<Money> &amount);

// The table says "女" for "0" and "男" for anything else; the details say
// "男" for "1" and "女" for anything else.
QString tableGender(const QString &gender);
QString detailGender(const QString &gender);
// "03-14"; the details show "--" for a customer without a birthday (month "00").
QString tableBirthday(const QString &month, const QString &day);
QString detailBirthday(const QString &month, const QString &day);
QString detailRemark(const QString &remark);
// A prospect ("0") may be deleted; everyone else holds a card.
bool isProspect(const QString &statusId);
// The tag of the 客户类型 column: "散客" for a prospect, else "持卡".
QString statusTag(const QString &statusId);

} // namespace CustomerTexts

// A birthday as the forms hold it: two-digit month, "-", two-digit day, or "".
QString monthDayText(int month, int day);
// What the requests send of it: the number before the first "-" and the one
// after the last, leading zeros dropped ("05-09" gives 5 and 9, "00-00" 0 and
// 0); "" for both when there is none, and "" for a part that is no number.
struct BirthdayParams {
    QString month;
    QString day;
};
BirthdayParams birthdayParams(const QString &birthday);

// "生成卡号": the organisation's id, then the last digit of the year and the
// month, day, hour, minute and second in two digits each.
QString generatedCardNumber(const QString &orgId, const QDateTime &now);

// The card block that drawers 1 and 4 share: the card type picked (its
// values travel with the card), its name and id, the card number, the fee
// and the payment method.
struct IssueCardBlock {
    CardTypeModel cardType;
    QString cardTypeLabel;
    QString cardTypeId;
    QString cardNumber;
    QString fee;
    QString paymentLabel;
    QString paymentId;
};

// The add-member form of drawer 1.
struct AddMemberForm {
    QString name;
    QString mobile;
    int gender = 1;
    QString birthday;
    QString remark;
    int avatarIndex = Avatars::kNone;
    QString avatar;
    // 是否开卡: 1 是, 0 否.
    int openCardFlag = 1;
};

// The warning of the first check the add form fails, in the order staff see
// them; the card block counts only when a card is to be issued.
std::optional<QString> addMemberWarning(const AddMemberForm &form, const IssueCardBlock &card);
// "/member/create_member": the card's keys travel also without a card, with
// whatever the block holds.
FormData createMemberBody(const AddMemberForm &form, const IssueCardBlock &card);
// "/member/open_card": the fee goes as the payment and as the value.
FormData openCardBody(const IssueCardBlock &card, const QString &customerId, const QString &remark);

// The customer edit of the side panel and of the edit-member drawer.
struct CustomerEditForm {
    // The customer as shown: its id and the avatar it has.
    QString customerId;
    QString listedIcon;
    // The avatar picked since it was opened, or the placeholder for none.
    QString avatar;
    QString name;
    QString mobile;
    int gender = 1;
    QString birthday;
    QString remark;
};

std::optional<QString> editCustomerWarning(const CustomerEditForm &form);
FormData editCustomerBody(const CustomerEditForm &form);
