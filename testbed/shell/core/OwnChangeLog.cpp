#include "OwnChangeLog.h"

namespace shellnotify {

namespace {

// GetTickCount64 steps in coarse units on some systems; a change is never seen before the
// handle that made it was opened, but the two ticks may land in one step.
const uint64_t kTickSlackMs = 100;

class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK* lock) : m_lock(lock) { ::AcquireSRWLockExclusive(m_lock); }
    ~ExclusiveLock() { ::ReleaseSRWLockExclusive(m_lock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    SRWLOCK* m_lock;
};

class SharedLock {
public:
    explicit SharedLock(SRWLOCK* lock) : m_lock(lock) { ::AcquireSRWLockShared(m_lock); }
    ~SharedLock() { ::ReleaseSRWLockShared(m_lock); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    SRWLOCK* m_lock;
};

}  // namespace

OwnChangeLog::OwnChangeLog() : m_open(), m_closed() {}

void OwnChangeLog::AddClosed(uint64_t key, uint64_t openTick, uint64_t closeTick) {
    m_closed[m_closedNext] = ClosedEntry{key, openTick, closeTick};
    m_closedNext = (m_closedNext + 1) % kClosedEntries;
    if (m_closedUsed < kClosedEntries) ++m_closedUsed;
}

void OwnChangeLog::CloseAt(size_t index, uint64_t tick) {
    const size_t count = m_openCount.load(std::memory_order_relaxed);
    AddClosed(m_open[index].key, m_open[index].openTick, tick);
    for (size_t i = index + 1; i < count; ++i) m_open[i - 1] = m_open[i];
    m_openCount.store(count - 1, std::memory_order_release);
}

void OwnChangeLog::RecordOpen(HANDLE handle, uint64_t key, uint64_t tick) {
    ExclusiveLock lock(&m_lock);
    // The same handle value again means its earlier use was closed where no hook saw it.
    for (size_t i = 0; i < m_openCount.load(std::memory_order_relaxed); ++i) {
        if (m_open[i].handle == handle) {
            CloseAt(i, tick);
            break;
        }
    }
    if (m_openCount.load(std::memory_order_relaxed) == kOpenEntries) CloseAt(0, tick);  // oldest: counted closed now
    const size_t count = m_openCount.load(std::memory_order_relaxed);
    m_open[count] = OpenEntry{handle, key, tick};
    m_openCount.store(count + 1, std::memory_order_release);
}

void OwnChangeLog::RecordClose(HANDLE handle, uint64_t tick) {
    if (m_openCount.load(std::memory_order_acquire) == 0) return;
    ExclusiveLock lock(&m_lock);
    for (size_t i = 0; i < m_openCount.load(std::memory_order_relaxed); ++i) {
        if (m_open[i].handle == handle) {
            CloseAt(i, tick);
            return;
        }
    }
}

void OwnChangeLog::RecordInstant(uint64_t key, uint64_t tick) {
    ExclusiveLock lock(&m_lock);
    AddClosed(key, tick, tick);
}

bool OwnChangeLog::Matches(uint64_t key, uint64_t firstTick, uint64_t lastTick) const {
    SharedLock lock(&m_lock);
    for (size_t i = 0; i < m_openCount.load(std::memory_order_relaxed); ++i) {
        if (m_open[i].key == key && m_open[i].openTick <= lastTick + kTickSlackMs) return true;
    }
    for (size_t i = 0; i < m_closedUsed; ++i) {
        const ClosedEntry& entry = m_closed[i];
        if (entry.key == key && entry.openTick <= lastTick + kTickSlackMs && entry.closeTick + kMarginMs >= firstTick)
            return true;
    }
    return false;
}

}  // namespace shellnotify
