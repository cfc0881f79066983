/*
 * Pure helpers of the settings page. They are built on kIndustryNameList, whose positions are the
 * industry codes, and cover the select lists, the conversions between codes and names, reading the
 * organisation profile, display texts and the create-project body. No function here keeps state.
 */
#include "pages/primary/setting/setting_logic.h"

#include "common/constants.h"
#include "common/time_utils.h"

namespace SettingLogic {

QStringList defaultProjectTypes()
{
    return kIndustryNameList.mid(1);
}

QStringList industryChoices()
{
    // Position 0 moves to the end, so a row number of this select is not its code. The chosen name
    // goes back through industryCode to get the code.
    return kIndustryNameList.mid(1) << kIndustryNameList.first();
}

QString industryCode(const QString &name)
{
    const qsizetype code = kIndustryNameList.indexOf(name);
    // A name that is not in the table gives "", never "-1".
    return code < 0 ? QString() : QString::number(code);
}

std::optional<QString> industryName(std::int64_t code)
{
    // A negative or too-large code returns nothing before at() is reached.
    if (code < 0 || code >= kIndustryNameList.size())
        return std::nullopt;
    return kIndustryNameList.at(qsizetype(code));
}

namespace {

// A text of the profile map: "" for a missing key or JSON null.
QString profileText(const JsonView &profile, std::string_view key)
{
    return JsonUtils::optionalField(profile, key).value_or(QString());
}

} // namespace

std::optional<OrgProfile> OrgProfile::fromJson(const JsonView &info)
{
    if (!info.isObject())
        return std::nullopt;
    OrgProfile profile;
    profile.orgName = profileText(info, "orgName");
    if (const std::optional<JsonView> type = info.find("orgType"); type && !type->isNull()) {
        // The text keeps the code as it came, number or string, so it can be sent back unchanged.
        profile.orgTypeCode = JsonUtils::toText(*type);
        // An unsigned value lies beyond every signed code: it names nothing.
        if (type->isInteger() && type->type() != JsonView::Type::Unsigned)
            profile.industryName = SettingLogic::industryName(type->toInt64()).value_or(QString());
    }
    profile.tel = profileText(info, "tel");
    profile.email = profileText(info, "email");
    profile.province = profileText(info, "province");
    profile.city = profileText(info, "city");
    // The district is read from the key "distinct".
    profile.district = profileText(info, "distinct");
    profile.address = profileText(info, "address");
    return profile;
}

QString regionText(const QString &province, const QString &city, const QString &district)
{
    return province + u'/' + city + u'/' + district;
}

QString projectRowText(const QString &projectName, const QString &groundCount)
{
    return projectName + QStringLiteral("  (") + groundCount + u')';
}

QString switchedPaymentStatus(const QString &status)
{
    // Only exactly "1" counts as on. "0", "" or any other text asks for "1".
    return status == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
}

QString deletePrompt(const QString &name)
{
    return QStringLiteral("确定删除") + name + QStringLiteral("吗?");
}

FormData createProjectBody(const ProjectForm &form)
{
    // An unpicked board time still holds its placeholder text and goes to getTimeSecs as it is.
    return {
        {QStringLiteral("projectName"), form.projectType},
        {QStringLiteral("duration"), form.boardScale},
        {QStringLiteral("startSecs"), getTimeSecs(form.boardStartTime)},
        {QStringLiteral("endSecs"), getTimeSecs(form.boardEndTime)},
        {QStringLiteral("minNum"), form.projectMinNum},
        {QStringLiteral("sort"), form.sort},
    };
}

} // namespace SettingLogic
