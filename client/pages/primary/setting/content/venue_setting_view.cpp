#include "pages/primary/setting/content/venue_setting_view.h"

#include "pages/primary/setting/content/setting_screens.h"
#include "pages/primary/setting/setting_controller.h"
#include "widget/my_segment.h"

#include <QStackedWidget>
#include <QVBoxLayout>

VenueSettingScreen::VenueSettingScreen(SettingController *controller, QWidget *parent)
    : SettingScreen(controller, parent)
{
    setObjectName(QStringLiteral("venueSettingScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    QStringList titles;
    m_panels = new QStackedWidget;
    m_panels->setObjectName(QStringLiteral("venuePanels"));
    for (const SettingSegment &segment : venueSegments()) {
        titles.append(segment.title);
        m_panels->addWidget(segment.make(controller));
    }
    m_segment = new MySegment({titles, controller->venueSegmentIndex(), {},
        [controller](int index) { controller->setVenueSegmentIndex(index); }});
    m_segment->setObjectName(QStringLiteral("venueSegment"));
    column->addWidget(m_segment, 0, Qt::AlignLeft);
    column->addWidget(m_panels, 1);
    m_panels->setCurrentIndex(controller->venueSegmentIndex());

    // Also when the dashboard sets the segment: it shows at once.
    connect(controller, &SettingController::venueSegmentIndexChanged, this, [this, controller] {
        m_segment->setCurrentIndex(controller->venueSegmentIndex());
        m_panels->setCurrentIndex(controller->venueSegmentIndex());
    });
}
