#pragma once

#include "common/json.h"
#include "model/industry_news_model.h"
#include "model/trend_series.h"
#include "pages/primary/home/home_logic.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>

// The home dashboard's state. The shell registers it when the role shows
// module 1; the dashboard page registers nothing.
class HomeController : public Controller {
    Q_OBJECT
public:
    HomeController();

    // Starts the dashboard's five loads without waiting for any.
    void loadData();

    void getSettingStep();
    void getIndustryNews();
    void getMessageRemindList();
    void getTodayReportInfo();
    void getHomepageRangeReportInfo();

    // Opens `link` in the system's web browser when it is an absolute http
    // or https address with a host; any other text, or a browser that does
    // not open, fails quietly (false) and changes nothing.
    bool linkToBrowser(const QString &link);

    // A shortcut of the dashboard: selects its section when the role shows
    // it and sets that page's tab (and venue segment); loads nothing. With
    // the section not shown nothing happens.
    void jump(HomeLogic::Jump jump);

    // Completed set-up steps, 0 to 3.
    int settingStep() const;
    // Two counts: members whose cards end within 30 days, then within 7.
    const Json &messageRemindList() const { return m_messageRemindList; }
    const QList<IndustryNewsModel> &industryNewsList() const { return m_industryNewsList; }
    const IndustryNewsModel &advertisement() const { return m_advertisement; }
    const QString &todayBookings() const { return m_todayBookings; }
    const QString &todayNewMembers() const { return m_todayNewMembers; }
    const QString &todayWalkIns() const { return m_todayWalkIns; }
    const QString &todayCardIncome() const { return m_todayCardIncome; }
    const QString &todayCardConsume() const { return m_todayCardConsume; }
    const QString &todayRefunds() const { return m_todayRefunds; }
    const QList<IncomePoint> &incomeList() const { return m_trend.income; }
    const QList<BookingPoint> &bookingList() const { return m_trend.bookings; }
    double axisStep() const { return m_trend.axisStep; }
    const TrendSeries &trend() const { return m_trend; }

Q_SIGNALS:
    void changed();

protected:
    void clearAccountState() override;

private:
    Json m_messageRemindList = Json::array();
    QList<IndustryNewsModel> m_industryNewsList;
    IndustryNewsModel m_advertisement = emptyAdvertisement();
    QString m_todayBookings = QStringLiteral("0");
    QString m_todayNewMembers = QStringLiteral("0");
    QString m_todayWalkIns = QStringLiteral("0");
    QString m_todayCardIncome = QStringLiteral("0.00");
    QString m_todayCardConsume = QStringLiteral("0.00");
    QString m_todayRefunds = QStringLiteral("0.00");
    TrendSeries m_trend;

    // The promotional item before any reply: its five texts empty.
    static IndustryNewsModel emptyAdvertisement()
    {
        return IndustryNewsModel(QString(), QString(), QString(), QString(), QString());
    }
};
