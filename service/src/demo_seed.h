#pragma once

#include <QDateTime>

namespace booking {

class ServiceDatabase;

// The demo organisation's data beyond its administrator, card types and
// payment methods, seeded into a new database inside the same transaction,
// in this order (later parts may use the rows of earlier ones). Each area
// keeps its demo rows in its own file.
struct DemoOrg {
    const ServiceDatabase &db;
    qint64 orgId;
    qint64 administratorId;
    QDateTime now;
};

// Customers, their member cards and the card operations that issued them;
// each card holds its type's initial quantity until its use is seeded.
void seedDemoMembers(const DemoOrg &org);
// Projects, grounds, charge rules and pricing templates.
void seedDemoVenues(const DemoOrg &org);
// Orders and locks of the grid's days; what the paid ones took from a card
// leaves the card.
void seedDemoBookings(const DemoOrg &org);
// What the members did with their cards before the day's orders and since:
// the bookings they paid from them on earlier days and the operations that
// followed. Every card then holds what its records add up to.
void seedDemoCardUse(const DemoOrg &org);
// Departments and further employees.
void seedDemoStaff(const DemoOrg &org);
// Industry news and the promotional item.
void seedDemoReports(const DemoOrg &org);

} // namespace booking
