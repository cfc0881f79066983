/*
 * Stateless mappings behind the dashboard: jumpTarget turns a shortcut and the completed-step
 * count into a module, tab and segment; setupBanner turns the count into the banner's flags;
 * reminderLines words the two reminder counts. No widgets or shared state are involved, so each
 * result depends only on its arguments.
 */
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
    // Example: with 1 step done, SetupStep3 gives min(1, 2) = 1, the second segment, which is the
    // first one unfinished. With 3 steps done the same link gives min(3, 2) = 2. The clamp keeps
    // out-of-range counts such as -1 or 5 within segments 0 to 2.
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
    // Reached only for a value outside the enumerators; it yields module 0 with no tab or segment.
    return {};
}

SetupBanner setupBanner(int s)
{
    SetupBanner banner;
    // Example s = 1: stepDone {true, false, false}, circleDone {true, false, false}, dotsDone
    // {true, false}. The third step never shows as done, because at 3 the banner is hidden.
    banner.shown = s != 3;
    banner.stepDone[0] = s != 0;
    banner.stepDone[1] = s >= 2;
    banner.stepDone[2] = false;
    banner.circleDone[0] = s != 0;
    banner.circleDone[1] = s > 1;
    banner.circleDone[2] = false;
    banner.dotsDone[0] = s >= 1;
    // True only at exactly 2; at 3 nothing is shown.
    banner.dotsDone[1] = s == 2;
    return banner;
}

ReminderLines reminderLines(const MessageRemindModel &counts)
{
    // A count of zero or below takes the "none" wording. For example, counts 4 and 0 give
    // "有4名会员即将在30天内到期" and "7天内无即将到期的会员".
    return ReminderLines {
        counts.within30Days > 0 ? QStringLiteral("有%1名会员即将在30天内到期").arg(counts.within30Days)
                                : QStringLiteral("30天内无即将到期的会员"),
        counts.within7Days > 0 ? QStringLiteral("有%1名会员即将在7天内到期").arg(counts.within7Days)
                               : QStringLiteral("7天内无即将到期的会员"),
    };
}

} // namespace HomeLogic
