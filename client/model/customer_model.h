#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// A customer (member or walk-in) of the organisation.
struct CustomerModel {
    QString id;
    QString realname;
    QString icon;
    QString mobile;
    QString gender;
    QString month;
    QString day;
    QString statusId;
    QString remark;
    // Set by the booking member picker; false when read from the service.
    bool selected = false;

    // The empty customer (every text "") stands for "no customer chosen".
    CustomerModel() = default;
    CustomerModel(QString id, QString realname, QString icon, QString mobile, QString gender, QString month,
        QString day, QString statusId, QString remark, bool selected);

    bool operator==(const CustomerModel &) const = default;

    static std::optional<CustomerModel> fromJson(const JsonView &object);
};
