/*
 * Builds the "场馆设置" screen from the page's segment screens, taking each screen's title for the
 * segment and its widget for the stack. load puts both on the page's venueSegmentIndex, and it
 * runs again on each venueSegmentIndexChanged.
 */
#include "pages/primary/setting/content/venue_setting_view.h"

#include "pages/primary/setting/content/setting_screen.h"
#include "pages/primary/setting/setting_controller.h"
#include "widget/my_segment.h"

#include <QStackedWidget>
#include <QVBoxLayout>

VenueSettingScreen::VenueSettingScreen(SettingController *page, const QList<SettingScreen *> &segments, QWidget *parent)
    : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("venueSettingScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    QStringList titles;
    m_panels = new QStackedWidget;
    m_panels->setObjectName(QStringLiteral("venuePanels"));
    // Titles and widgets are appended together, so segment i shows segments[i]'s widget; an empty
    // list gives a segment with no titles and an empty stack.
    for (SettingScreen *segment : segments) {
        titles.append(segment->title());
        m_panels->addWidget(segment->widget());
    }
    m_segment = new MySegment(
        {titles, page->venueSegmentIndex(), {}, [page](int index) { page->setVenueSegmentIndex(index); }});
    m_segment->setObjectName(QStringLiteral("venueSegment"));
    column->addWidget(m_segment, 0, Qt::AlignLeft);
    column->addWidget(m_panels, 1);

    // Also when the dashboard sets the segment: it shows at once.
    connect(page, &SettingController::venueSegmentIndexChanged, this, &VenueSettingScreen::load);
}

void VenueSettingScreen::load()
{
    m_segment->setCurrentIndex(m_page->venueSegmentIndex());
    m_panels->setCurrentIndex(m_page->venueSegmentIndex());
}
