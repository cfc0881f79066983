#include "demo_seed.h"

namespace booking {

void seedDemoStaff(const DemoOrg &) { }

} // namespace booking
