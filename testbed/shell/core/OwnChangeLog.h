// OwnChangeLog: keeps the process's OwnChangeTable (which files it opened to change them, and
// when) for the file-function hooks of tbshellhook.dll. They record from any thread, also
// under the loader lock, so nothing here allocates, and nothing waits for long: a thread killed
// by the process's exit while it held the lock must not hang the exit (a record is then
// dropped). The service reads the table from outside; see OwnChangeTable.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "OwnChangeTable.h"

namespace shellnotify {

class OwnChangeLog {
public:
    OwnChangeLog();
    OwnChangeLog(const OwnChangeLog&) = delete;
    OwnChangeLog& operator=(const OwnChangeLog&) = delete;

    // A handle opened for changing the file with this key.
    void RecordOpen(HANDLE handle, uint64_t key, uint64_t tick);
    // Any handle closed; cheap when no recorded handle is open.
    void RecordClose(HANDLE handle, uint64_t tick);
    // A change that takes no handle of its own (the new name of a rename).
    void RecordInstant(uint64_t key, uint64_t tick);

    // The table, for the service (its address) and for tests (copy it between records).
    const OwnChangeTable* Table() const { return &m_table; }

private:
    class Writing;
    void CloseAt(uint32_t index, uint64_t tick);  // lock held
    void AddClosed(uint64_t key, uint64_t openTick, uint64_t closeTick);  // lock held

    SRWLOCK m_lock = SRWLOCK_INIT;
    std::atomic<uint32_t> m_openHint{0};  // m_table.openCount, for RecordClose's quick way out
    OwnChangeTable m_table;
};

}  // namespace shellnotify
