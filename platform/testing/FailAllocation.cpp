/*
 * Passes a test's request for a failing allocation to FailNthAllocation.
 */
#include "platform/MemoryTesting.h"
#include "platform/testing/Script.h"

namespace platform::testing {

void FailAllocation(int nth)
{
    detail::FailNthAllocation(nth);
}

}  // namespace platform::testing
