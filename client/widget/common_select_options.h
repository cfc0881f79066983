#pragma once

#include "model/card_type_model.h"
#include "widget/common_select_button.h"

#include <QList>
#include <QString>

#include <functional>

// Drop-down entries built from the venue catalogue's available payment
// methods and enabled card types, anew on every call (a view calls them again
// when the catalogue reports a change). Choosing an entry writes the name
// through `selectedName`, then the id through `selectedId`, then runs
// `onChanged`. Before the lists have come only the all-entry is offered.
using SelectTextSetter = std::function<void(const QString &)>;

// The label of the all-entry of getAllPaymentTypes.
inline const QString kAllPaymentTypes = QStringLiteral("全部");
inline const QString kAllCardTypes = QStringLiteral("全部卡种");

QList<SelectItem> getAllPaymentTypes(
    SelectTextSetter selectedName, SelectTextSetter selectedId, std::function<void()> onChanged, bool hasAll = true);

// Gives `select` the entries `items` builds, now and again whenever the
// available payment methods (enabled card types) change while `select` lives:
// a form opened before the lists arrived offers them once they are in.
// `select` must have been made a drop-down (with a list of entries, empty or
// not): a select made without one stays the button it was made as.
void followPaymentTypes(CommonSelectButton *select, const std::function<QList<SelectItem>()> &items);
void followCardTypes(CommonSelectButton *select, const std::function<QList<SelectItem>()> &items);

// Card types without a name are left out. The all-entry "全部卡种" runs
// `onChanged` with the empty card type.
QList<SelectItem> getAllCardTypeItems(SelectTextSetter selectedName, SelectTextSetter selectedId,
    std::function<void(const CardTypeModel &)> onChanged, bool hasAll = true);
