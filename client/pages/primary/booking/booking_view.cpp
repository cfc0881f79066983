#include "pages/primary/booking/booking_view.h"

#include "common/controller_registry.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/secondary/navigation/navigation_content.h"

#include <QVBoxLayout>

#include <memory>

BookingIndexPage::BookingIndexPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::put(std::make_unique<BookingController>()))
{
    setObjectName(QStringLiteral("bookingPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NavigationContent(makeSectionTitle(QStringLiteral("订场"))));
}
