#include "LiveClock.h"

#include <algorithm>

namespace testbed {

namespace {

const DWORD kLongestWaitMs = 50;  // a wait looks at the clock again at least this often

bool IsSet(HANDLE event) { return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

LiveClock::LiveClock() : m_running(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void LiveClock::Run(IReferenceClock* clock, REFERENCE_TIME start) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_clock = clock;
        m_start = start;
        m_localStart = 0;
    }
    ::SetEvent(m_running.Get());
}

void LiveClock::Halt() {
    ::ResetEvent(m_running.Get());
    std::lock_guard<std::mutex> lock(m_lock);
    m_clock.Reset();
}

bool LiveClock::StreamTime(REFERENCE_TIME* now) {
    if (!IsSet(m_running.Get())) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    REFERENCE_TIME time = 0;
    if (m_clock && SUCCEEDED(m_clock->GetTime(&time))) {
        *now = time - m_start;
        return true;
    }
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    if (m_localStart == 0) m_localStart = counter.QuadPart;
    *now = (counter.QuadPart - m_localStart) * 10000000 / frequency.QuadPart;
    return true;
}

bool LiveClock::WaitForRun(HANDLE interrupt, REFERENCE_TIME* now) {
    for (;;) {
        if (StreamTime(now)) return true;
        if (IsSet(interrupt)) return false;
        const HANDLE events[2] = {interrupt, m_running.Get()};
        ::WaitForMultipleObjects(2, events, FALSE, kLongestWaitMs);
    }
}

bool LiveClock::WaitUntil(HANDLE interrupt, REFERENCE_TIME due) {
    for (;;) {
        REFERENCE_TIME now = 0;
        if (!WaitForRun(interrupt, &now)) return false;
        if (now >= due) return true;
        if (IsSet(interrupt)) return false;
        const DWORD ms = static_cast<DWORD>(std::min<REFERENCE_TIME>((due - now + 9999) / 10000, kLongestWaitMs));
        ::WaitForSingleObject(interrupt, ms);
    }
}

}  // namespace testbed
