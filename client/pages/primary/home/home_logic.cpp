#include "pages/primary/home/home_logic.h"

#include <algorithm>

namespace HomeLogic {

namespace {
constexpr int kBookingModule = 2;
constexpr int kMemberModule = 3;
constexpr int kFinanceModule = 5;
constexpr int kSettingModule = 6;

// The settings page's venue segments: "场地设置", "计费规则", "定价设置".
int firstOpenSegment(int settingStep, int stepOfLink)
{
    return std::clamp(std::min(settingStep, stepOfLink - 1), 0, 2);
}
} // namespace

JumpTarget jumpTarget(Jump jump, int settingStep)
{
    switch (jump) {
    case Jump::VenueBooking:
        return {kBookingModule, std::nullopt, std::nullopt};
    case Jump::MemberCard:
        return {kMemberModule, 0, std::nullopt};
    case Jump::VenueManagement:
    case Jump::SetupStep1:
        return {kSettingModule, 0, 0};
    case Jump::SetupStep2:
        return {kSettingModule, 0, firstOpenSegment(settingStep, 2)};
    case Jump::SetupStep3:
        return {kSettingModule, 0, firstOpenSegment(settingStep, 3)};
    case Jump::SeeMore:
        return {kFinanceModule, 0, std::nullopt};
    case Jump::Reminder:
        return {kMemberModule, 1, std::nullopt};
    }
    return {};
}

SetupBanner setupBanner(int s)
{
    SetupBanner banner;
    banner.shown = s != 3;
    banner.stepDone[0] = s != 0;
    banner.stepDone[1] = s >= 2;
    banner.stepDone[2] = false;
    banner.circleDone[0] = s != 0;
    banner.circleDone[1] = s > 1;
    banner.circleDone[2] = false;
    banner.dotsDone[0] = s >= 1;
    banner.dotsDone[1] = s == 2;
    return banner;
}

std::optional<ReminderLines> reminderLines(const Json &counts)
{
    if (!counts.isArray() || counts.empty())
        return std::nullopt;
    // A count is written as sent: 3 as "3", a text "3" too.
    const auto count = [](const JsonView &value) { return JsonUtils::toText(value); };
    const auto above0 = [](const JsonView &value) {
        return value.isNumber() ? value.toDouble() > 0 : JsonUtils::toText(value).toDouble() > 0;
    };
    JsonView last;
    for (const JsonView element : counts)
        last = element;
    const JsonView first = *counts.begin();
    const QString c30 = count(first);
    const QString c7 = count(last);
    return ReminderLines {
        above0(first) ? QStringLiteral("有%1名会员即将在30天内到期").arg(c30)
                      : QStringLiteral("30天内无即将到期的会员"),
        above0(last) ? QStringLiteral("有%1名会员即将在7天内到期").arg(c7) : QStringLiteral("7天内无即将到期的会员"),
    };
}

} // namespace HomeLogic
