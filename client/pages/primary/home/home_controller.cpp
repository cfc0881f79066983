/*
 * Fetches the home dashboard's data and turns its shortcuts into section changes. loadData starts
 * five requests in turn without waiting. Each reply goes through latest with its own tag, and then
 * into a callback that decodes the success payload into m_state and emits the signal for that
 * panel; the panels then re-read the getters. The set-up step count belongs to VenueCatalogue:
 * this controller only relays the catalogue's signal and asks it to reload. A failed or malformed
 * reply leaves the held state and signals untouched.
 */
#include "pages/primary/home/home_controller.h"

#include "api/network_tool.h"
#include "common/link_opener.h"
#include "model/record_list.h"
#include "session/shell_links.h"
#include "session/venue_catalogue.h"

namespace {
// A missing key and a value that is not an array both give nullopt, so callers handle them the
// same way.
std::optional<Json> listAt(const Json &map, std::string_view key)
{
    std::optional<Json> list = map.find(key);
    return list && list->isArray() ? list : std::nullopt;
}
} // namespace

HomeController::HomeController()
{
    keepForAccount(m_state);
    VenueCatalogue &catalogue = VenueCatalogue::instance();
    // Relayed straight from the catalogue, so the banner follows any reload of the step count,
    // whoever starts it.
    connect(&catalogue, &VenueCatalogue::settingStepChanged, this, &HomeController::settingStepChanged);
    // A new project may complete the first set-up step.
    connect(&catalogue, &VenueCatalogue::changed, this, [this](const VenueChange &change) {
        // Only a ProjectAdded change triggers the reload, and only while isSectionShown() holds;
        // every other kind of change is ignored.
        if (change.kind == VenueChange::Kind::ProjectAdded && isSectionShown())
            getSettingStep();
    });
}

int HomeController::settingStep() const
{
    return VenueCatalogue::instance().settingStep();
}

void HomeController::loadData()
{
    getSettingStep();
    getIndustryNews();
    getMessageRemindList();
    getTodayReportInfo();
    getHomepageRangeReportInfo();
}

void HomeController::getSettingStep()
{
    VenueCatalogue::instance().loadSettingStep();
}

void HomeController::getIndustryNews()
{
    NetworkTool::instance().get(QStringLiteral("/home/industry_news"), this,
        latest(QStringLiteral("news"), [this](std::optional<BaseEntity> reply) {
            // A null result means the reply failed or had no object payload; both the news and the
            // promotional item then keep what they held.
            const Json *info = successObject(reply);
            if (!info)
                return;
            // The news replace the list shown; the first promotional item
            // replaces the one shown unless there is none.
            if (const std::optional<Json> news = listAt(*info, "news")) {
                // The list is replaced wholesale and newsChanged fires even if the items are the
                // same; a "news" value that is not an array keeps the old list.
                m_state.news = listFromJson<IndustryNewsModel>(*news);
                Q_EMIT newsChanged();
            }
            // Only the front element is used and later ones are ignored; a missing or empty "ad"
            // array, or a front element that fromJson rejects, keeps the previous item.
            if (const std::optional<Json> ads = listAt(*info, "ad"); ads && !ads->empty()) {
                if (std::optional<IndustryNewsModel> ad = IndustryNewsModel::fromJson(ads->front())) {
                    m_state.advertisement = std::move(*ad);
                    Q_EMIT advertisementChanged();
                }
            }
        }));
}

void HomeController::getMessageRemindList()
{
    NetworkTool::instance().get(QStringLiteral("/home/message_remind"), this,
        latest(QStringLiteral("reminders"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // Always replaces the held counts with what fromJson gives, so an empty list clears
            // them rather than keeping the old counts.
            m_state.reminders = MessageRemindModel::fromJson(*list);
            Q_EMIT remindersChanged();
        }));
}

void HomeController::getTodayReportInfo()
{
    NetworkTool::instance().get(QStringLiteral("/home/today_report"), this,
        latest(QStringLiteral("today"), [this](std::optional<BaseEntity> reply) {
            const Json *report = successObject(reply);
            if (!report)
                return;
            // A report that fromJson rejects keeps the previous figures and emits nothing.
            if (std::optional<TodayReportModel> today = TodayReportModel::fromJson(*report)) {
                m_state.today = *today;
                Q_EMIT todayReportChanged();
            }
        }));
}

void HomeController::getHomepageRangeReportInfo()
{
    // The range query always sends type 0.
    const FormData query {{QStringLiteral("type"), 0}};
    NetworkTool::instance().get(QStringLiteral("/home/range_report"), query, this,
        latest(QStringLiteral("range"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            // apply writes into m_state.trend itself; trendChanged fires only when it returns
            // true.
            if (info && RangeReport::apply(*info, m_state.trend))
                Q_EMIT trendChanged();
        }));
}

bool HomeController::linkToBrowser(const QString &link)
{
    return LinkOpener::openWebAddress(link);
}

void HomeController::jump(HomeLogic::Jump jump)
{
    // The current step count is passed in so that each "去设置" link lands on the first unfinished
    // segment.
    const HomeLogic::JumpTarget target = HomeLogic::jumpTarget(jump, settingStep());
    ShellLinks::current().openSection(target.module, target.tabIndex, target.venueSegmentIndex);
}
