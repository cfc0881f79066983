#pragma once

#include "model/report_figures.h"

#include <QString>

#include <optional>

// The dashboard's rules that need no widget: where its shortcuts lead, what
// the set-up banner shows for a number of completed steps, and the reminder
// lines.
namespace HomeLogic {

// The dashboard's controls that open another section.
enum class Jump {
    VenueBooking, // card "场地预定"
    MemberCard, // card "会员办卡"
    VenueManagement, // card "场地管理"
    SetupStep1, // "去设置" of "添加场地"
    SetupStep2, // "去设置" of "计费规则"
    SetupStep3, // "去设置" of "定价模板"
    SeeMore, // "查看更多" of the seven-day panel
    Reminder, // either line of the message reminders
};

// The section a jump selects (its module number) and the fields it sets
// there: the page's tab and, on the settings page, the segment of its venue
// tab. Nothing is loaded.
struct JumpTarget {
    int module = 0;
    std::optional<int> tabIndex;
    std::optional<int> venueSegmentIndex;

    bool operator==(const JumpTarget &) const = default;
};
// `settingStep` is the number of set-up steps completed (0 to 3): each
// "去设置" opens the segment of the first step not yet completed.
JumpTarget jumpTarget(Jump jump, int settingStep);

// The banner over the dashboard for `settingStep` completed steps.
struct SetupBanner {
    bool shown = false; // false at 3: height 0
    bool stepDone[3] {}; // "已设置" rather than "去设置"
    bool circleDone[3] {}; // the numbered circle in the completed blue
    bool dotsDone[2] {}; // the six dots after step 1 and after step 2

    bool operator==(const SetupBanner &) const = default;
};
SetupBanner setupBanner(int settingStep);

// The two reminder lines from "/home/message_remind"'s counts (within 30
// days, then within 7): each names its count, or says there is none.
struct ReminderLines {
    QString within30;
    QString within7;
};
ReminderLines reminderLines(const MessageRemindModel &counts);

} // namespace HomeLogic
