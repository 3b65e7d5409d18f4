// BurstCollector: gathers each watched folder's file events into bursts and says when a burst
// is due: once its folder has been quiet for `quietMs` (the events of one copy or delete come
// together), or `capMs` after its first event while the folder keeps changing (a long copy).
// Plain data; the service's thread only. Ticks are GetTickCount64 values.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ChangeBurst.h"

namespace shellnotify {

class BurstCollector {
public:
    static constexpr uint64_t kNever = UINT64_MAX;

    BurstCollector(size_t folderCount, uint64_t quietMs, uint64_t capMs);

    void Add(size_t folder, FileAction action, const std::wstring& relativePath, uint64_t tick);
    void MarkOverflow(size_t folder, uint64_t tick);

    // Milliseconds from `now` until the next burst is due: 0 when one is due, kNever when
    // nothing is pending.
    uint64_t MillisecondsUntilDue(uint64_t now) const;
    // The due bursts with their folder index; their folders start afresh.
    std::vector<std::pair<size_t, ChangeBurst>> TakeDue(uint64_t now);

private:
    uint64_t DueTick(const ChangeBurst& burst) const;

    std::vector<ChangeBurst> m_bursts;
    uint64_t m_quietMs;
    uint64_t m_capMs;
};

}  // namespace shellnotify
