// What the endurance and concurrency tests need beyond AppTestSupport and AppUser: the
// process's resource counters, a heap check run inside the application's process, and checks
// that a picture or clip the application made decodes.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "AppUser.h"

namespace apptest {

// A process's resource counters. A counter the system does not report reads as nullopt.
// Where Wine 8 reports no handles, private bytes or GDI objects, they are read from outside the
// process instead (ProcessResources.h); USER objects it cannot, only the windows among them.
struct ProcessCounters {
    std::optional<DWORD> handles;        // GetProcessHandleCount, else the system's handle list
    std::optional<std::map<std::wstring, DWORD>> handleTypes;   // the system's handle list by object type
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
// A file of the Linux side through drive Z: (procfs files report no size: read to the end);
// empty when it cannot be read.
std::string ReadUnixFile(const std::wstring& path);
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

}  // namespace apptest
