#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// A member of staff.
struct EmployeeModel {
    QString employeeId;
    QString employeeIcon;
    QString employeeName;
    QString mobile;
    QString email;
    // As the employee list returns it; the edit form sends it back unchanged
    // when its field was not edited.
    QString password;
    QString deptId;
    QString gender;
    QString role;
    QString deptName;
    QString statusId;
    QString birthMonth;
    QString birthDay;
    QString joinDate;

    // The empty employee (every text "") is the "none chosen" value.
    EmployeeModel() = default;
    EmployeeModel(QString employeeId, QString employeeIcon, QString employeeName, QString mobile, QString email,
        QString password, QString deptId, QString gender, QString role, QString deptName, QString statusId,
        QString birthMonth, QString birthDay, QString joinDate);

    bool operator==(const EmployeeModel &) const = default;

    static std::optional<EmployeeModel> fromJson(const JsonView &object);
};
