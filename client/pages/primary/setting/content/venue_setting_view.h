#pragma once

#include <QList>
#include <QWidget>

class MySegment;
class QStackedWidget;
class SettingController;
class SettingScreen;

// "场馆设置": the segment "场地设置" / "计费规则" / "定价设置" bound to the
// page's `venueSegmentIndex`, and under it the panel of the chosen segment,
// one per screen of `segments` (the page's, which it loads). A tap only
// switches the panel; nothing is reloaded for it.
class VenueSettingScreen : public QWidget {
    Q_OBJECT
public:
    VenueSettingScreen(SettingController *page, const QList<SettingScreen *> &segments, QWidget *parent = nullptr);

    MySegment *segment() const { return m_segment; }
    QStackedWidget *panels() const { return m_panels; }
    void load();

private:
    SettingController *m_page;
    MySegment *m_segment = nullptr;
    QStackedWidget *m_panels = nullptr;
};
