// What the endurance and concurrency tests need beyond AppTestSupport: a trace-log reader that
// continues where it stopped (a long run's log is read once, not at every poll), the process's
// resource counters, a heap check run inside the application's process, checks that a picture
// or clip the application made decodes, and the user's actions they repeat (each waiting for
// its effect).
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <deque>
#include <optional>
#include <string>

#include "AppTestSupport.h"

namespace apptest {

// The trace log read from where the previous wait stopped.
class LogTail {
public:
    explicit LogTail(std::wstring path) : m_path(std::move(path)) {}
    // Everything written so far counts as seen.
    void Skip();
    // Waits for a line holding the needle written after what was seen; the lines up to it are
    // seen afterwards. False when none came in time.
    bool WaitFor(const std::string& needle, DWORD timeoutMs = kAppWaitMs);
    // The same, and notes whether a line holding `noted` came on the way (or was the match).
    bool WaitFor(const std::string& needle, const std::string& noted, bool* seen, DWORD timeoutMs = kAppWaitMs);

private:
    void ReadMore();

    std::wstring m_path;
    ULONGLONG m_offset = 0;
    std::string m_partial;
    std::deque<std::string> m_lines;
};

// A process's resource counters. A counter the system does not report reads as nullopt.
// Where Wine 8 reports no handles, private bytes or GDI objects, they are read from outside the
// process instead (ProcessResources.h); USER objects it cannot, only the windows among them.
struct ProcessCounters {
    std::optional<DWORD> handles;        // GetProcessHandleCount, else the system's handle list
    std::optional<SIZE_T> privateBytes;  // GetProcessMemoryInfo's PrivateUsage, else committed private regions
    std::optional<DWORD> gdiObjects;     // GetGuiResources, else the process's GDI handle table
    std::optional<DWORD> userObjects;    // GetGuiResources
    std::optional<DWORD> windows;        // the process's windows, message-only ones included
    // The Linux process behind it (Wine 8 reports none of the above for another process):
    // anonymous resident memory, address space, threads, open file descriptors.
    std::optional<SIZE_T> anonKb;
    std::optional<SIZE_T> virtualKb;
    std::optional<DWORD> threads;
    std::optional<DWORD> unixFds;
};
// The Linux process id (as text) of the corvasel.exe whose command line holds the marker (its
// folder's unique name); empty when none is found.
std::wstring UnixProcessOf(const std::wstring& marker);
// GetGuiResources gives 0 for a live GUI process where the system does not count: read as none.
ProcessCounters ReadCounters(HANDLE process, const std::wstring& unixPid);
std::string Describe(const ProcessCounters& counters);

// Validates every heap of the process from a thread in it (heap_probe.dll is loaded into it).
// Under Wine's heap checking a damaged block is also named on the process's stderr. nullopt when
// the check could not run.
std::optional<bool> RemoteHeapsValid(HANDLE process);
// Why the last RemoteHeapsValid could not run.
const std::string& RemoteHeapCheckFailure();

// Size of a JPEG file decoded with GDI+ in this process; {0, 0} when it does not decode.
SIZE DecodedPictureSize(const std::wstring& path);
// Frames of an AVI file's video stream that the system's AVI reader reads (every one is read);
// -1 when the file does not open, has no video stream or a frame cannot be read.
long ReadableClipFrames(const std::wstring& path);

// The user's actions on a running application, each waiting for its effect.
class AppUser {
public:
    AppUser(AppProcess& app, const AppFolder& folder, const MediaFolders& media);

    // One accepted snapshot: clicks the button once the previous click lies 300 ms and the
    // double-click time back, and waits for the picture of that number.
    bool Snapshot(int number);
    // Starts a recording and stops it after five seconds of the record clock (keep) or at once
    // (a clip the application refuses, unless the stop came 4 s late on a loaded machine).
    // Waits until the preview runs again; *pKept says whether the application kept the clip.
    bool RecordCycle(bool keep, bool* pKept);
    // Chooses the drop-down's entry (0 320x240, 1 640x480, 2 1280x800, 3 1280x1024 on a
    // camera with four) and waits for the rebuilt preview.
    bool ChooseResolution(int index);
    // Double click on the preview; waits for the window's new width.
    bool ToggleEnlarged(int expectedWidth);
    // WM_DISPLAYCHANGE as Windows sends it; waits for the rebuilt preview.
    bool DisplayChange();
    // Waits until the strip lists `count` items and its worker has finished.
    bool WaitForStrip(int count);
    // Ctrl+A, Delete, OK: every listed file goes; waits for the empty strip.
    bool DeleteAll();
    // Items the strip lists now (-1 when the window did not answer).
    int StripItems() const;

    LogTail& Log() { return m_log; }
    const std::string& Failure() const { return m_failure; }

private:
    bool Fail(const std::string& what);
    // Clicks a button until the log shows its effect (at most three clicks).
    bool ClickUntil(int id, const std::string& effect);

    AppProcess& m_app;
    const MediaFolders& m_media;
    std::wstring m_logPath;
    LogTail m_log;
    ULONGLONG m_lastSnapTick = 0;
    std::string m_failure;
};

}  // namespace apptest
