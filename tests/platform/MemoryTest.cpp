/*
 * Tests the global memory calls, in which a handle names a block, GlobalLock turns it into an
 * address and 0 stands for no block. The live-block count is shared by the whole process, so the
 * tests compare it with its value at their start and free what they allocate.
 */
#include "platform/Memory.h"
#include "platform/testing/Script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using platform::GlobalAlloc;
using platform::GlobalFree;
using platform::GlobalLiveBlocks;
using platform::GlobalLock;
using platform::HGLOBAL;

TEST(Memory, BlocksAreZeroFilledAndNamedWhileTheyLive)
{
    const std::size_t live = GlobalLiveBlocks();
    const HGLOBAL a = GlobalAlloc(989);
    const HGLOBAL b = GlobalAlloc(989);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(a));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 989), std::vector<unsigned char>(989, 0));
    std::memset(bytes, 0xAA, 989);
    EXPECT_EQ(GlobalLock(a), bytes);
    EXPECT_EQ(GlobalLiveBlocks(), live + 2);

    EXPECT_EQ(GlobalFree(a), 0);
    EXPECT_EQ(GlobalLock(a), nullptr);
    // Freeing returns 0 on success and the handle itself on failure. The failed call must not
    // lower the count, which stays at live + 1.
    EXPECT_EQ(GlobalFree(a), a);
    EXPECT_EQ(GlobalLiveBlocks(), live + 1);
    // A released handle is not handed out again at once.
    const HGLOBAL c = GlobalAlloc(4);
    EXPECT_NE(c, a);
    EXPECT_EQ(GlobalFree(b), 0);
    EXPECT_EQ(GlobalFree(c), 0);
    EXPECT_EQ(GlobalLiveBlocks(), live);
}

TEST(Memory, NoBlockWhenMemoryOrHandlesRunOut)
{
    const std::size_t live = GlobalLiveBlocks();
    // Sizes no machine has: refused before the allocator sees them.
    for (const std::size_t impossible : {SIZE_MAX, SIZE_MAX / 2, std::size_t{1} << 50})
        EXPECT_EQ(GlobalAlloc(impossible), 0) << impossible;

    std::vector<HGLOBAL> blocks;
    // The bound of 70000 ends the loop should handles not run out. The expected total, 65535, is
    // the number of nonzero 16-bit values, and blocks already alive use up part of it.
    for (HGLOBAL h; blocks.size() < 70000 && (h = GlobalAlloc(1)) != 0;)
        blocks.push_back(h);
    EXPECT_EQ(live + blocks.size(), 65535u);
    for (const HGLOBAL h : blocks)
        EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalLiveBlocks(), live);
}

TEST(Memory, FailAllocationFailsExactlyTheNthOne)
{
    // Counting starts at this call: the second allocation fails and the third succeeds, so the
    // failure strikes once.
    platform::testing::FailAllocation(2);
    const HGLOBAL first = GlobalAlloc(8);
    const HGLOBAL second = GlobalAlloc(8);
    const HGLOBAL third = GlobalAlloc(8);
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_NE(third, 0);
    GlobalFree(first);
    GlobalFree(third);

    platform::testing::FailAllocation(1);
    // Zero disarms the pending failure, which would otherwise hit the next allocation.
    platform::testing::FailAllocation(0);
    const HGLOBAL disarmed = GlobalAlloc(8);
    EXPECT_NE(disarmed, 0);
    GlobalFree(disarmed);
}

}  // namespace
