/*
 * Accessibility factory: gives each BookingGridBody a GridBodyAccessible and returns nullptr for
 * anything else.
 */
#include "pages/primary/booking/content/grid_body_accessible.h"

QAccessibleInterface *gridBodyAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("BookingGridBody") && object && object->isWidgetType())
        return new GridBodyAccessible(static_cast<BookingGridBody *>(object));
    return nullptr;
}
