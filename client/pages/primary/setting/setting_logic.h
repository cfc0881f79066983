#pragma once

#include "api/form_data.h"
#include "common/json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The settings page's pure rules: choices it offers, texts it shows and the
// bodies of its requests, kept apart from the controller so that each can be
// checked on its own.
namespace SettingLogic {

// What the board-time buttons show until a time is picked.
inline const QString kBoardStartPlaceholder = QStringLiteral("开始时间");
inline const QString kBoardEndPlaceholder = QStringLiteral("结束时间");

// The project types the new-project form offers before any custom one: the
// industries but "其他", in code order.
QStringList defaultProjectTypes();

// The industry select of the organisation profile: codes 1 to 19 in order,
// then "其他" (code 0) last.
QStringList industryChoices();
// The code of an industry name as the service takes it ("0" to "19"), or ""
// for a name that is none.
QString industryCode(const QString &name);
// The industry name of a code, or nothing outside 0 to 19: such a code names
// no industry and must never be used as a position in the table.
std::optional<QString> industryName(std::int64_t code);

// The organisation profile of "/setting/get_org_info"; a text the service
// left out or sent as null is "".
struct OrgProfile {
    QString orgName;
    // "orgType" as it came, to be sent back unchanged until the user picks an
    // industry ("" for none).
    QString orgTypeCode;
    // Its industry: "" unless "orgType" is a whole number (not a text) that
    // names one.
    QString industryName;
    QString tel;
    QString email;
    QString province;
    QString city;
    QString district;
    QString address;

    // Nothing for anything but a map.
    static std::optional<OrgProfile> fromJson(const JsonView &info);
};

// "province/city/district", as the "所在地" face shows a place.
QString regionText(const QString &province, const QString &city, const QString &district);

// A row of the project column: the name, "  (", the ground count and ")".
QString projectRowText(const QString &projectName, const QString &groundCount);

// The status a payment method's switch asks for: off when it is on ("1"),
// on for anything else.
QString switchedPaymentStatus(const QString &status);

// The message of a deletion's confirmation: "确定删除<name>吗?".
QString deletePrompt(const QString &name);

// The new-project form as the user filled it.
struct ProjectForm {
    QString projectType;
    QString boardScale;
    QString boardStartTime = kBoardStartPlaceholder;
    QString boardEndTime = kBoardEndPlaceholder;
    QString projectMinNum;
    QString sort;
};

// "/setting/create_project": the board times as seconds since midnight from
// the hours before and the minutes after the ":" of each picked time.
FormData createProjectBody(const ProjectForm &form);

} // namespace SettingLogic
