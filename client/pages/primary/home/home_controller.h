#pragma once

#include "model/industry_news_model.h"
#include "model/report_figures.h"
#include "model/trend_series.h"
#include "pages/primary/home/home_logic.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>

#include <optional>

// The home dashboard's state. The shell registers it when the role shows
// module 1; the dashboard page registers nothing. Each panel has its signal.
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
    // The member reminders' two counts; nothing before a reply that has them
    // and after one whose list is empty.
    const std::optional<MessageRemindModel> &messageRemindList() const { return m_state.reminders; }
    const QList<IndustryNewsModel> &industryNewsList() const { return m_state.news; }
    const IndustryNewsModel &advertisement() const { return m_state.advertisement; }
    // Today's figures, nought before the first reply.
    const TodayReportModel &todayReport() const { return m_state.today; }
    qint64 todayBookings() const { return m_state.today.bookings; }
    qint64 todayNewMembers() const { return m_state.today.newMembers; }
    qint64 todayWalkIns() const { return m_state.today.walkIns; }
    Money todayCardIncome() const { return m_state.today.cardIncome; }
    Money todayCardConsume() const { return m_state.today.cardConsume; }
    Money todayRefunds() const { return m_state.today.refunds; }
    const QList<IncomePoint> &incomeList() const { return m_state.trend.income; }
    const QList<BookingPoint> &bookingList() const { return m_state.trend.bookings; }
    double axisStep() const { return m_state.trend.axisStep; }
    const TrendSeries &trend() const { return m_state.trend; }

Q_SIGNALS:
    void settingStepChanged();
    void newsChanged();
    void advertisementChanged();
    void remindersChanged();
    void todayReportChanged();
    void trendChanged();

private:
    // Everything the dashboard holds of the account signed in; the set-up
    // steps are the venue catalogue's.
    struct State {
        std::optional<MessageRemindModel> reminders;
        QList<IndustryNewsModel> news;
        // The promotional item before any reply: its five texts empty.
        IndustryNewsModel advertisement {QString(), QString(), QString(), QString(), QString()};
        TodayReportModel today;
        TrendSeries trend;
    };
    State m_state;
};
