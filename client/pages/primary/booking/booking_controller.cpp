#include "pages/primary/booking/booking_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/constants.h"
#include "model/record_list.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

int intField(const JsonView &map, std::string_view key, int fallback)
{
    const std::optional<JsonView> value = map.find(key);
    if (!value || !value->isNumber())
        return fallback;
    // Kept within int, so that an absurd value cannot overflow the cast.
    return int(std::clamp(
        value->toDouble(), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

Json listField(const Json &map, std::string_view key)
{
    const std::optional<Json> value = map.find(key);
    return value && value->isArray() ? *value : Json::array();
}

double numberField(const JsonView &map, std::string_view key)
{
    const std::optional<JsonView> value = map.find(key);
    return value && value->isNumber() ? value->toDouble() : 0;
}
} // namespace

BookingController::BookingController() : m_selectedDate(Clock::now().date().toString(kDateFormat)) { }

void BookingController::clearAccountState()
{
    m_currentProjectId.clear();
    m_projectList = Json::array();
    m_priceTemplates = Json::array();
    m_slotDuration = 0;
    m_minBookingCount = 0;
    m_timeSlots.clear();
    m_selectedDate = Clock::now().date().toString(kDateFormat);
    m_weekDays.clear();
    m_groundList.clear();
    m_occupyList = Json::array();
    m_orderList = Json::array();
    m_paymentPatternList = Json::array();
    m_customerList.clear();
    memberSearchInput.clear();
    selectedCustomer = CustomerModel();
    Q_EMIT changed();
}

void BookingController::setSelectedDate(const QString &date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    Q_EMIT changed();
}

void BookingController::loadData()
{
    loadProjectList();
    getCalendar();
    getPaymentPatternListData();
    getCustomerListData();
    getGroundOrderInfo();
}

QList<TimeSlot> BookingController::buildTimeSlots(double startSecs, double endSecs, int duration)
{
    const double first = startSecs / 3600;
    const double last = endSecs / 3600;
    const bool startsOnHalf = first != std::floor(first);
    QList<TimeSlot> columns;
    for (int half = 0; half <= 48; ++half) {
        const double value = half / 2.0;
        if (value < first || value > last)
            continue;
        // Hour slots keep the points of the start's kind: half hours after a
        // half-hour start, whole hours otherwise.
        if (duration == 60 && (half % 2 == 1) != startsOnHalf)
            continue;
        const QString time = QStringLiteral("%1:%2")
                                 .arg(half / 2, 2, 10, QLatin1Char('0'))
                                 .arg(half % 2 ? 30 : 0, 2, 10, QLatin1Char('0'));
        columns.append(TimeSlot {time, value});
    }
    return columns;
}

void BookingController::loadProjectList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_project"), this,
        latest(QStringLiteral("projects"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_projectList = *list;
            if (!m_projectList.empty()) {
                std::optional<Json> current;
                if (m_currentProjectId.isEmpty()) {
                    current = m_projectList.front();
                    m_currentProjectId = JsonUtils::field(*current, "id");
                } else {
                    for (const Json &project : m_projectList) {
                        if (JsonUtils::field(project, "id") == m_currentProjectId)
                            current = project;
                    }
                }
                if (current) {
                    m_slotDuration = intField(*current, "duration", m_slotDuration);
                    m_minBookingCount = intField(*current, "minNum", m_minBookingCount);
                    m_priceTemplates = listField(*current, "template");
                }
            }
            if (m_timeSlots.isEmpty()) {
                if (m_projectList.empty()) {
                    Q_EMIT changed();
                    return;
                }
                const Json first = m_projectList.front();
                m_timeSlots = buildTimeSlots(
                    numberField(first, "startTime"), numberField(first, "endTime"), intField(first, "duration", 0));
            }
            Q_EMIT changed();
            loadGroundList();
        }));
}

void BookingController::getCalendar()
{
    const QDate selected = QDate::fromString(m_selectedDate, kDateFormat);
    m_weekDays.clear();
    if (selected.isValid()) {
        for (int i = 1; i <= 7; ++i) {
            const QDate day = selected.addDays(i - selected.dayOfWeek());
            m_weekDays.append(
                WeekModel(weekStringList.at(i - 1), day.toString(QStringLiteral("dd")), day.toString(kDateFormat)));
        }
    }
    Q_EMIT changed();
    loadGroundList();
}

void BookingController::loadGroundList()
{
    const FormData query {
        {QStringLiteral("projectid"), m_currentProjectId},
        {QStringLiteral("search"), ""},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), query, this,
        latest(QStringLiteral("grounds"), [this](std::optional<BaseEntity> reply) {
            if (!reply)
                return;
            if (const Json *list = successList(reply)) {
                QSet<QString> priced;
                for (const JsonView entry : m_priceTemplates) {
                    for (const QString &id : JsonUtils::field(entry, "grounds").split(QLatin1Char(',')))
                        priced.insert(id);
                }
                QList<GroundRow> grounds;
                for (const Json &ground : *list) {
                    if (!ground.isObject() || !priced.contains(JsonUtils::field(ground, "id")))
                        continue;
                    grounds.append(GroundRow {ground, false});
                }
                m_groundList = grounds;
                Q_EMIT changed();
            }
            getGroundOrderInfo();
        }));
}

void BookingController::getGroundOrderInfo()
{
    const FormData query {
        {QStringLiteral("date"), m_selectedDate},
        {QStringLiteral("projectId"), m_currentProjectId},
    };
    NetworkTool::instance().get(QStringLiteral("/booking/get_booking_info"), query, this,
        latest(QStringLiteral("bookingInfo"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (!info)
                return;
            m_occupyList = listField(*info, "occupys");
            m_orderList = listField(*info, "orders");
            const qsizetype slotCount = m_timeSlots.size();
            for (GroundRow &ground : m_groundList) {
                const QString id = JsonUtils::field(ground.map, "id");
                qsizetype locks = 0;
                for (const JsonView lock : m_occupyList) {
                    if (JsonUtils::field(lock, "groundId") == id)
                        ++locks;
                }
                ground.allLocked = locks == slotCount;
            }
            Q_EMIT changed();
        }));
}

void BookingController::getPaymentPatternListData()
{
    const FormData query {{QStringLiteral("availableOnly"), "1"}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_payment_pattern"), query, this,
        latest(QStringLiteral("payments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_paymentPatternList = *list;
            Q_EMIT changed();
        }));
}

void BookingController::getCustomerListData()
{
    const FormData query {
        {QStringLiteral("statusId"), "1"},
        {QStringLiteral("gender"), ""},
        {QStringLiteral("searchType"), "5"},
        {QStringLiteral("searchWords"), memberSearchInput.text()},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 99999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_list"), query, this,
        latest(QStringLiteral("customers"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<CustomerModel> customers = listFromJson<CustomerModel>(*list);
            if (!selectedCustomer.id.isEmpty()) {
                for (CustomerModel &customer : customers)
                    customer.selected = customer.id == selectedCustomer.id;
            }
            m_customerList = customers;
            Q_EMIT changed();
        }));
}
