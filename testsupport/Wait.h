// Bounded waits for tests: poll a condition until it holds or a generous limit passes. Tests
// wait for what they need to see, never for a fixed time.
#pragma once
#include <windows.h>

namespace testing_support {

// The limit of the application driver's waits: generous, because CI may run on two loaded cores;
// a wait returns as soon as its condition holds.
const DWORD kAppWaitMs = 30000;

// Polls condition() every pollMs until it returns true (true) or timeoutMs have passed (false).
// The condition is always tried once more at the limit.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = kAppWaitMs, DWORD pollMs = 20) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return condition();
        ::Sleep(static_cast<DWORD>(deadline - now < pollMs ? deadline - now : pollMs));
    }
}

}  // namespace testing_support
