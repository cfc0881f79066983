#pragma once

#include "api/form_data.h"
#include "model/card_type_model.h"
#include "session/paged_list.h"

#include <QList>
#include <QString>

#include <optional>

// The three card kinds, wherever a kind code is shown: "1" stored-value card
// (money, "元"), "2" count card ("次"), anything else an hour card ("小时").
namespace CardKinds {

inline const QString kStoredValue = QStringLiteral("1");
inline const QString kCount = QStringLiteral("2");
inline const QString kHour = QStringLiteral("3");

QString name(const QString &type);
QString unit(const QString &type);
// The suffix of the form's 初始数量: "次" for a count card, else "小时" (the
// row is hidden for a stored-value card).
QString quantitySuffix(int kind);

} // namespace CardKinds

// One entry of a filter select: the text it shows and the value it sends.
struct FilterChoice {
    QString label;
    QString value;
};

// "全部卡种", "储值卡", "次卡", "小时卡" and the kind codes they send.
const QList<FilterChoice> &cardKindChoices();
// "全部状态", "启用", "停用" and the statuses they send.
const QList<FilterChoice> &cardTypeStatusChoices();

// The card types tab's filter: the choices of the 卡种 and 状态 selects (empty
// until one is made).
struct CardTypeListFilter {
    FilterChoice kind;
    FilterChoice status;
};
using CardTypeList = PagedList<CardTypeModel, CardTypeListFilter>;
// "/member/get_card_type_list" for the page and filters of `list`, the name
// searched for in its search box.
FormData cardTypeListQuery(const CardTypeList &list);

// The value of the entry showing `label`; nothing for a label no entry shows.
std::optional<QString> choiceValue(const QList<FilterChoice> &choices, const QString &label);

// What the price becomes when one factor of quantity × unit price changes
// (`changed` is its new text, `other` the other factor's): nothing when the
// price stays as it is (the other factor is empty or no number), "" when the
// changed factor was emptied, else the product with two decimals.
std::optional<QString> listenedPrice(const QString &changed, const QString &other);

// The card-type form as the add and the edit drawer share it.
struct CardTypeForm {
    int kind = 1;
    QString name;
    QString quantity;
    QString unitPrice;
    QString price;
    QString validityDays;
    QString sort;
    QString description;
};

// The warning of the first check the form fails, in the order staff see
// them; nothing when it may be sent. The quantity and the unit price count
// only for count and hour cards.
std::optional<QString> cardTypeFormWarning(const CardTypeForm &form);

// The create request's body. A stored-value card's quantity and unit price
// are its price: what the hidden fields still hold is not sent.
FormData createCardTypeBody(const QString &orgId, const CardTypeForm &form);
// The edit request's body: the create's keys with the card type's id first
// and its status, sent back unchanged, before the description.
FormData editCardTypeBody(
    const QString &cardTypeId, const QString &orgId, const CardTypeForm &form, const QString &status);

// The status a switch asks for: "0" for an enabled card type, else "1".
QString toggledCardTypeStatus(const QString &status);
