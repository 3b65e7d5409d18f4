// ThumbnailWorkerScope: the thumbnail worker's hold on its lock and flag. Made first thing in
// the worker, it enters the lock; however the worker leaves (returning, or an exception passing
// through), it leaves the lock and then clears the flag, as the worker's very last steps.
//
// Threads: the worker thread that made it.
#pragma once
#include <windows.h>

#include <atomic>

class ThumbnailWorkerScope {
public:
    ThumbnailWorkerScope(CRITICAL_SECTION& lock, std::atomic<bool>& bUpdating) : m_lock(lock), m_bUpdating(bUpdating) {
        ::EnterCriticalSection(&m_lock);
    }
    ~ThumbnailWorkerScope() {
        ::LeaveCriticalSection(&m_lock);
        m_bUpdating = false;
    }
    ThumbnailWorkerScope(const ThumbnailWorkerScope&) = delete;
    ThumbnailWorkerScope& operator=(const ThumbnailWorkerScope&) = delete;

private:
    CRITICAL_SECTION& m_lock;
    std::atomic<bool>& m_bUpdating;
};
