#include "OwnChangeTable.h"

namespace shellnotify {

namespace {

// GetTickCount64 steps in coarse units on some systems; a change is never seen before the
// handle that made it was opened, but the two ticks may land in one step.
const uint64_t kTickSlackMs = 100;

}  // namespace

bool MadeByOwner(const OwnChangeTable& table, uint64_t key, uint64_t firstTick, uint64_t lastTick) {
    const uint32_t openCount = table.openCount < OwnChangeTable::kOpenEntries ? table.openCount : OwnChangeTable::kOpenEntries;
    for (uint32_t i = 0; i < openCount; ++i) {
        if (table.open[i].key == key && table.open[i].openTick <= lastTick + kTickSlackMs) return true;
    }
    const uint32_t closedUsed =
        table.closedUsed < OwnChangeTable::kClosedEntries ? table.closedUsed : OwnChangeTable::kClosedEntries;
    for (uint32_t i = 0; i < closedUsed; ++i) {
        const OwnChangeTable::ClosedEntry& entry = table.closed[i];
        if (entry.key == key && entry.openTick <= lastTick + kTickSlackMs &&
            entry.closeTick + OwnChangeTable::kMarginMs >= firstTick)
            return true;
    }
    return false;
}

}  // namespace shellnotify
