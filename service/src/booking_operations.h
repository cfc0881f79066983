#pragma once

#include "service_context.h"

namespace booking {

// The operations on booked and free slots: locking and unlocking slots and
// whole grounds, extending, checking out and cancelling a booking. Wraps the
// single booking route registered before it (extensions are single bookings
// of status 3), so it is registered after every other booking route.
void addBookingOperationRoutes(RouteTable &routes);

} // namespace booking
