/*
 * Checks staff-form input that needs no database: avatar paths, mobile numbers, dates, birthdays
 * and the role-permission string. parseRoleString splits the string into four groups and hands
 * each to parseGroup, which reads entries through entry and decimal and looks codes up with
 * moduleOf. parseGroup works as a small state machine: a module code opens a module, the function
 * codes after it must belong to it, and the next module or the end of the group closes it by
 * checking its status against how many functions are allowed. Any malformed piece empties the
 * whole result.
 */
#include "staff_rules.h"

#include <QDate>
#include <QSet>
#include <QStringList>

namespace booking {

namespace {

// A decimal number without sign, blanks or leading zeros.
std::optional<int> decimal(const QString &text)
{
    // The six-digit cap keeps the value under 1,000,000, so the loop cannot overflow int; "0"
    // alone passes but "07" does not.
    if (text.isEmpty() || text.size() > 6 || (text.size() > 1 && text.front() == QLatin1Char('0')))
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

std::optional<std::pair<int, int>> entry(const QString &text)
{
    // Exactly one dash: "3-1" gives {3, 1}, while "3", "3-1-0" or "-3-1" fail.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto code = decimal(parts.at(0));
    const auto status = decimal(parts.at(1));
    if (!code || !status)
        return std::nullopt;
    return std::pair {*code, *status};
}

// Points into the static list of permissionModules, so the pointer stays valid for the program's
// life; null means the code is read as a function instead.
const StaffRules::ModuleFunctions *moduleOf(int module)
{
    for (const StaffRules::ModuleFunctions &known : StaffRules::permissionModules()) {
        if (known.module == module)
            return &known;
    }
    return nullptr;
}

std::optional<QList<StaffRules::PermissionEntry>> parseGroup(const QString &group)
{
    QList<StaffRules::PermissionEntry> entries;
    QSet<int> modulesSeen;
    const StaffRules::ModuleFunctions *current = nullptr;
    QSet<int> functionsSeen;
    // State of the open module: its own status, and the sum of its functions' 0/1 statuses, which
    // counts those allowed.
    int moduleStatus = 0;
    int allowed = 0;
    // A module's entry is judged once all of its functions have been read.
    const auto closeModule = [&]() {
        if (!current)
            return true;
        if (functionsSeen.size() != current->functions.size())
            return false;
        const int functions = int(current->functions.size());
        if (functions == 0)
            return moduleStatus == 0 || moduleStatus == 1;
        // Example: module 6 with 601-1, 602-1, 603-0, 604-0 allows 2 of 4, so it must say 3; all
        // four at 1 need 1, and none allowed needs 0.
        const int expected = allowed == functions ? 1 : (allowed == 0 ? 0 : 3);
        return moduleStatus == expected;
    };
    for (const QString &text : group.split(QLatin1Char(','))) {
        const auto parsed = entry(text);
        if (!parsed)
            return std::nullopt;
        const auto [code, status] = *parsed;
        // Module codes are looked up first, so a listed module number is never taken as a
        // function; each module may appear once.
        if (const StaffRules::ModuleFunctions *module = moduleOf(code)) {
            if (!closeModule() || modulesSeen.contains(code) || (status != 0 && status != 1 && status != 3))
                return std::nullopt;
            modulesSeen.insert(code);
            current = module;
            functionsSeen.clear();
            moduleStatus = status;
            allowed = 0;
            // Module rows carry func 0; the function rows under them carry the module's number.
            entries.append({code, 0, status});
            continue;
        }
        // A function before any module, one its module does not list, a repeat, or a status of 3
        // rejects the group.
        if (!current || !current->functions.contains(code) || functionsSeen.contains(code)
            || (status != 0 && status != 1))
            return std::nullopt;
        functionsSeen.insert(code);
        allowed += status;
        entries.append({current->module, code, status});
    }
    // The last module closes only here; all modules must appear, but their order is not checked.
    if (!closeModule() || modulesSeen.size() != StaffRules::permissionModules().size())
        return std::nullopt;
    return entries;
}

} // namespace

namespace StaffRules {

bool isAvatar(const QString &icon)
{
    if (icon.isEmpty())
        return true;
    // Accepts only assets/images/avatar1.png to avatar5.png.
    for (int i = 1; i <= 5; ++i) {
        if (icon == QStringLiteral("assets/images/avatar%1.png").arg(i))
            return true;
    }
    return false;
}

bool isMobile(const QString &text)
{
    // Example: "13800000000" passes, while "12000000000" fails on its second digit.
    if (text.size() != 11 || text.at(0) != QLatin1Char('1') || text.at(1) < QLatin1Char('3')
        || text.at(1) > QLatin1Char('9'))
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isDate(const QString &text)
{
    // The length check requires the full ten-character form alongside the format parse.
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

std::optional<std::pair<int, int>> birthday(const QString &month, const QString &day)
{
    // Only both empty mean no birthday; one empty and one filled fails in number below.
    if (month.isEmpty() && day.isEmpty())
        return std::pair {0, 0};
    // The forms send two digits each ("03"); a plain number is taken too.
    const auto number = [](const QString &text) -> std::optional<int> {
        if (text.isEmpty() || text.size() > 2)
            return std::nullopt;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        return text.toInt();
    };
    // Example: "02" and "29" give {2, 29} because 2000 has 29 February, while "04" and "31" fail.
    const auto m = number(month);
    const auto d = number(day);
    // A leap year holds every month-and-day that any year has.
    if (!m || !d || !QDate(2000, *m, *d).isValid())
        return std::nullopt;
    return std::pair {*m, *d};
}

const QList<ModuleFunctions> &permissionModules()
{
    // Modules 1 and 2 have no functions, so only their own status is checked, as 0 or 1.
    static const QList<ModuleFunctions> list = {
        {1, {}},
        {2, {}},
        {3, {301, 302, 303}},
        {4, {401, 402}},
        {5, {501, 502}},
        {6, {601, 602, 603, 604}},
    };
    return list;
}

std::optional<QList<QList<PermissionEntry>>> parseRoleString(const QString &text)
{
    // Far more than four full groups take.
    if (text.size() > 1024)
        return std::nullopt;
    const QStringList groups = text.split(QLatin1Char('&'));
    if (groups.size() != 4)
        return std::nullopt;
    QList<QList<PermissionEntry>> parsed;
    for (const QString &group : groups) {
        // One bad group rejects the whole string; an empty group fails because it parses as a
        // single empty entry.
        auto entries = parseGroup(group);
        if (!entries)
            return std::nullopt;
        parsed.append(*entries);
    }
    return parsed;
}

} // namespace StaffRules

} // namespace booking
