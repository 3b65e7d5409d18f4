#include "OwnChangeLog.h"

#include <cstring>

namespace shellnotify {

namespace {

// The lock is held for microseconds; a thread that waits longer finds it held by a thread
// that died with it (the process is ending): it gives up rather than hang the process's exit.
const int kLockAttempts = 200;

uint64_t HandleValue(HANDLE handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

// The exclusive lock, with the table's sequence odd while it is held.
class OwnChangeLog::Writing {
public:
    explicit Writing(OwnChangeLog* log) : m_log(log) {
        for (int attempt = 0; attempt < kLockAttempts && !m_held; ++attempt) {
            m_held = ::TryAcquireSRWLockExclusive(&m_log->m_lock) != FALSE;
            if (!m_held) ::SwitchToThread();
        }
        if (m_held) Bump();
    }
    ~Writing() {
        if (!m_held) return;
        m_log->m_openHint.store(m_log->m_table.openCount, std::memory_order_release);
        Bump();
        ::ReleaseSRWLockExclusive(&m_log->m_lock);
    }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    bool Held() const { return m_held; }

private:
    void Bump() {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        ++m_log->m_table.sequence;
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }

    OwnChangeLog* m_log;
    bool m_held = false;
};

OwnChangeLog::OwnChangeLog() { std::memset(&m_table, 0, sizeof(m_table)); }

void OwnChangeLog::AddClosed(uint64_t key, uint64_t openTick, uint64_t closeTick) {
    m_table.closed[m_table.closedNext] = OwnChangeTable::ClosedEntry{key, openTick, closeTick};
    m_table.closedNext = (m_table.closedNext + 1) % OwnChangeTable::kClosedEntries;
    if (m_table.closedUsed < OwnChangeTable::kClosedEntries) ++m_table.closedUsed;
}

void OwnChangeLog::CloseAt(uint32_t index, uint64_t tick) {
    AddClosed(m_table.open[index].key, m_table.open[index].openTick, tick);
    for (uint32_t i = index + 1; i < m_table.openCount; ++i) m_table.open[i - 1] = m_table.open[i];
    --m_table.openCount;
}

void OwnChangeLog::RecordOpen(HANDLE handle, uint64_t key, uint64_t tick) {
    Writing writing(this);
    if (!writing.Held()) return;
    // The same handle value again means its earlier use was closed where no hook saw it.
    for (uint32_t i = 0; i < m_table.openCount; ++i) {
        if (m_table.open[i].handle == HandleValue(handle)) {
            CloseAt(i, tick);
            break;
        }
    }
    if (m_table.openCount == OwnChangeTable::kOpenEntries) CloseAt(0, tick);  // oldest: counted closed now
    m_table.open[m_table.openCount++] = OwnChangeTable::OpenEntry{HandleValue(handle), key, tick};
}

void OwnChangeLog::RecordClose(HANDLE handle, uint64_t tick) {
    if (m_openHint.load(std::memory_order_acquire) == 0) return;  // checked again under the lock
    Writing writing(this);
    if (!writing.Held()) return;
    for (uint32_t i = 0; i < m_table.openCount; ++i) {
        if (m_table.open[i].handle == HandleValue(handle)) {
            CloseAt(i, tick);
            return;
        }
    }
}

void OwnChangeLog::RecordInstant(uint64_t key, uint64_t tick) {
    Writing writing(this);
    if (!writing.Held()) return;
    AddClosed(key, tick, tick);
}

}  // namespace shellnotify
