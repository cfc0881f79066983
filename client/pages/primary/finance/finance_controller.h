#pragma once

#include "api/form_data.h"
#include "common/money.h"
#include "common/page_bar_controller.h"
#include "model/bill_model.h"
#include "model/income_element_model.h"
#include "model/report_figures.h"
#include "model/trend_series.h"
#include "model/venue_rank_model.h"
#include "pages/primary/finance/finance_logic.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>

#include <optional>

// The finance page's state: the operating figures, the trend, the venue
// ranking, the income composition and the bill list, each with its signal,
// and the periods and modes chosen for them, each with its own.
class FinanceController : public Controller {
    Q_OBJECT
public:
    static constexpr int kBillPageSize = 20;

    FinanceController() { keepForAccount(m_state); }

    // Starts the page's five loads without waiting for any.
    void loadData();

    void getBusinessData();
    void getIncomeElement();
    void getBusinessTendencyData();
    void getVenueBookingRankList();
    void getBillList();

    int tabIndex() const { return m_state.tabIndex; }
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

    int businessType() const { return m_state.business.type; }
    const QString &businessStartDate() const { return m_state.business.startDate; }
    const QString &businessEndDate() const { return m_state.business.endDate; }
    // The operating figures; nothing before the first reply (shown "0.0",
    // FinanceLogic::figureText).
    std::optional<Money> cardIncomeAmount() const { return figure(&BusinessDataModel::cardIncome); }
    std::optional<Money> bookingIncomeAmount() const { return figure(&BusinessDataModel::bookingIncome); }
    std::optional<Money> cardConsumeAmount() const { return figure(&BusinessDataModel::cardConsume); }
    std::optional<Money> refundAmount() const { return figure(&BusinessDataModel::refunds); }

    int trendType() const { return m_state.trendPeriod.type; }
    const QString &trendStartDate() const { return m_state.trendPeriod.startDate; }
    const QString &trendEndDate() const { return m_state.trendPeriod.endDate; }
    const QList<IncomePoint> &incomeList() const { return m_state.trend.income; }
    const QList<BookingPoint> &bookingList() const { return m_state.trend.bookings; }
    double axisStep() const { return m_state.trend.axisStep; }
    const TrendSeries &trend() const { return m_state.trend; }

    int ratioMode() const { return m_state.ratioMode; }
    const QList<IncomeElementModel> &incomeElementList() const { return m_state.incomeElements; }
    const QList<VenueRankModel> &topVenueList() const { return m_state.topVenues; }
    const QList<VenueRankModel> &lastVenueList() const { return m_state.lastVenues; }

    int billType() const { return m_state.billPeriod.type; }
    const QString &billStartDate() const { return m_state.billPeriod.startDate; }
    const QString &billEndDate() const { return m_state.billPeriod.endDate; }
    const QList<BillListModel> &billList() const { return m_state.bills; }
    // Whether the bills shown are another period's or page's than the bills
    // before them, not a reload.
    bool billListIsNew() const { return m_state.billListIsNew; }
    Money billIncome() const { return m_state.billIncome; }
    Money billExpend() const { return m_state.billExpend; }
    qint64 billTotal() const { return m_state.billTotal; }
    int billPage() const { return m_state.billPage; }
    int billPageSize() const { return kBillPageSize; }
    int billPagerIndex() const { return m_state.billPagerIndex; }
    PageBarController &billPager() { return m_billPager; }

Q_SIGNALS:
    void tabIndexChanged();
    // The operating data's period (type and range) and its figures.
    void businessPeriodChanged();
    void businessDataChanged();
    // The trend's period and its two series.
    void trendPeriodChanged();
    void trendChanged();
    // The income ratio's mode and its elements.
    void ratioModeChanged();
    void incomeElementsChanged();
    void venueRankChanged();
    // The bills' period, the page their bar shows, and the page of bills
    // with its totals and count.
    void billPeriodChanged();
    void billPagerIndexChanged();
    void billListChanged();

private:
    std::optional<Money> figure(Money BusinessDataModel::*field) const
    {
        return m_state.businessData ? std::optional<Money>((*m_state.businessData).*field) : std::nullopt;
    }

    // Everything the page holds of the account signed in; the bills' page
    // bar, an input of its own, goes back by itself.
    struct State {
        int tabIndex = 0;

        FinanceLogic::Period business;
        std::optional<BusinessDataModel> businessData;

        FinanceLogic::Period trendPeriod;
        TrendSeries trend;

        int ratioMode = 0;
        QList<IncomeElementModel> incomeElements;
        QList<VenueRankModel> topVenues;
        QList<VenueRankModel> lastVenues;

        // The bills open on this week.
        FinanceLogic::Period billPeriod {1, QString(), QString()};
        QList<BillListModel> bills;
        // The request the bills shown answer.
        FormData billQuery;
        bool billListIsNew = false;
        Money billIncome;
        Money billExpend;
        qint64 billTotal = 0;
        int billPage = 0;
        int billPagerIndex = 0;
    };
    State m_state;
    PageBarController m_billPager {this};
};
