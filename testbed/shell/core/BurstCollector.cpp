#include "BurstCollector.h"

#include <algorithm>

namespace shellnotify {

BurstCollector::BurstCollector(size_t folderCount, uint64_t quietMs, uint64_t capMs)
    : m_bursts(folderCount), m_quietMs(quietMs), m_capMs(capMs) {}

void BurstCollector::Add(size_t folder, FileAction action, const std::wstring& relativePath, uint64_t tick) {
    if (folder < m_bursts.size()) m_bursts[folder].Add(action, relativePath, tick);
}

void BurstCollector::MarkOverflow(size_t folder, uint64_t tick) {
    if (folder < m_bursts.size()) m_bursts[folder].MarkOverflow(tick);
}

uint64_t BurstCollector::DueTick(const ChangeBurst& burst) const {
    return std::min(burst.LastTick() + m_quietMs, burst.FirstTick() + m_capMs);
}

uint64_t BurstCollector::MillisecondsUntilDue(uint64_t now) const {
    uint64_t wait = kNever;
    for (const ChangeBurst& burst : m_bursts) {
        if (burst.Empty()) continue;
        const uint64_t due = DueTick(burst);
        wait = std::min(wait, due > now ? due - now : 0);
    }
    return wait;
}

std::vector<std::pair<size_t, ChangeBurst>> BurstCollector::TakeDue(uint64_t now) {
    std::vector<std::pair<size_t, ChangeBurst>> due;
    for (size_t i = 0; i < m_bursts.size(); ++i) {
        if (m_bursts[i].Empty() || DueTick(m_bursts[i]) > now) continue;
        due.emplace_back(i, std::move(m_bursts[i]));
        m_bursts[i] = ChangeBurst();
    }
    return due;
}

}  // namespace shellnotify
