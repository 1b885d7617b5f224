// The allocation hook behind platform::testing::FailAllocation; not part of
// the program's interface.
#pragma once

namespace platform::detail {

// Makes the n-th next GlobalAlloc (1 = the next one) return 0; 0 disarms.
void FailNthAllocation(int nth);

}  // namespace platform::detail
