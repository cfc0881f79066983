#pragma once

#include "common/doughnut_geometry.h"
#include "theme/kit_theme.h"

#include <QFont>
#include <QList>
#include <QWidget>

// A doughnut of weighted, coloured parts with their labels on leader lines
// outside the ring (DoughnutGeometry): a 130 x 130 ring 30 wide round a white
// disc, centred in the widget. Nothing at all while no part has a weight.
// Object name "doughnutChart".
//
// To assistive technology it is a chart (called by its owner) whose parts
// are its segments, each telling its name and figure ("订场 80"); its
// description tells them all.
class DoughnutChart : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kLabelColor = KitTheme::text;

    explicit DoughnutChart(QWidget *parent = nullptr);

    // The labels' font, bold 12 px.
    static QFont labelFont();

    void setSlices(QList<DoughnutSlice> slices);
    const DoughnutGeometry::Layout &chartLayout() const { return m_layout; }
    // What segment `index` of the layout says in words.
    QString segmentText(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    QList<DoughnutSlice> m_slices;
    DoughnutGeometry::Layout m_layout;
};
