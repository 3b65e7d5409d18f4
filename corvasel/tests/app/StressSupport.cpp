#include "StressSupport.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <psapi.h>
#include <vfw.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include <win/UniqueHandle.h>

#include "ProcessResources.h"

namespace apptest {

namespace {

// GDI+ for the test process's decoding, started once.
class GdiplusOnce {
public:
    GdiplusOnce() {
        Gdiplus::GdiplusStartupInput input;
        m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    bool Ok() const { return m_ok; }

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

}  // namespace

// ---- counters

std::string ReadUnixFile(const std::wstring& path) {
    // procfs files report no size: read to the end.
    win::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    std::string text;
    if (file.Get() == INVALID_HANDLE_VALUE) return text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

namespace {

// A number after "Key:" in /proc/<pid>/status.
std::optional<SIZE_T> StatusValue(const std::string& status, const std::string& key) {
    const size_t at = status.find("\n" + key + ":");
    if (at == std::string::npos) return std::nullopt;
    return static_cast<SIZE_T>(std::strtoull(status.c_str() + at + key.size() + 2, nullptr, 10));
}

}  // namespace

std::wstring UnixProcessOf(const std::wstring& marker) {
    // The Linux side of the prefix: Wine's Z: drive is the root.
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return L"";
    std::wstring result;
    const std::string needle = Narrow(marker);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !iswdigit(found.cFileName[0])) continue;
        std::string cmdline = ReadUnixFile(std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\cmdline");
        if (cmdline.find(needle) != std::string::npos && cmdline.find("corvasel.exe") != std::string::npos) {
            result = found.cFileName;
            break;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return result;
}

ProcessCounters ReadCounters(HANDLE process, const std::wstring& unixPid) {
    ProcessCounters counters;
    DWORD handles = 0;
    if (::GetProcessHandleCount(process, &handles) && handles > 0)
        counters.handles = handles;
    else
        counters.handles = testing_support::KernelHandleCount(::GetProcessId(process));
    counters.handleTypes = testing_support::KernelHandleTypes(::GetProcessId(process));
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory)) &&
        memory.PrivateUsage > 0)
        counters.privateBytes = memory.PrivateUsage;
    else
        counters.privateBytes = testing_support::PrivateCommitBytes(process);
    if (const DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS))
        counters.gdiObjects = gdi;
    else
        counters.gdiObjects = testing_support::GdiObjectCount(process);
    if (const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS)) counters.userObjects = user;
    counters.windows = testing_support::WindowCount(::GetProcessId(process));
    if (!unixPid.empty()) {
        const std::wstring dir = L"Z:\\proc\\" + unixPid + L"\\";
        const std::string status = ReadUnixFile(dir + L"status");
        if (auto kb = StatusValue(status, "RssAnon")) counters.anonKb = *kb;
        if (auto kb = StatusValue(status, "VmSize")) counters.virtualKb = *kb;
        if (auto n = StatusValue(status, "Threads")) counters.threads = static_cast<DWORD>(*n);
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW((dir + L"fd\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            DWORD fds = 0;
            do {
                if (found.cFileName[0] != L'.') ++fds;
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
            counters.unixFds = fds;
        }
    }
    return counters;
}

std::string Describe(const ProcessCounters& c) {
    std::ostringstream text;
    auto put = [&](const char* name, auto value) {
        text << name << '=';
        if (value)
            text << *value;
        else
            text << "n/a";
        text << ' ';
    };
    put("handles", c.handles);
    if (c.handleTypes) {
        const char* separator = "(";
        for (const auto& type : *c.handleTypes) {
            text << separator << Narrow(type.first) << ' ' << type.second;
            separator = " ";
        }
        text << ") ";
    }
    put("privateBytes", c.privateBytes);
    put("gdi", c.gdiObjects);
    put("user", c.userObjects);
    put("windows", c.windows);
    put("rssAnonKb", c.anonKb);
    put("vmSizeKb", c.virtualKb);
    put("threads", c.threads);
    put("unixFds", c.unixFds);
    return text.str();
}

// ---- heap check in the application's process

namespace {
std::string g_heapCheckFailure;
std::optional<bool> NoCheck(const std::string& why) {
    g_heapCheckFailure = why;
    return std::nullopt;
}
}  // namespace

const std::string& RemoteHeapCheckFailure() {
    return g_heapCheckFailure;
}

namespace {

struct WindowOf {
    DWORD processId;
    DWORD threadId;
};

BOOL CALLBACK FindWindowThread(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<WindowOf*>(param);
    DWORD pid = 0;
    const DWORD thread = ::GetWindowThreadProcessId(window, &pid);
    if (pid != found->processId || !::IsWindowVisible(window)) return TRUE;
    found->threadId = thread;
    return FALSE;
}

}  // namespace

std::optional<bool> RemoteHeapsValid(HANDLE process) {
    const DWORD pid = ::GetProcessId(process);
    WindowOf ui = {pid, 0};
    ::EnumWindows(FindWindowThread, reinterpret_cast<LPARAM>(&ui));
    if (ui.threadId == 0) return NoCheck("no visible window of the process");
    const HMODULE probe = ::LoadLibraryW((ExeFolder() + L"heap_probe.dll").c_str());
    if (!probe) return NoCheck("heap_probe.dll not loaded, error " + std::to_string(::GetLastError()));
    const auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(probe, "HeapProbeHook")));
    const UINT message = ::RegisterWindowMessageW(L"GlimmoraHeapProbe");
    const std::wstring suffix = L"." + std::to_wstring(pid);
    const win::UniqueHandle valid(::CreateEventW(nullptr, TRUE, FALSE, (L"GlimmoraHeapProbe.Valid" + suffix).c_str()));
    const win::UniqueHandle damaged(::CreateEventW(nullptr, TRUE, FALSE, (L"GlimmoraHeapProbe.Damaged" + suffix).c_str()));
    if (!hook || !message || !valid || !damaged) return NoCheck("set-up, error " + std::to_string(::GetLastError()));
    // Wine loads the hook's module into the application when the hooked thread next takes a message.
    const HHOOK hooked = ::SetWindowsHookExW(WH_GETMESSAGE, hook, probe, ui.threadId);
    if (!hooked) return NoCheck("hook not set, error " + std::to_string(::GetLastError()));
    std::optional<bool> result;
    if (!::PostThreadMessageW(ui.threadId, message, 0, 0)) {
        NoCheck("message not posted, error " + std::to_string(::GetLastError()));
    } else {
        const HANDLE answers[] = {valid.Get(), damaged.Get()};
        const DWORD answer = ::WaitForMultipleObjects(2, answers, FALSE, kAppWaitMs);
        if (answer == WAIT_OBJECT_0) result = true;
        else if (answer == WAIT_OBJECT_0 + 1) result = false;
        else NoCheck("no answer from the application's user-interface thread within " + std::to_string(kAppWaitMs / 1000) + " s");
    }
    ::UnhookWindowsHookEx(hooked);
    return result;
}

