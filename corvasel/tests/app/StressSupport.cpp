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

std::optional<bool> RemoteHeapsValid(HANDLE process) {
    const std::wstring probe = ExeFolder() + L"heap_probe.dll";
    // The probe's entry lies at the same offset from its base in every process.
    const HMODULE local = ::LoadLibraryW(probe.c_str());
    if (!local) return NoCheck("step 1, error " + std::to_string(::GetLastError()));
    const auto entry = reinterpret_cast<const BYTE*>(::GetProcAddress(local, "ValidateAllHeaps"));
    if (!entry) return NoCheck("step 2, error " + std::to_string(::GetLastError()));
    const ULONG_PTR offset = static_cast<ULONG_PTR>(entry - reinterpret_cast<const BYTE*>(local));

    auto findRemote = [&]() -> HMODULE {
        std::vector<HMODULE> modules(512);
        DWORD needed = 0;
        if (!::EnumProcessModules(process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed))
            return nullptr;
        const size_t n = std::min<size_t>(needed / sizeof(HMODULE), modules.size());
        for (size_t i = 0; i < n; ++i) {
            wchar_t name[MAX_PATH] = {};
            if (::GetModuleBaseNameW(process, modules[i], name, MAX_PATH) && _wcsicmp(name, L"heap_probe.dll") == 0)
                return modules[i];
        }
        return nullptr;
    };
    HMODULE remote = findRemote();
    if (!remote) {
        const size_t bytes = (probe.size() + 1) * sizeof(wchar_t);
        void* text = ::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!text) return NoCheck("step 3, error " + std::to_string(::GetLastError()));
        SIZE_T written = 0;
        bool loaded = false;
        win::UniqueHandle thread;
        if (::WriteProcessMemory(process, text, probe.c_str(), bytes, &written) && written == bytes) {
            // kernel32 lies at the same address in every process.
            auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
                reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
            thread.Reset(::CreateRemoteThread(process, nullptr, 0, load, text, 0, nullptr));
            loaded = thread.Get() && ::WaitForSingleObject(thread.Get(), kAppWaitMs) == WAIT_OBJECT_0;
        }
        DWORD low = 0;
        if (loaded) ::GetExitCodeThread(thread.Get(), &low);
        ::VirtualFreeEx(process, text, 0, MEM_RELEASE);
        if (!loaded || low == 0) return NoCheck("step 4, error " + std::to_string(::GetLastError()));
        remote = findRemote();
        // Where the module list of another process is not readable: the thread's exit code is
        // the module's address cut to 32 bits, and both processes load it in the same region.
        if (!remote)
            remote = reinterpret_cast<HMODULE>((reinterpret_cast<ULONG_PTR>(local) & ~static_cast<ULONG_PTR>(0xFFFFFFFF)) | low);
    }
    auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<BYTE*>(remote) + offset);
    win::UniqueHandle thread(::CreateRemoteThread(process, nullptr, 0, start, nullptr, 0, nullptr));
    if (!thread.Get() || ::WaitForSingleObject(thread.Get(), kAppWaitMs) != WAIT_OBJECT_0) return NoCheck("step 5, error " + std::to_string(::GetLastError()));
    DWORD code = 0;
    if (!::GetExitCodeThread(thread.Get(), &code)) return NoCheck("step 6, error " + std::to_string(::GetLastError()));
    return code == 1;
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
