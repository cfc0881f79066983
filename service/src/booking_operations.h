#pragma once

#include "service_context.h"

namespace booking {

// The operations on booked and free slots: locking and unlocking slots and
// whole grounds, extending, checking out and cancelling a booking. Extensions
// are single bookings of status 3: registered after the booking forms'
// route, it leaves that route to book them.
void addBookingOperationRoutes(RouteTable &routes);

} // namespace booking
