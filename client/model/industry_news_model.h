#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One industry news item of the home dashboard; every field may be absent.
struct IndustryNewsModel {
    std::optional<QString> title;
    std::optional<QString> imgs; // link of the item's image
    std::optional<QString> desc;
    std::optional<QString> link; // opened in the web browser
    std::optional<QString> date;

    IndustryNewsModel() = default;
    IndustryNewsModel(std::optional<QString> title, std::optional<QString> imgs, std::optional<QString> desc,
        std::optional<QString> link, std::optional<QString> date)
        : title(std::move(title)), imgs(std::move(imgs)), desc(std::move(desc)), link(std::move(link)),
          date(std::move(date))
    {
    }

    // Nothing when a present field is not a text.
    static std::optional<IndustryNewsModel> fromJson(const JsonView &object);
};
