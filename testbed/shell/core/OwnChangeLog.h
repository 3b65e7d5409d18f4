// OwnChangeLog: which files this process opened to change them (write, create, delete,
// rename), and when, so that the process is not told about its own changes: on Windows a
// window registered at shell level hears of a change only when a program announces it, and a
// program that announces its own change is told once, by the shell. Keyed by PathKey.
//
// The file-function hooks record from any thread, also under the loader lock, so nothing here
// allocates; TbShellDeliver asks from its own thread. A path is "own" for a change seen
// between two ticks when the process held it open for changing in that span (or up to
// kMarginMs before it, the time the service may take to see an event).
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace shellnotify {

class OwnChangeLog {
public:
    static constexpr uint64_t kMarginMs = 2000;
    static constexpr size_t kOpenEntries = 64;
    static constexpr size_t kClosedEntries = 256;

    OwnChangeLog();
    OwnChangeLog(const OwnChangeLog&) = delete;
    OwnChangeLog& operator=(const OwnChangeLog&) = delete;

    // A handle opened for changing the file with this key.
    void RecordOpen(HANDLE handle, uint64_t key, uint64_t tick);
    // Any handle closed; cheap when no recorded handle is open.
    void RecordClose(HANDLE handle, uint64_t tick);
    // A change that takes no handle of its own (the new name of a rename).
    void RecordInstant(uint64_t key, uint64_t tick);

    bool Matches(uint64_t key, uint64_t firstTick, uint64_t lastTick) const;

private:
    struct OpenEntry {
        HANDLE handle;
        uint64_t key;
        uint64_t openTick;
    };
    struct ClosedEntry {
        uint64_t key;
        uint64_t openTick;
        uint64_t closeTick;
    };
    void CloseAt(size_t index, uint64_t tick);  // lock held
    void AddClosed(uint64_t key, uint64_t openTick, uint64_t closeTick);  // lock held

    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    std::atomic<size_t> m_openCount{0};
    OpenEntry m_open[kOpenEntries];
    ClosedEntry m_closed[kClosedEntries];
    size_t m_closedNext = 0;
    size_t m_closedUsed = 0;
};

}  // namespace shellnotify
