#pragma once

#include "pages/primary/setting/content/setting_screen.h"

class MySegment;
class QStackedWidget;

// "场馆设置": the segment "场地设置" / "计费规则" / "定价设置" bound to
// `venueSegmentIndex`, and under it the panel of the chosen segment. A tap
// only switches the panel; nothing is reloaded for it.
class VenueSettingScreen : public SettingScreen {
    Q_OBJECT
public:
    explicit VenueSettingScreen(SettingController *controller, QWidget *parent = nullptr);

    MySegment *segment() const { return m_segment; }
    QStackedWidget *panels() const { return m_panels; }

private:
    MySegment *m_segment = nullptr;
    QStackedWidget *m_panels = nullptr;
};
