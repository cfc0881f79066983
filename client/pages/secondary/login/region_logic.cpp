/*
 * Parses the nested province, city and district JSON into ordered lists, answers name lookups over
 * them, and keeps the one process-wide RegionPicker pointer. Parsing is all-or-nothing: a value of
 * the wrong kind at any level gives no data set at all.
 */
#include "pages/secondary/login/region_logic.h"

#include "common/json.h"

std::optional<RegionData> RegionData::fromJson(QByteArrayView json)
{
    const std::optional<Json> root = JsonUtils::parse(json);
    // Text that fails to parse, or has anything but an object at the top, gives nothing rather
    // than an empty data set.
    if (!root || !root->isObject()) {
        return std::nullopt;
    }
    RegionData data;
    // The picker lists the provinces and cities in the data set's own order,
    // which is the order of the keys of its maps.
    for (const auto &[provinceName, cities] : root->fields()) {
        if (!cities.isObject()) {
            return std::nullopt;
        }
        Province province {JsonUtils::toQString(provinceName), {}};
        for (const auto &[cityName, districts] : cities.fields()) {
            if (!districts.isArray()) {
                return std::nullopt;
            }
            City city {JsonUtils::toQString(cityName), {}};
            for (const JsonView district : districts) {
                if (!district.isString()) {
                    return std::nullopt;
                }
                city.districts.append(JsonUtils::toQString(district.toStringView()));
            }
            province.cities.append(std::move(city));
        }
        data.m_provinces.append(std::move(province));
    }
    return data;
}

QStringList RegionData::provinceNames() const
{
    QStringList names;
    for (const Province &p : m_provinces) {
        names.append(p.name);
    }
    return names;
}

// Collects the cities of every province with that name. An unknown province gives an empty list.
QStringList RegionData::cityNames(const QString &province) const
{
    QStringList names;
    for (const Province &p : m_provinces) {
        if (p.name == province) {
            for (const City &c : p.cities) {
                names.append(c.name);
            }
        }
    }
    return names;
}

// Returns the districts of the first city that matches. An unknown pair, or a city with no
// districts, gives an empty list.
QStringList RegionData::districtNames(const QString &province, const QString &city) const
{
    for (const Province &p : m_provinces) {
        if (p.name != province) {
            continue;
        }
        for (const City &c : p.cities) {
            if (c.name == city) {
                return c.districts;
            }
        }
    }
    return {};
}

namespace {
// install only stores the pointer, so the picker has to live as long as it stays installed;
// install(nullptr) makes current() return nullptr again.
RegionPicker *installedPicker = nullptr;
}

RegionPicker *RegionPicker::current()
{
    return installedPicker;
}

void RegionPicker::install(RegionPicker *picker)
{
    installedPicker = picker;
}
