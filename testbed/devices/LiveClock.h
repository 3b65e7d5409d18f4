// LiveClock: the stream time of a live source (camera, microphone) for its streaming thread.
// The filter tells it when the graph runs (with the graph's reference clock and start time)
// and when it stops running; the streaming thread waits on it for the graph to run and for a
// frame's time, and gives up a wait as soon as its `interrupt` event (a pending command) is
// set. Without a reference clock the stream time counts from the first question after Run.
// Run and Halt from the graph's thread, the rest from the streaming thread.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <win/UniqueHandle.h>

#include <mutex>

namespace testbed {

class LiveClock {
public:
    LiveClock();
    bool IsValid() const { return m_running.IsValid(); }

    void Run(IReferenceClock* clock, REFERENCE_TIME start);
    void Halt();

    // The stream time now; false while the graph does not run.
    bool StreamTime(REFERENCE_TIME* now);
    // Until the graph runs (true, with the stream time) or `interrupt` is set (false).
    bool WaitForRun(HANDLE interrupt, REFERENCE_TIME* now);
    // Until the stream time reaches `due` (true) or `interrupt` is set (false).
    bool WaitUntil(HANDLE interrupt, REFERENCE_TIME due);

private:
    win::UniqueHandle m_running;  // manual reset: set while the graph runs
    std::mutex m_lock;
    Microsoft::WRL::ComPtr<IReferenceClock> m_clock;
    REFERENCE_TIME m_start = 0;
    LONGLONG m_localStart = 0;
};

}  // namespace testbed
