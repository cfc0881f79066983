#include "pages/secondary/login/region_logic.h"

#include "common/json.h"

std::optional<RegionData> RegionData::fromJson(QByteArrayView json)
{
    const std::optional<Json> root = JsonUtils::parse(json);
    if (!root || !root->is_object()) {
        return std::nullopt;
    }
    RegionData data;
    for (const auto &[provinceName, cities] : root->items()) {
        if (!cities.is_object()) {
            return std::nullopt;
        }
        Province province {JsonUtils::toQString(provinceName), {}};
        for (const auto &[cityName, districts] : cities.items()) {
            if (!districts.is_array()) {
                return std::nullopt;
            }
            City city {JsonUtils::toQString(cityName), {}};
            for (const Json &district : districts) {
                if (!district.is_string()) {
                    return std::nullopt;
                }
                city.districts.append(JsonUtils::toText(district));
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
