// Memory pool: the engine's allocator of data buffers, recording every block so it can be sized and swept.
#pragma once

#include <cstdint>

// Allocation flags, combined by OR.
enum : uint8_t {
    PoolDirect = 1,     // take the block straight from the platform (no effect here)
    PoolKeep = 2,       // PoolReleaseAll leaves the block alone; its owner frees it
    PoolZeroFill = 4,   // the first length bytes are set to 0
    PoolDirectAlt = 8,  // as PoolDirect
};

// Readies the pool at start-up. No page pool is configured, so every block
// comes from the platform; always true.
bool PoolOpen();
// Releases the pool at shutdown, after PoolReleaseAll. Blocks still live
// (those kept with PoolKeep) stay known, so their owners can still free them.
void PoolClose();

// A new block of length bytes from the platform's allocate operation, with 4 to
// 7 bytes to spare beyond length. Null for a length of 0, when memory runs out,
// or when no block record can be had. The caller owns it and frees it with
// PoolFree.
void* PoolAlloc(uint32_t length, uint8_t flags);
// Frees a block the pool handed out. Null and unknown pointers (including one
// freed already) are ignored.
void PoolFree(void* block);
// The length asked for when the block was allocated; 0 for a pointer the pool
// does not know.
uint32_t PoolBlockSize(const void* block);
// Frees every live block that was not allocated with PoolKeep. Called once at
// shutdown, after every file is closed.
void PoolReleaseAll();

// Live blocks the pool knows of.
uint32_t PoolBlockCount();
// Room in the block record table (0 before the first allocation; 3000, then
// grown by 1.2 times: 3600, 4320, ...).
uint32_t PoolRecordCapacity();
// The bytes reserved for a live block (length rounded up to 4, plus 4); 0 for
// an unknown pointer.
uint32_t PoolBlockReserved(const void* block);

// Fills length bytes with the low byte of value through the platform.
void MemFill(void* buffer, int value, uint32_t length);
// Copies length bytes through the platform; the areas must not overlap.
void MemCopy(void* destination, const void* source, uint32_t length);