// ---- files

SIZE DecodedPictureSize(const std::wstring& path) {
    static GdiplusOnce gdiplus;
    SIZE size = {0, 0};
    if (!gdiplus.Ok()) return size;
    using namespace Gdiplus::DllExports;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Gdiplus::Ok || !bitmap) return size;
    UINT w = 0, h = 0;
    GdipGetImageWidth(bitmap, &w);
    GdipGetImageHeight(bitmap, &h);
    // The pixels themselves, not only the header: lock them all.
    Gdiplus::GpRect rect(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    Gdiplus::BitmapData data = {};
    if (w > 0 && h > 0 && GdipBitmapLockBits(bitmap, &rect, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) == Gdiplus::Ok) {
        GdipBitmapUnlockBits(bitmap, &data);
        size = SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
    }
    GdipDisposeImage(bitmap);
    return size;
}

long ReadableClipFrames(const std::wstring& path) {
    ::AVIFileInit();
    long frames = -1;
    PAVIFILE file = nullptr;
    if (::AVIFileOpenW(&file, path.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr) == 0) {
        PAVISTREAM stream = nullptr;
        if (::AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == 0) {
            const LONG start = ::AVIStreamStart(stream);
            const LONG length = ::AVIStreamLength(stream);
            frames = length > 0 ? length : -1;
            std::vector<BYTE> buffer;
            for (LONG i = start; frames > 0 && i < start + length; ++i) {
                LONG bytes = 0;
                if (::AVIStreamRead(stream, i, 1, nullptr, 0, &bytes, nullptr) != 0 || bytes <= 0) {
                    frames = -1;
                    break;
                }
                buffer.resize(static_cast<size_t>(bytes));
                LONG read = 0;
                if (::AVIStreamRead(stream, i, 1, buffer.data(), bytes, &read, nullptr) != 0 || read != bytes) frames = -1;
            }
            ::AVIStreamRelease(stream);
        }
        ::AVIFileRelease(file);
    }
    ::AVIFileExit();
    return frames;
}

}  // namespace apptest
