// ChangeBurst: the file events one watched folder reported since its last delivery, reduced
// per path to what changed in the end: a copy's "added, modified, modified" is one creation, a
// file made and removed again is nothing, a file removed and written anew is an update.
// Plain data; the service's thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ShellNotifyProtocol.h"

namespace shellnotify {

// The actions ReadDirectoryChangesW reports (FILE_ACTION_*).
enum class FileAction : uint32_t { Added = 1, Removed = 2, Modified = 3, RenamedOld = 4, RenamedNew = 5 };

struct PathChange {
    NetChange change;
    std::wstring relativePath;
    uint64_t firstTick;
    uint64_t lastTick;
    bool directory = false;  // filled in by whoever can look at the path
};

class ChangeBurst {
public:
    // Past this many paths only "the folder changed" is kept, as after lost events.
    static constexpr size_t kMaxPaths = 512;

    void Add(FileAction action, const std::wstring& relativePath, uint64_t tick);
    // Events were lost (the watcher's buffer overflowed).
    void MarkOverflow(uint64_t tick);

    bool Empty() const { return !m_seen; }
    bool Overflowed() const { return m_overflow; }
    uint64_t FirstTick() const { return m_firstTick; }
    uint64_t LastTick() const { return m_lastTick; }
    // The paths that changed in the end, in path order (none for an overflowed burst).
    std::vector<PathChange> NetChanges() const;

private:
    struct PathState {
        std::wstring path;  // as reported first
        bool existedBefore;
        bool existsNow;
        uint64_t firstTick;
        uint64_t lastTick;
    };
    void Touch(uint64_t tick);

    std::map<std::wstring, PathState> m_paths;  // by lower-cased path
    bool m_seen = false;
    bool m_overflow = false;
    uint64_t m_firstTick = 0;
    uint64_t m_lastTick = 0;
};

}  // namespace shellnotify
