#pragma once

#include "model/venue_rank_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class DoughnutChart;
class FinanceController;
class MySegment;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class RangeDateSelector;
class TrendChartFrame;

// "营业数据": the period segment, the custom range and the four figures.
// Object name "operatingDataPanel".
class OperatingDataPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 191;

    explicit OperatingDataPanel(FinanceController *controller, QWidget *parent = nullptr);
    void refresh();

    MySegment *segment() const { return m_segment; }
    RangeDateSelector *rangeSelector() const { return m_range; }

private:
    void refreshPeriod();
    void refreshFigures();

    FinanceController *m_controller;
    MySegment *m_segment = nullptr;
    RangeDateSelector *m_range = nullptr;
    QList<QLabel *> m_values;
};

// "趋势统计": "近7日"/"本月", the custom range (no day after today) and the
// chart in its frame. Object name "trendPanel".
class TrendPanel : public QWidget {
    Q_OBJECT
public:
    explicit TrendPanel(FinanceController *controller, QWidget *parent = nullptr);
    void refresh();

    MySegment *segment() const { return m_segment; }
    RangeDateSelector *rangeSelector() const { return m_range; }
    TrendChartFrame *chartFrame() const { return m_chart; }

private:
    void refreshPeriod();
    void refreshChart();
    // A new selector once the day has changed, so that its calendar ends today.
    void offerToday();
    RangeDateSelector *makeRangeSelector();

    FinanceController *m_controller;
    MySegment *m_segment = nullptr;
    RangeDateSelector *m_range = nullptr;
    // The day the selector's calendar ends on; a new day brings a new selector.
    QDate m_lastDay;
    QHBoxLayout *m_header = nullptr;
    TrendChartFrame *m_chart = nullptr;
};

// "场地统计": the most booked grounds ("热门") beside the least booked
// ("冷门"). Object name "venueRankPanel"; the columns "topVenueColumn" and
// "lastVenueColumn", each a heading over its list ("topVenueList",
// "lastVenueList") and the "暂无数据" shown in place of an empty one.
class VenueRankPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 313;

    explicit VenueRankPanel(FinanceController *controller, QWidget *parent = nullptr);
    void refresh();

private:
    // One column's list of rows and what shows in its place when it is empty.
    struct Ranking {
        QWidget *list = nullptr;
        QVBoxLayout *rows = nullptr;
        QWidget *none = nullptr;
    };

    FinanceController *m_controller;
    Ranking m_top;
    Ranking m_last;
    // The rankings the rows show; none before the first refresh.
    std::optional<QList<VenueRankModel>> m_topShown;
    std::optional<QList<VenueRankModel>> m_lastShown;
};

// "收入占比": "数值"/"百分比", the doughnut and the fixed legend. Object name
// "incomeRatioPanel".
class IncomeRatioPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 242;

    explicit IncomeRatioPanel(FinanceController *controller, QWidget *parent = nullptr);
    void refresh();

    MySegment *segment() const { return m_segment; }
    DoughnutChart *doughnut() const { return m_doughnut; }

private:
    FinanceController *m_controller;
    MySegment *m_segment = nullptr;
    DoughnutChart *m_doughnut = nullptr;
};

// The tab "营业统计": the operating data and the trend in the left column, the
// venue statistics and the income ratio in the 420-wide right column, each
// panel following its own signals of the controller. Object name
// "statisticsView".
class FinanceStatisticsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRightColumnWidth = 420;

    explicit FinanceStatisticsView(FinanceController *controller, QWidget *parent = nullptr);

    OperatingDataPanel *operatingData() const { return m_operating; }
    TrendPanel *trend() const { return m_trend; }
    VenueRankPanel *venueRank() const { return m_venues; }
    IncomeRatioPanel *incomeRatio() const { return m_ratio; }

private:
    OperatingDataPanel *m_operating = nullptr;
    TrendPanel *m_trend = nullptr;
    VenueRankPanel *m_venues = nullptr;
    IncomeRatioPanel *m_ratio = nullptr;
};
