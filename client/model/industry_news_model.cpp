/*
 * Turns one JSON map into a news item whose five fields are each optional, and drops the item when
 * the reader reports a failure.
 */
#include "model/industry_news_model.h"

#include "model/record_reader.h"

std::optional<IndustryNewsModel> IndustryNewsModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    IndustryNewsModel m;
    m.title = r.optionalText("title");
    m.imgs = r.optionalText("imgs");
    m.desc = r.optionalText("desc");
    m.link = r.optionalText("link");
    m.date = r.optionalText("date");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
