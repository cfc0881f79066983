#pragma once

#include "common/trend_chart_geometry.h"
#include "model/trend_series.h"
#include "theme/kit_theme.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class ScrollBarShell;

// The income bars and the booking line of a trend, painted from a layout of
// TrendChartGeometry: dashed grid lines with the income at their left and the
// bookings at their right, a bar a day with round top corners, the smooth
// dashed booking line over them and the day labels under them. Object name
// "trendChart". No part of it answers a click.
class TrendChart : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kBarColor = KitTheme::chartBar;
    static inline const QColor kLineColor = KitTheme::chartLine;
    static inline const QColor kGridColor = KitTheme::line;
    static inline const QColor kLabelColor = KitTheme::textSecondary;

    explicit TrendChart(QWidget *parent = nullptr);

    // The labels' font, bold 12 px.
    static QFont labelFont();

    void setChartLayout(TrendChartGeometry::Layout layout);
    const TrendChartGeometry::Layout &chartLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TrendChartGeometry::Layout m_layout;
};

// The chart with its frame, as the finance page's trend panel and the
// dashboard's seven-day panel show it: the units row ("单位(元)" at the left,
// "单位(个)" at the right), the chart area taking the rest of the height, and
// the legend ("收入", "订场数") centred under it. The caller's settings decide
// the side gaps and whether many points scroll (inside the slim scrollbar);
// the window's width is taken again whenever the window or the frame changes
// size. Blank while the series has no income point. Object name
// "trendChartFrame".
//
// To assistive technology the chart is a chart called `name` (its panel's
// title) whose parts are its days, each telling its figures in words
// (TrendChartGeometry::figureTexts); its description tells them all. A chart
// that scrolls is a Tab stop of the same name and description.
class TrendChartFrame : public QWidget {
    Q_OBJECT
public:
    TrendChartFrame(TrendChartSettings settings, const QString &name, QWidget *parent = nullptr);

    void setSeries(const TrendSeries &series);

    TrendChart *chart() const { return m_chart; }
    QScrollArea *scrollArea() const { return m_area; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    TrendChartSettings m_settings;
    TrendSeries m_series;
    // The figures of each day, as the chart's parts tell them.
    QStringList m_figures;
    QWidget *m_room = nullptr;
    ScrollBarShell *m_shell = nullptr;
    QScrollArea *m_area = nullptr;
    TrendChart *m_chart = nullptr;
    QPointer<QWidget> m_watchedWindow;
};
