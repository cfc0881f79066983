#include "demo_seed.h"

namespace booking {

void seedDemoVenues(const DemoOrg &) { }

} // namespace booking
