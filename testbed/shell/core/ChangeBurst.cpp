#include "ChangeBurst.h"

#include <cwctype>

namespace shellnotify {

namespace {

std::wstring LowerCase(const std::wstring& text) {
    std::wstring lower(text);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

bool Creates(FileAction action) {
    return action == FileAction::Added || action == FileAction::RenamedNew || action == FileAction::Modified;
}

}  // namespace

void ChangeBurst::Touch(uint64_t tick) {
    if (!m_seen) m_firstTick = tick;
    m_seen = true;
    m_lastTick = tick;
}

void ChangeBurst::Add(FileAction action, const std::wstring& relativePath, uint64_t tick) {
    Touch(tick);
    if (m_overflow) return;
    const std::wstring key = LowerCase(relativePath);
    auto found = m_paths.find(key);
    if (found == m_paths.end()) {
        if (m_paths.size() >= kMaxPaths) {
            m_overflow = true;
            m_paths.clear();
            return;
        }
        // A path first seen added did not exist before the burst; one first seen removed or
        // modified did.
        const bool existed = action == FileAction::Removed || action == FileAction::RenamedOld ||
                             action == FileAction::Modified;
        found = m_paths.emplace(key, PathState{relativePath, existed, existed, tick, tick}).first;
    }
    found->second.existsNow = Creates(action);
    found->second.lastTick = tick;
}

void ChangeBurst::MarkOverflow(uint64_t tick) {
    Touch(tick);
    m_overflow = true;
    m_paths.clear();
}

std::vector<PathChange> ChangeBurst::NetChanges() const {
    std::vector<PathChange> changes;
    for (const auto& entry : m_paths) {
        const PathState& state = entry.second;
        if (!state.existedBefore && !state.existsNow) continue;  // made and removed again
        const NetChange change = !state.existedBefore ? NetChange::Created
                                 : !state.existsNow   ? NetChange::Deleted
                                                      : NetChange::Updated;
        changes.push_back(PathChange{change, state.path, state.firstTick, state.lastTick, false});
    }
    return changes;
}

}  // namespace shellnotify
