/*
 * Holds the employee constructor and the reader that fills an employee from one JSON map, field by
 * field. The reader never checks ok(), so any map yields an employee, and the password is copied
 * as the list returned it.
 */
#include "model/employee_model.h"

#include "model/record_reader.h"

// Each of the fourteen texts is moved into its field, in declaration order.
EmployeeModel::EmployeeModel(QString employeeId, QString employeeIcon, QString employeeName, QString mobile,
    QString email, QString password, QString deptId, QString gender, QString role, QString deptName, QString statusId,
    QString birthMonth, QString birthDay, QString joinDate)
    : employeeId(std::move(employeeId)), employeeIcon(std::move(employeeIcon)), employeeName(std::move(employeeName)),
      mobile(std::move(mobile)), email(std::move(email)), password(std::move(password)), deptId(std::move(deptId)),
      gender(std::move(gender)), role(std::move(role)), deptName(std::move(deptName)), statusId(std::move(statusId)),
      birthMonth(std::move(birthMonth)), birthDay(std::move(birthDay)), joinDate(std::move(joinDate))
{
}

std::optional<EmployeeModel> EmployeeModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    const RecordReader r(object);
    EmployeeModel m;
    m.employeeId = r.text("employeeId");
    m.employeeIcon = r.text("employeeIcon");
    m.employeeName = r.text("employeeName");
    m.mobile = r.text("mobile");
    m.email = r.text("email");
    m.password = r.text("password");
    m.deptId = r.text("deptId");
    m.gender = r.text("gender");
    m.role = r.text("role");
    m.deptName = r.text("deptName");
    // The status and the birth month and day go through their own reader rules, unlike the plain
    // texts around them.
    m.statusId = r.status("statusId");
    m.birthMonth = r.twoDigits("birthMonth");
    m.birthDay = r.twoDigits("birthDay");
    m.joinDate = r.text("joinDate");
    return m;
}
