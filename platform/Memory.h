// Record blocks: the stand-in for the global memory of Windows 3.x.
// A block is zero-filled and named by a 16-bit handle while it lives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

using HGLOBAL = std::uint16_t;

// A zero-filled block of the given size, or 0 when none can be had.
HGLOBAL GlobalAlloc(std::size_t bytes);

// The block's address, or nullptr for a handle that names no live block.
void* GlobalLock(HGLOBAL block);
void GlobalUnlock(HGLOBAL block);

// Releases the block; returns 0 on success, the handle when it named no block.
HGLOBAL GlobalFree(HGLOBAL block);

// The number of blocks alive, for checking that every block is released.
std::size_t GlobalLiveBlocks();

}  // namespace platform
