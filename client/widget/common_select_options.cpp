/*
 * Builds drop-down entries from VenueCatalogue's available payment methods and enabled card types.
 * It keeps a select current by rebuilding its entries whenever the catalogue reports a change or
 * account state is cleared. An entry's action writes its name and id through optional setters,
 * then runs the optional onChanged.
 */
#include "widget/common_select_options.h"

#include "session/venue_catalogue.h"

namespace {
// Either setter may be empty. The name is always written before the id.
void setBoth(
    const SelectTextSetter &selectedName, const SelectTextSetter &selectedId, const QString &name, const QString &id)
{
    if (selectedName)
        selectedName(name);
    if (selectedId)
        selectedId(id);
}
} // namespace

void followPaymentTypes(CommonSelectButton *select, const std::function<QList<SelectItem>()> &items)
{
    select->setItems(items());
    // `select` is the context object, so these connections end when the select is destroyed. Each
    // lambda holds its own copy of `items`.
    QObject::connect(&VenueCatalogue::instance(), &VenueCatalogue::availablePaymentMethodsChanged, select,
        [select, items] { select->setItems(items()); });
    // A cleared account state also rebuilds the entries, so the select shows whatever the
    // catalogue holds after the clear.
    QObject::connect(&VenueCatalogue::instance(), &Controller::accountStateCleared, select,
        [select, items] { select->setItems(items()); });
}

void followCardTypes(CommonSelectButton *select, const std::function<QList<SelectItem>()> &items)
{
    select->setItems(items());
    QObject::connect(&VenueCatalogue::instance(), &VenueCatalogue::enabledCardTypesChanged, select,
        [select, items] { select->setItems(items()); });
    QObject::connect(&VenueCatalogue::instance(), &Controller::accountStateCleared, select,
        [select, items] { select->setItems(items()); });
}

QList<SelectItem> getAllPaymentTypes(
    SelectTextSetter selectedName, SelectTextSetter selectedId, std::function<void()> onChanged, bool hasAll)
{
    QList<SelectItem> items;
    if (hasAll) {
        // The all-entry writes an empty id beside its label.
        items.append({kAllPaymentTypes, kAllPaymentTypes, [=] {
                          setBoth(selectedName, selectedId, kAllPaymentTypes, QString());
                          if (onChanged)
                              onChanged();
                      }});
    }
    for (const PaymentPatternModel &method : VenueCatalogue::instance().availablePaymentMethods()) {
        // `method` is copied into the action, so an entry keeps its name and id even after the
        // catalogue's list is replaced.
        items.append({method.typeName, method.typeName, [=] {
                          setBoth(selectedName, selectedId, method.typeName, method.id);
                          if (onChanged)
                              onChanged();
                      }});
    }
    return items;
}

QList<SelectItem> getAllCardTypeItems(SelectTextSetter selectedName, SelectTextSetter selectedId,
    std::function<void(const CardTypeModel &)> onChanged, bool hasAll)
{
    QList<SelectItem> items;
    if (hasAll) {
        items.append({kAllCardTypes, kAllCardTypes, [=] {
                          setBoth(selectedName, selectedId, kAllCardTypes, QString());
                          if (onChanged)
                              onChanged(CardTypeModel(QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString(), QString(), QString(), QString()));
                      }});
    }
    for (const CardTypeModel &type : VenueCatalogue::instance().enabledCardTypes()) {
        // Card types whose name is unset are skipped, so they offer no entry.
        if (!type.cardTypeName)
            continue;
        const QString name = *type.cardTypeName;
        items.append({name, name, [=] {
                          setBoth(selectedName, selectedId, name, type.id);
                          if (onChanged)
                              onChanged(type);
                      }});
    }
    return items;
}
