// VirtualDesktop: a Wine virtual desktop of a given size, so that a program under test sees a
// screen of that size (GetSystemMetrics, monitor and work area). Made with
// "explorer.exe /desktop=NAME,WIDTHxHEIGHT" (no program): that explorer owns the desktop and
// ends by itself about a second after the last program on the desktop has ended. Programs join
// it by being created by desktop_agent.exe running there (TestDesktop::Launch; AppProcess does
// that), which hands their process handles to the test.
//
// Measured under Wine 8:
// - The desktop is an X window at the screen's top-left; its programs' windows are drawn inside
//   it, so desktop coordinates are screen coordinates and the test reads pixels as usual.
// - Wine keeps one display cache per prefix and the last desktop made writes its size into it:
//   while (and after) a virtual desktop lives, programs on the test's own desktop see the
//   virtual size too. The destructor therefore puts the real size back (RestoreScreenSize),
//   and only one virtual size should be in use at a time. A running process notices such a
//   change late (its own copy of the cache is refreshed lazily), so the test process's own
//   GetSystemMetrics is no proof: a program started afterwards is.
// - The explorer and everything it starts are in a job that kills them when it is closed, so a
//   failing test leaves nothing behind.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>

#include <win/UniqueHandle.h>

#include "TestDesktop.h"

namespace testing_support {

class VirtualDesktop {
public:
    VirtualDesktop(int width, int height);
    // Ends the desktop's explorer (it has until a short limit to end by itself once its programs
    // are gone) and puts the screen size of the test's own desktop back.
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // True once the desktop exists with its explorer running on it.
    bool Ready() const { return m_error.empty(); }
    const std::wstring& Error() const { return m_error; }
    const std::wstring& Name() const { return m_name; }
    const TestDesktop& Desktop() const { return m_desktop; }
    SIZE Size() const { return m_size; }
    // What a failing test needs to know: whether the explorer still runs, whether the desktop
    // opens, and whose top-level windows it holds.
    std::string Report() const;

private:
    std::wstring m_name;
    SIZE m_size;
    TestDesktop m_desktop;
    win::UniqueHandle m_job;
    win::UniqueHandle m_explorer;
    std::wstring m_error;
};

// Makes programs on the test's own desktop see the display's real size (the current display
// mode) again after a virtual desktop left its size in Wine's display cache: a short-lived
// virtual desktop of the real size rewrites the cache. Without `always` only when this process
// sees another size (which it may see late, see above). True when nothing was needed or the
// rewrite ran.
bool RestoreScreenSize(bool always = false);

}  // namespace testing_support
