#include "platform/Memory.h"
#include "platform/MemoryTesting.h"

#include <limits>
#include <memory>
#include <new>
#include <unistd.h>
#include <unordered_map>

namespace platform {

namespace {

struct Blocks {
    std::unordered_map<HGLOBAL, std::unique_ptr<unsigned char[]>> live;
    // Handles are handed out in rotation, so a released handle is not named
    // again soon and a stale one is caught as naming no block.
    HGLOBAL next = 1;
    int failCountdown = 0;
};

Blocks& State()
{
    static Blocks blocks;
    return blocks;
}

constexpr std::size_t kHandles = std::numeric_limits<HGLOBAL>::max();

// No block is larger than the machine's memory. Such a size comes from a
// damaged file, and the allocator may well grant it, leaving the zero fill
// to run out of memory with no way to say so.
std::size_t LargestBlock()
{
    static const std::size_t largest = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // Where the system cannot tell, the allocator alone decides.
        if (pages <= 0 || pageSize <= 0)
            return std::numeric_limits<std::size_t>::max();
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
    }();
    return largest;
}

}  // namespace

HGLOBAL GlobalAlloc(std::size_t bytes)
{
    Blocks& state = State();
    if (state.failCountdown > 0 && --state.failCountdown == 0)
        return 0;
    if (state.live.size() >= kHandles || bytes > LargestBlock())
        return 0;
    // A block of no bytes still needs an address of its own.
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[bytes ? bytes : 1]());
    if (!block)
        return 0;
    while (state.live.contains(state.next))
        state.next = state.next == kHandles ? 1 : state.next + 1;
    const HGLOBAL handle = state.next;
    state.next = handle == kHandles ? 1 : handle + 1;
    try {
        state.live.emplace(handle, std::move(block));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return handle;
}

void* GlobalLock(HGLOBAL block)
{
    const auto& live = State().live;
    const auto found = live.find(block);
    return found == live.end() ? nullptr : found->second.get();
}

// Blocks never move, so there is nothing to undo.
void GlobalUnlock(HGLOBAL) {}

HGLOBAL GlobalFree(HGLOBAL block)
{
    return State().live.erase(block) ? 0 : block;
}

std::size_t GlobalLiveBlocks()
{
    return State().live.size();
}

namespace detail {

void FailNthAllocation(int nth)
{
    State().failCountdown = nth > 0 ? nth : 0;
}

}  // namespace detail

}  // namespace platform
