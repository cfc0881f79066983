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
    return kIndustryNameList.mid(1) << kIndustryNameList.first();
}

QString industryCode(const QString &name)
{
    const qsizetype code = kIndustryNameList.indexOf(name);
    return code < 0 ? QString() : QString::number(code);
}

std::optional<QString> industryName(const JsonView &orgType)
{
    if (!orgType.isInteger())
        return std::nullopt;
    const std::int64_t code = orgType.toInt64();
    if (orgType.type() == JsonView::Type::Unsigned || code < 0 || code >= kIndustryNameList.size())
        return std::nullopt;
    return kIndustryNameList.at(qsizetype(code));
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
    return status == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
}

QString deletePrompt(const QString &name)
{
    return QStringLiteral("确定删除") + name + QStringLiteral("吗?");
}

FormData createProjectBody(const ProjectForm &form)
{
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
