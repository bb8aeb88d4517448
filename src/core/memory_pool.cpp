// Memory pool: blocks from the platform, each recorded with its length and flags in one growable table.
#include "core/memory_pool.h"

#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/platform_services.h"

namespace {

struct PoolBlock {
    void* address;
    uint32_t length;  // as asked for
    uint8_t margin;   // bytes reserved beyond length, 4 to 7
    uint8_t flags;
};

constexpr uint32_t FirstCapacity = 3000;

// The record table itself is a small engine object and lives on the general heap.
PoolBlock* records = nullptr;
uint32_t capacity = 0;
uint32_t count = 0;

// Searches from the back: short-lived buffers are the ones most often freed,
// and they are the most recent records.
int FindRecord(const void* block) {
    if (!block) return -1;
    for (uint32_t i = count; i-- > 0;) {
        if (records[i].address == block) return static_cast<int>(i);
    }
    return -1;
}

// Makes room for one more record: the first table holds 3000, each full one is
// replaced by one 1.2 times as large with the live records copied over.
bool ReserveRecord() {
    if (count < capacity) return true;
    uint32_t grown = capacity == 0 ? FirstCapacity : static_cast<uint32_t>(uint64_t{capacity} * 6 / 5);
    auto* table = static_cast<PoolBlock*>(std::calloc(grown, sizeof(PoolBlock)));
    if (!table) return false;
    if (records) {
        std::memcpy(table, records, sizeof(PoolBlock) * count);
        std::free(records);
    }
    records = table;
    capacity = grown;
    return true;
}

void RemoveRecord(uint32_t index) {
    Platform().Release(records[index].address);
    --count;
    records[index] = records[count];
    records[count] = PoolBlock{};
}

}  // namespace

bool PoolOpen() { return true; }

void PoolClose() {
    EnterShared(0);
    // Kept blocks outlive the sweep; their records stay so their owners can free them.
    if (count == 0 && records) {
        std::free(records);
        records = nullptr;
        capacity = 0;
    }
    LeaveShared(0);
}

void* PoolAlloc(uint32_t length, uint8_t flags) {
    if (length == 0 || length > 0xFFFFFFF0u) return nullptr;
    uint32_t size = ((length + 3u) & ~3u) + 4u;
    void* block = Platform().Allocate(size);
    if (!block) return nullptr;
    EnterShared(0);
    if (!ReserveRecord()) {
        LeaveShared(0);
        Platform().Release(block);
        return nullptr;
    }
    records[count++] = PoolBlock{block, length, static_cast<uint8_t>(size - length), flags};
    LeaveShared(0);
    if (flags & PoolZeroFill) Platform().Fill(block, 0, length);
    return block;
}

void PoolFree(void* block) {
    EnterShared(0);
    int index = FindRecord(block);
    if (index >= 0) RemoveRecord(static_cast<uint32_t>(index));
    LeaveShared(0);
}

uint32_t PoolBlockSize(const void* block) {
    int index = FindRecord(block);
    return index < 0 ? 0 : records[index].length;
}

uint32_t PoolBlockReserved(const void* block) {
    int index = FindRecord(block);
    return index < 0 ? 0 : records[index].length + records[index].margin;
}

void PoolReleaseAll() {
    EnterShared(0);
    for (uint32_t i = 0; i < count;) {
        if (records[i].flags & PoolKeep) {
            ++i;
        } else {
            RemoveRecord(i);  // the last record moves into place i; look at it next
        }
    }
    LeaveShared(0);
}

uint32_t PoolBlockCount() { return count; }

uint32_t PoolRecordCapacity() { return capacity; }

void MemFill(void* buffer, int value, uint32_t length) { Platform().Fill(buffer, value, length); }

void MemCopy(void* destination, const void* source, uint32_t length) { Platform().Copy(destination, source, length); }
