#include "demo_seed.h"

namespace booking {

void seedDemoBookings(const DemoOrg &) { }

} // namespace booking
