/*
 * Registers Probe in one source file, so tests sharing its header need not.
 */
#include "Probe.h"

namespace wattle::test {
WATTLE_COMPONENT(Probe);
}
