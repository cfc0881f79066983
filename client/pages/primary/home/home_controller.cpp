#include "pages/primary/home/home_controller.h"

#include "api/network_tool.h"

namespace {
QString money(const JsonView &map, std::string_view key)
{
    return QString::number(JsonUtils::field(map, key).toDouble(), 'f', 2);
}

std::optional<Json> listAt(const Json &map, std::string_view key)
{
    std::optional<Json> list = map.find(key);
    return list && list->isArray() ? list : std::nullopt;
}
} // namespace

void HomeController::clearAccountState()
{
    m_settingStep = 3;
    m_messageRemindList = Json::array();
    m_industryNewsList = Json::array();
    m_advertisement = Json::object();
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
    NetworkTool::instance().get(QStringLiteral("/home/get_setting_step"), this,
        latest(QStringLiteral("settingStep"), [this](std::optional<BaseEntity> reply) {
            const Json *step = successInfo(reply);
            if (!step || step->type() != JsonView::Type::Integer)
                return;
            m_settingStep = int(step->toInt64());
            Q_EMIT changed();
        }));
}

void HomeController::getIndustryNews()
{
    NetworkTool::instance().get(QStringLiteral("/home/industry_news"), this,
        latest(QStringLiteral("news"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successInfo(reply);
            if (!info)
                return;
            if (const std::optional<Json> news = listAt(*info, "news"))
                m_industryNewsList = *news;
            if (const std::optional<Json> ad = listAt(*info, "ad"); ad && !ad->empty())
                m_advertisement = ad->front();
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
            m_todayCardIncome = money(*report, "cardIncome");
            m_todayCardConsume = money(*report, "cardConsume");
            m_todayRefunds = money(*report, "return");
            Q_EMIT changed();
        }));
}

void HomeController::getHomepageRangeReportInfo()
{
    const FormData query {{QStringLiteral("type"), 0}};
    NetworkTool::instance().get(QStringLiteral("/home/range_report"), query, this,
        latest(QStringLiteral("range"), [this](std::optional<BaseEntity> reply) {
            if (RangeReport::apply(reply, m_trend))
                Q_EMIT changed();
        }));
}
