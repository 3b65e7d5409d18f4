// A live source's stream time: nothing while the graph does not run, waits that end on time,
// and waits that a pending command cuts short.
#include <gtest/gtest.h>

#include <thread>

#include "LiveClock.h"

using namespace testbed;

namespace {

class Event {
public:
    Event() : m_h(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    HANDLE Get() const { return m_h.Get(); }

private:
    win::UniqueHandle m_h;
};

}  // namespace

TEST(LiveClockTest, StreamTimeOnlyWhileRunning) {
    LiveClock clock;
    ASSERT_TRUE(clock.IsValid());
    REFERENCE_TIME now = 0;
    EXPECT_FALSE(clock.StreamTime(&now));
    clock.Run(nullptr, 0);
    ASSERT_TRUE(clock.StreamTime(&now));
    EXPECT_GE(now, 0);
    clock.Halt();
    EXPECT_FALSE(clock.StreamTime(&now));
}

TEST(LiveClockTest, WaitsEndOnTimeOrOnACommand) {
    LiveClock clock;
    Event command;
    REFERENCE_TIME now = 0;

    // Not running: only the command ends the wait.
    std::thread commander([&] {
        ::Sleep(30);
        ::SetEvent(command.Get());
    });
    EXPECT_FALSE(clock.WaitForRun(command.Get(), &now));
    commander.join();
    ::ResetEvent(command.Get());

    clock.Run(nullptr, 0);
    const ULONGLONG before = ::GetTickCount64();
    ASSERT_TRUE(clock.StreamTime(&now));
    EXPECT_TRUE(clock.WaitUntil(command.Get(), now + 100 * 10000));
    EXPECT_GE(::GetTickCount64() - before, 80u) << "not before its time";

    ::SetEvent(command.Get());
    EXPECT_FALSE(clock.WaitUntil(command.Get(), now + 100000 * 10000)) << "a command ends a long wait";
}
