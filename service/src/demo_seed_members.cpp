#include "demo_seed.h"

namespace booking {

void seedDemoMembers(const DemoOrg &) { }

} // namespace booking
