#pragma once

class QWidget;
class StatementController;

// The body of "订场报表": the booking list with its status select, booking
// dates and condition search, and the "取消" of each booking not cancelled
// yet. Object name "venueBookingPanel".
QWidget *buildVenueBookingStatementContent(StatementController *controller);
