/*
 * Creates two departments, moves the administrator into the first, and inserts four employees
 * assigned to them by id. The department ids come from lastInsertId and must exist before the
 * staff rows that reference them. Every employee gets the same join date and creation time.
 */
#include "demo_seed.h"
#include "service_database.h"

namespace booking {

namespace {

// No password matches this stored value, so the demo staff fill the list but
// cannot sign in until someone sets a password for them in "管理员工".
const QString kNoPassword = QStringLiteral("!");

} // namespace

void seedDemoStaff(const DemoOrg &org)
{
    // Inserts one department and returns its new id, so the staff table below can name it.
    const auto department = [&org](const QString &name, const QString &desc) {
        return org.db
            .run(QStringLiteral("INSERT INTO departments (org_id, name, description) VALUES (:org, :name, :desc)"),
                {{"org", org.orgId}, {"name", name}, {"desc", desc}})
            .lastInsertId()
            .toLongLong();
    };
    const qint64 desk = department(QStringLiteral("前台部"), QStringLiteral("接待来宾，办理订场、开卡与充值"));
    const qint64 coaching = department(QStringLiteral("教练部"), QStringLiteral("负责课程教学与场地训练安排"));
    // Places the existing administrator row, found by administratorId, in the first department.
    org.db.run(QStringLiteral("UPDATE employees SET dept_id = :dept WHERE id = :id"),
        {{"dept", desk}, {"id", org.administratorId}});

    struct StaffSeed {
        const char *name;
        const char *mobile;
        const char *email;
        int gender;
        // Stored as given; the four seeds use roles 2 to 5.
        int role;
        // 0 means no department and is written as a null dept_id; the fourth seed uses it.
        qint64 department;
        int birthMonth;
        int birthDay;
        const char *icon;
    };
    const StaffSeed staff[] = {
        {"李店长", "13800138001", "manager@korvel.example", 1, 2, desk, 5, 12, "assets/images/avatar2.png"},
        {"王前台", "13800138002", "desk@korvel.example", 0, 3, desk, 11, 3, "assets/images/avatar3.png"},
        {"赵教练", "13800138003", "coach@korvel.example", 1, 4, coaching, 0, 0, ""},
        {"陈财务", "13800138004", "finance@korvel.example", 0, 5, 0, 2, 29, "assets/images/avatar5.png"},
    };
    // Six calendar months before today, shared by every seed, while created_at takes the current
    // time.
    const QString joined = org.now.date().addMonths(-6).toString(QStringLiteral("yyyy-MM-dd"));
    for (const StaffSeed &person : staff) {
        // Every employee is written with status 1 and the same stored password value.
        org.db.run(
            QStringLiteral("INSERT INTO employees (org_id, name, icon, mobile, email, password_hash, dept_id, gender, "
                           "role, status, birth_month, birth_day, join_date, created_at) VALUES (:org, :name, :icon, "
                           ":mobile, :email, :hash, :dept, :gender, :role, 1, :month, :day, :joined, :at)"),
            {{"org", org.orgId}, {"name", QString::fromUtf8(person.name)}, {"icon", QString::fromUtf8(person.icon)},
                {"mobile", QString::fromUtf8(person.mobile)}, {"email", QString::fromUtf8(person.email)},
                {"hash", kNoPassword}, {"dept", person.department ? QVariant(person.department) : QVariant()},
                {"gender", person.gender}, {"role", person.role}, {"month", person.birthMonth},
                {"day", person.birthDay}, {"joined", joined}, {"at", org.now.toSecsSinceEpoch()}});
    }
}

} // namespace booking
