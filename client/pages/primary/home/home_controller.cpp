#include "pages/primary/home/home_controller.h"

#include "api/network_tool.h"
#include "common/link_opener.h"
#include "model/record_list.h"
#include "pages/primary/finance/finance_logic.h"
#include "session/shell_links.h"
#include "session/venue_catalogue.h"

namespace {
std::optional<Json> listAt(const Json &map, std::string_view key)
{
    std::optional<Json> list = map.find(key);
    return list && list->isArray() ? list : std::nullopt;
}
} // namespace

HomeController::HomeController()
{
    VenueCatalogue &catalogue = VenueCatalogue::instance();
    connect(&catalogue, &VenueCatalogue::settingStepChanged, this, &HomeController::changed);
    // A new project may complete the first set-up step.
    connect(&catalogue, &VenueCatalogue::changed, this, [this](const VenueChange &change) {
        if (change.kind == VenueChange::Kind::ProjectAdded && isSectionShown())
            getSettingStep();
    });
}

int HomeController::settingStep() const
{
    return VenueCatalogue::instance().settingStep();
}

void HomeController::clearAccountState()
{
    m_messageRemindList = Json::array();
    m_industryNewsList.clear();
    m_advertisement = emptyAdvertisement();
    m_todayBookings = QStringLiteral("0");
    m_todayNewMembers = QStringLiteral("0");
    m_todayWalkIns = QStringLiteral("0");
    m_todayCardIncome = QStringLiteral("0.00");
    m_todayCardConsume = QStringLiteral("0.00");
    m_todayRefunds = QStringLiteral("0.00");
    m_trend = TrendSeries();
    Q_EMIT changed();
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
            const Json *info = successObject(reply);
            if (!info)
                return;
            // The news replace the list shown; the first promotional item
            // replaces the one shown unless there is none.
            if (const std::optional<Json> news = listAt(*info, "news"))
                m_industryNewsList = listFromJson<IndustryNewsModel>(*news);
            if (const std::optional<Json> ads = listAt(*info, "ad"); ads && !ads->empty()) {
                if (std::optional<IndustryNewsModel> ad = IndustryNewsModel::fromJson(ads->front()))
                    m_advertisement = std::move(*ad);
            }
            Q_EMIT changed();
        }));
}

void HomeController::getMessageRemindList()
{
    NetworkTool::instance().get(QStringLiteral("/home/message_remind"), this,
        latest(QStringLiteral("reminders"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_messageRemindList = *list;
            Q_EMIT changed();
        }));
}

void HomeController::getTodayReportInfo()
{
    NetworkTool::instance().get(QStringLiteral("/home/today_report"), this,
        latest(QStringLiteral("today"), [this](std::optional<BaseEntity> reply) {
            const Json *report = successObject(reply);
            if (!report)
                return;
            m_todayBookings = JsonUtils::field(*report, "bookingNum");
            m_todayNewMembers = JsonUtils::field(*report, "addMemberNum");
            m_todayWalkIns = JsonUtils::field(*report, "addCustomerNum");
            m_todayCardIncome = FinanceLogic::amountText(*report, "cardIncome");
            m_todayCardConsume = FinanceLogic::amountText(*report, "cardConsume");
            m_todayRefunds = FinanceLogic::amountText(*report, "return");
            Q_EMIT changed();
        }));
}

void HomeController::getHomepageRangeReportInfo()
{
    const FormData query {{QStringLiteral("type"), 0}};
    NetworkTool::instance().get(QStringLiteral("/home/range_report"), query, this,
        latest(QStringLiteral("range"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (info && RangeReport::apply(*info, m_trend))
                Q_EMIT changed();
        }));
}

bool HomeController::linkToBrowser(const QString &link)
{
    return LinkOpener::openWebAddress(link);
}

void HomeController::jump(HomeLogic::Jump jump)
{
    const HomeLogic::JumpTarget target = HomeLogic::jumpTarget(jump, settingStep());
    ShellLinks::current().openSection(target.module, target.tabIndex, target.venueSegmentIndex);
}
