#pragma once

#include "common/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A period of a pricing template, in whole hours of the day, and its
// standard price per hour; no price when the service's value is not a number.
struct PriceItem {
    double startHour = 0;
    double endHour = 0;
    std::optional<double> standardPrice;

    bool operator==(const PriceItem &) const = default;
};

// One entry of a project's "template": the grounds it prices and its periods.
struct TemplateEntry {
    // The ground ids of "grounds", split at ",".
    QStringList grounds;
    QList<PriceItem> items;

    bool pricesGround(const QString &groundId) const { return grounds.contains(groundId); }
    // The index in `items` of the period a slot starting at `slotSeconds`
    // belongs to, or -1. A period runs from its start up to, not including,
    // its end, so a slot on the hour two periods share is the later one's;
    // the slot that starts where the day's last period ends (the "24:00"
    // column of a project open until midnight) has no later period and
    // belongs to that last one.
    qsizetype periodOf(qint64 slotSeconds) const;

    bool operator==(const TemplateEntry &) const = default;

    static TemplateEntry fromJson(const JsonView &object);
};

// One project of "/setting/get_project".
struct ProjectRecord {
    QString id;
    QString projectName;
    // The count of its grounds, as the service wrote it ("null" when it did not).
    QString groundCount;
    // Slot length in minutes; hour slots for 60, half-hour columns otherwise.
    int duration = 0;
    // Opening and closing, seconds since midnight.
    double startTime = 0;
    double endTime = 0;
    int minNum = 0;
    QList<TemplateEntry> templates;

    bool operator==(const ProjectRecord &) const = default;

    // Nothing when `object` is not a map with an "id": a project without one
    // cannot be chosen. Missing numbers read as 0.
    static std::optional<ProjectRecord> fromJson(const JsonView &object);
};
