/*
 * Reads project records and their price templates from JSON with lenient helpers, so a missing or
 * mistyped number becomes 0 or nothing instead of refusing the record. Entries that are not maps,
 * in "template" and in each template's "items", are skipped. periodOf later maps a slot, given in
 * seconds of the day, to the period that covers it.
 */
#include "model/project_model.h"

#include "model/record_reader.h"

#include <algorithm>
#include <limits>

namespace {

// A missing key or a non-number, such as the text "8", gives 0.
double numberOf(const JsonView &object, std::string_view key)
{
    const std::optional<JsonView> value = object.find(key);
    return value && value->isNumber() ? value->toDouble() : 0;
}

// A fraction is cut toward zero, so 7.9 gives 7.
int intOf(const JsonView &object, std::string_view key)
{
    // Kept within int, so that an absurd value cannot overflow the cast.
    return int(std::clamp(
        numberOf(object, key), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// A number, or a text that holds one.
std::optional<double> decimalOf(const JsonView &object, std::string_view key)
{
    // A missing key, or a value that is neither a number nor a text (such as null), gives nothing.
    const std::optional<JsonView> value = object.find(key);
    if (!value)
        return std::nullopt;
    if (value->isNumber())
        return value->toDouble();
    if (value->isString())
        return RecordRules::parseNumber(JsonUtils::toQString(value->toStringView()));
    return std::nullopt;
}

} // namespace

// The first period whose [start, end) holds the slot wins; otherwise the slot may sit exactly on
// the end of the latest-ending period. With periods 8–12 and 12–22, 43200 gives 1, 79200 gives 1
// and 90000 gives -1; no periods gives -1.
qsizetype TemplateEntry::periodOf(qint64 slotSeconds) const
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PriceItem &item = items.at(i);
        if (item.startHour * 3600 <= slotSeconds && slotSeconds < item.endHour * 3600)
            return i;
        if (last < 0 || item.endHour > items.at(last).endHour)
            last = i;
    }
    return last >= 0 && items.at(last).endHour * 3600 == slotSeconds ? last : -1;
}

TemplateEntry TemplateEntry::fromJson(const JsonView &object)
{
    TemplateEntry entry;
    // Absent grounds leave the list empty; otherwise each comma-separated part becomes one entry.
    if (const std::optional<QString> grounds = JsonUtils::optionalField(object, "grounds"))
        entry.grounds = grounds->split(QLatin1Char(','));
    if (const std::optional<JsonView> items = object.find("items")) {
        for (const JsonView item : *items) {
            if (item.isObject())
                entry.items.append(PriceItem {
                    numberOf(item, "startTime"), numberOf(item, "endTime"), decimalOf(item, "standardPrice")});
        }
    }
    return entry;
}

std::optional<ProjectRecord> ProjectRecord::fromJson(const JsonView &object)
{
    const std::optional<JsonView> id = object.find("id");
    // The id is the one field that must be present with a usable type; every other field falls
    // back.
    if (!object.isObject() || !id || !(id->isNumber() || id->isString()))
        return std::nullopt;
    ProjectRecord project;
    project.id = JsonUtils::toText(*id);
    project.projectName = JsonUtils::field(object, "projectName");
    project.groundCount = JsonUtils::field(object, "groundCount");
    project.duration = intOf(object, "duration");
    project.startTime = numberOf(object, "startTime");
    project.endTime = numberOf(object, "endTime");
    project.minNum = intOf(object, "minNum");
    if (const std::optional<JsonView> templates = object.find("template")) {
        for (const JsonView entry : *templates) {
            if (entry.isObject())
                project.templates.append(TemplateEntry::fromJson(entry));
        }
    }
    return project;
}
