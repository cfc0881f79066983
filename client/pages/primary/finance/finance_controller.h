#pragma once

#include "common/json.h"
#include "common/page_bar_controller.h"
#include "model/bill_model.h"
#include "model/trend_series.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>

// The finance page's state: the operating figures, the trend, the venue
// ranking, the income composition and the bill list.
class FinanceController : public Controller {
    Q_OBJECT
public:
    FinanceController() = default;

    // Starts the page's five loads without waiting for any.
    void loadData();

    void getBusinessData();
    void getIncomeElement();
    void getBusinessTendencyData();
    void getVenueBookingRankList();
    void getBillList();

    int tabIndex() const { return m_tabIndex; }
    // Shows the tab without loading (the dashboard's jump).
    void setTabIndex(int index);

    // What the page's controls do. A tab tapped, also the one shown: shows it
    // and reloads the whole page.
    void chooseTab(int index);
    // The operating data's segment (0 today, 1 this week, 2 this month): the
    // custom range is dropped.
    void chooseBusinessPeriod(int type);
    // A range picked or reset in the operating data's selector: a custom
    // period with those dates, either possibly empty.
    void chooseBusinessRange(const QString &start, const QString &end);
    // The trend's segment (0 the last seven days, 1 this month).
    void chooseTrendPeriod(int type);
    // A range picked or reset in the trend's selector (FinanceLogic::trendPeriodForRange).
    void chooseTrendRange(const QString &start, const QString &end);
    // The income ratio's labels: 0 values, 1 percentages; reloads the elements.
    void chooseRatioMode(int mode);
    // The bills' segment (0 today, 1 this week, 2 this month, 3 this year),
    // also the one chosen: the page bar back on its first page without a
    // load of its own, the custom range dropped, one load of page 0.
    void chooseBillPeriod(int type);
    // A range picked or reset in the bills' selector: a custom period with
    // those dates (either possibly empty), at the page the bar shows.
    void chooseBillRange(const QString &start, const QString &end);
    // The page bar's report: the page it now shows...
    void setBillPagerIndex(int index);
    // ...and the load of that page.
    void chooseBillPage(int page);

    int businessType() const { return m_businessType; }
    const QString &businessStartDate() const { return m_businessStartDate; }
    const QString &businessEndDate() const { return m_businessEndDate; }
    const QString &cardIncomeAmount() const { return m_cardIncomeAmount; }
    const QString &bookingIncomeAmount() const { return m_bookingIncomeAmount; }
    const QString &cardConsumeAmount() const { return m_cardConsumeAmount; }
    const QString &refundAmount() const { return m_refundAmount; }

    int trendType() const { return m_trendType; }
    const QString &trendStartDate() const { return m_trendStartDate; }
    const QString &trendEndDate() const { return m_trendEndDate; }
    const QList<IncomePoint> &incomeList() const { return m_trend.income; }
    const QList<BookingPoint> &bookingList() const { return m_trend.bookings; }
    double axisStep() const { return m_trend.axisStep; }
    const TrendSeries &trend() const { return m_trend; }

    int ratioMode() const { return m_ratioMode; }
    const Json &incomeElementList() const { return m_incomeElementList; }
    const Json &topVenueList() const { return m_topVenueList; }
    const Json &lastVenueList() const { return m_lastVenueList; }

    int billType() const { return m_billType; }
    const QString &billStartDate() const { return m_billStartDate; }
    const QString &billEndDate() const { return m_billEndDate; }
    const QList<BillListModel> &billList() const { return m_billList; }
    const QString &billIncome() const { return m_billIncome; }
    const QString &billExpend() const { return m_billExpend; }
    qint64 billTotal() const { return m_billTotal; }
    int billPage() const { return m_billPage; }
    int billPageSize() const { return m_billPageSize; }
    int billPagerIndex() const { return m_billPagerIndex; }
    PageBarController &billPager() { return m_billPager; }

Q_SIGNALS:
    void changed();

protected:
    void clearAccountState() override;

private:
    int m_tabIndex = 0;

    int m_businessType = 0;
    QString m_businessStartDate;
    QString m_businessEndDate;
    QString m_cardIncomeAmount = QStringLiteral("0.0");
    QString m_bookingIncomeAmount = QStringLiteral("0.0");
    QString m_cardConsumeAmount = QStringLiteral("0.0");
    QString m_refundAmount = QStringLiteral("0.0");

    int m_trendType = 0;
    QString m_trendStartDate;
    QString m_trendEndDate;
    TrendSeries m_trend;

    int m_ratioMode = 0;
    Json m_incomeElementList = Json::array();
    Json m_topVenueList = Json::array();
    Json m_lastVenueList = Json::array();

    int m_billType = 1;
    QString m_billStartDate;
    QString m_billEndDate;
    QList<BillListModel> m_billList;
    QString m_billIncome = QStringLiteral("0.00");
    QString m_billExpend = QStringLiteral("0.00");
    qint64 m_billTotal = 0;
    int m_billPage = 0;
    int m_billPageSize = 20;
    int m_billPagerIndex = 0;
    PageBarController m_billPager;
};
