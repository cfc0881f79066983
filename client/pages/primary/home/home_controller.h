#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/range_report.h"

#include <QString>

// The home dashboard's state. The shell registers it when the role shows
// module 1; the dashboard page registers nothing.
class HomeController : public Controller {
    Q_OBJECT
public:
    HomeController() = default;

    // Starts the dashboard's five loads without waiting for any.
    void loadData();

    void getSettingStep();
    void getIndustryNews();
    void getMessageRemindList();
    void getTodayReportInfo();
    void getHomepageRangeReportInfo();

    // Completed set-up steps, 0 to 3.
    int settingStep() const { return m_settingStep; }
    const Json &messageRemindList() const { return m_messageRemindList; }
    const Json &industryNewsList() const { return m_industryNewsList; }
    const Json &advertisement() const { return m_advertisement; }
    const QString &todayBookings() const { return m_todayBookings; }
    const QString &todayNewMembers() const { return m_todayNewMembers; }
    const QString &todayWalkIns() const { return m_todayWalkIns; }
    const QString &todayCardIncome() const { return m_todayCardIncome; }
    const QString &todayCardConsume() const { return m_todayCardConsume; }
    const QString &todayRefunds() const { return m_todayRefunds; }
    const Json &incomeList() const { return m_trend.incomeList; }
    const Json &bookingList() const { return m_trend.bookingList; }
    double axisStep() const { return m_trend.axisStep; }
    const TrendSeries &trend() const { return m_trend; }

Q_SIGNALS:
    void changed();

protected:
    void clearAccountState() override;

private:
    int m_settingStep = 3;
    Json m_messageRemindList = Json::array();
    Json m_industryNewsList = Json::array();
    Json m_advertisement = Json::object();
    QString m_todayBookings = QStringLiteral("0");
    QString m_todayNewMembers = QStringLiteral("0");
    QString m_todayWalkIns = QStringLiteral("0");
    QString m_todayCardIncome = QStringLiteral("0.00");
    QString m_todayCardConsume = QStringLiteral("0.00");
    QString m_todayRefunds = QStringLiteral("0.00");
    TrendSeries m_trend;
};
