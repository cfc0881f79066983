#include "pages/primary/booking/project_logic.h"

#include "model/record_reader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

double numberOf(const JsonView &object, std::string_view key)
{
    const std::optional<JsonView> value = object.find(key);
    return value && value->isNumber() ? value->toDouble() : 0;
}

int intOf(const JsonView &object, std::string_view key)
{
    // Kept within int, so that an absurd value cannot overflow the cast.
    return int(std::clamp(
        numberOf(object, key), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// A number, or a text that holds one.
std::optional<double> decimalOf(const JsonView &object, std::string_view key)
{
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

std::optional<ProjectRecord> ProjectRecord::fromJson(const Json &object)
{
    const std::optional<JsonView> id = object.find("id");
    if (!object.isObject() || !id || !(id->isNumber() || id->isString()))
        return std::nullopt;
    ProjectRecord project;
    project.map = object;
    project.id = JsonUtils::toText(*id);
    project.projectName = JsonUtils::field(object, "projectName");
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

namespace PriceRules {

QString priceText(double price)
{
    // No "-0.00" for a price that rounds to nothing.
    const QString amount = RecordRules::fixed(price, 2);
    return kYuanSign + (amount == QLatin1String("-0.00") ? QStringLiteral("0.00") : amount);
}

QString slotPrice(const QList<TemplateEntry> &templates, const QString &groundId, qint64 slotSeconds, int slotDuration)
{
    std::optional<double> price;
    for (const TemplateEntry &entry : templates) {
        if (!entry.pricesGround(groundId))
            continue;
        const qsizetype period = entry.periodOf(slotSeconds);
        if (period >= 0 && entry.items.at(period).standardPrice)
            price = *entry.items.at(period).standardPrice * (slotDuration == 30 ? 0.5 : 1.0);
    }
    return price ? priceText(*price) : kYuanSign;
}

QSet<QString> pricedGroundIds(const QList<TemplateEntry> &templates)
{
    QSet<QString> ids;
    for (const TemplateEntry &entry : templates) {
        for (const QString &id : entry.grounds)
            ids.insert(id);
    }
    return ids;
}

std::optional<qint64> priceCents(const QString &priceText)
{
    const std::optional<double> amount = RecordRules::parseNumber(QString(priceText).remove(kYuanSign));
    if (!amount || std::abs(*amount) > 1e15)
        return std::nullopt;
    return qRound64(*amount * 100);
}

QString priceTotal(const QStringList &priceTexts)
{
    qint64 cents = 0;
    for (const QString &text : priceTexts)
        cents += priceCents(text).value_or(0);
    const qint64 whole = std::llabs(cents);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

} // namespace PriceRules
