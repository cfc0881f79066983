/*
 * Turns one JSON map into a charge rule. Its id, name and sort are taken as text, and its periods
 * are read as one all-or-nothing list.
 */
#include "model/price_rule_model.h"

#include "model/record_list.h"
#include "model/record_reader.h"

std::optional<PriceRuleModel> PriceRuleModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    const RecordReader r(object);
    PriceRuleModel m;
    m.id = r.text("id");
    m.ruleName = r.text("ruleName");
    m.sort = r.text("sort");
    // A rule without periods is shown without them; half a rule is not shown.
    const std::optional<JsonView> items = r.find("items");
    // Absent or null items leave the list empty; if completeListFromJson yields nothing, the whole
    // rule is refused.
    if (items && !items->isNull()) {
        std::optional<QList<PriceItemModel>> periods = completeListFromJson<PriceItemModel>(*items);
        if (!periods) {
            return std::nullopt;
        }
        m.items = std::move(*periods);
    }
    return m;
}
