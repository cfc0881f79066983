#include "demo_seed.h"

namespace booking {

void seedDemoReports(const DemoOrg &) { }

} // namespace booking
