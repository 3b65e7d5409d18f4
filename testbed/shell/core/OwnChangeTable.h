// OwnChangeTable: the record of the files a process opened to change them (write, create,
// delete, rename), kept by tbshellhook.dll inside the process (OwnChangeLog writes it) and read
// by the service from outside (ReadProcessMemory), which leaves a process's own changes out of
// what it hands to the process. Part of the service-hook contract: plain data, fixed layout.
//
// Writers make `sequence` odd while they change the table and even again after, so a reader
// that copies the table without a lock knows whether its copy is whole (same even sequence
// before and after).
//
// A change seen by the service between two ticks is the process's own when the process held
// that path open for changing in that span, or up to kMarginMs before it (the time the service
// may take to see an event). Keys are PathKey values; ticks GetTickCount64.
#pragma once
#include <cstddef>
#include <cstdint>

namespace shellnotify {

struct OwnChangeTable {
    static constexpr uint64_t kMarginMs = 2000;
    static constexpr uint32_t kOpenEntries = 64;
    static constexpr uint32_t kClosedEntries = 256;

    struct OpenEntry {
        uint64_t handle;
        uint64_t key;
        uint64_t openTick;
    };
    struct ClosedEntry {
        uint64_t key;
        uint64_t openTick;
        uint64_t closeTick;
    };

    uint32_t sequence;
    uint32_t openCount;
    uint32_t closedUsed;
    uint32_t closedNext;
    OpenEntry open[kOpenEntries];
    ClosedEntry closed[kClosedEntries];
};

static_assert(sizeof(OwnChangeTable::OpenEntry) == 24 && sizeof(OwnChangeTable::ClosedEntry) == 24, "entry layout");
static_assert(offsetof(OwnChangeTable, open) == 16, "table layout");
static_assert(sizeof(OwnChangeTable) == 16 + 24 * (64 + 256), "table layout");

// Whether the table says the process made the change to `key` seen between the two ticks.
bool MadeByOwner(const OwnChangeTable& table, uint64_t key, uint64_t firstTick, uint64_t lastTick);

}  // namespace shellnotify
