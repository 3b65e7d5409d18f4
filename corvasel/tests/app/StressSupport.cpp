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

const int kIdSnap = 1002;
const int kIdPreview = 1003;
const int kIdStrip = 1014;
const int kIdRecord = 1023;
const int kIdResolutionList = 1027;
const int kIdResolutionButton = 1028;

const char kPreviewBuilt[] = "CCorvaselDlg::InitStillGraph[OUT]";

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

std::wstring NumberedName(const wchar_t* prefix, int number, const wchar_t* extension) {
    wchar_t name[32];
    _snwprintf(name, 32, L"%s%04d.%s", prefix, number, extension);
    name[31] = L'\0';
    return name;
}

}  // namespace

// ---- LogTail

void LogTail::ReadMore() {
    win::UniqueHandle file(::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(m_offset);
    if (!::SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN)) return;
    std::vector<char> buffer(1 << 16);
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
        m_offset += got;
        m_partial.append(buffer.data(), got);
    }
    size_t start = 0;
    for (size_t end; (end = m_partial.find('\n', start)) != std::string::npos; start = end + 1)
        m_lines.push_back(m_partial.substr(start, end - start));
    m_partial.erase(0, start);
}

void LogTail::Skip() {
    ReadMore();
    m_lines.clear();
}

bool LogTail::WaitFor(const std::string& needle, DWORD timeoutMs) {
    bool seen = false;
    return WaitFor(needle, needle, &seen, timeoutMs);
}

bool LogTail::WaitFor(const std::string& needle, const std::string& noted, bool* seen, DWORD timeoutMs) {
    *seen = false;
    return WaitUntil(
        [&] {
            ReadMore();
            while (!m_lines.empty()) {
                if (m_lines.front().find(noted) != std::string::npos) *seen = true;
                const bool found = m_lines.front().find(needle) != std::string::npos;
                m_lines.pop_front();
                if (found) return true;
            }
            return false;
        },
        timeoutMs);
}

// ---- counters

namespace {

std::string ReadWholeFile(const std::wstring& path) {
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
        std::string cmdline = ReadWholeFile(std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\cmdline");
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
        const std::string status = ReadWholeFile(dir + L"status");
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

// ---- actions

AppUser::AppUser(AppProcess& app, const AppFolder& folder, const MediaFolders& media)
    : m_app(app), m_media(media), m_logPath(folder.Log().Path()), m_log(m_logPath),
      // The application takes its start-up time as the last snapshot's: the first click, too,
      // must lie 300 ms after it.
      m_lastSnapTick(::GetTickCount64()) {
    m_log.Skip();
}

bool AppUser::Fail(const std::string& what) {
    if (!m_failure.empty()) return false;
    // With the log's last lines, which say what the application was doing.
    const std::vector<std::string> lines = AppLog(m_logPath).Lines();
    m_failure = what + "\nlast lines of the log:\n";
    for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) m_failure += lines[i] + "\n";
    return false;
}

bool AppUser::Snapshot(int number) {
    // The application counts a click 300 ms after the last one (or in a later second); the
    // driver keeps two clicks on the button from becoming a double click.
    const ULONGLONG gap = 350;
    const std::wstring picture = m_media.Picture(NumberedName(L"IMG", number, L"jpg"));
    // Under load a click now and then never reaches the button (no "OnSnap [IN]" follows): then
    // the user clicks again.
    bool clicked = false;
    for (int attempt = 0; attempt < 3 && !clicked; ++attempt) {
        WaitUntil([&] { return ::GetTickCount64() >= m_lastSnapTick + gap; }, 2000, 10);
        m_lastSnapTick = ::GetTickCount64();
        if (!m_app.Click(kIdSnap)) return Fail("snapshot button not clickable");
        clicked = m_log.WaitFor("CCorvaselDlg::OnSnap [IN]", 10000);
    }
    if (!clicked) return Fail("snapshot click " + std::to_string(number) + " never arrived");
    if (!m_log.WaitFor("CCorvaselDlg::OnSnap [OUT]")) return Fail("snapshot " + std::to_string(number) + " not taken");
    if (!FileExists(picture)) return Fail("IMG" + std::to_string(number) + ".jpg not written");
    return true;
}

bool AppUser::ClickUntil(int id, const std::string& effect) {
    // Under load a click now and then never reaches the button: then the user clicks again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_app.Click(id)) return false;
        if (m_log.WaitFor(effect, 10000)) return true;
    }
    return false;
}

bool AppUser::RecordCycle(bool keep, bool* pKept) {
    if (!ClickUntil(kIdRecord, "Record Starts")) return Fail("recording not started by the button");
    if (!m_log.WaitFor("CCorvaselDlg::InitCaptureGraph[OUT]")) return Fail("recording did not start");
    // A clip of 4 record-clock seconds or more is kept: stop after the fifth, which the clock logs.
    if (keep && !m_log.WaitFor("m_recordLenthInSec=5")) return Fail("record clock did not reach 5 s");
    if (!ClickUntil(kIdRecord, "Record Stops")) return Fail("recording not stopped by the button");
    // The application notes a clip it refuses (under 4 record-clock seconds) before removing it.
    bool refused = false;
    if (!m_log.WaitFor("CCorvaselDlg::OnBnClickedRecord[OUT]", "OnBnClickedRecord m_recordLenthInSec=", &refused))
        return Fail("recording did not stop");
    *pKept = !refused;
    if (!m_app.WaitForIdle()) return Fail("window not idle after the recording");
    return true;
}

bool AppUser::ChooseResolution(int index) {
    const HWND list = m_app.Control(kIdResolutionList);
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {   // a click lost under load: again
        if (!m_app.Click(kIdResolutionButton)) return Fail("resolution button not clickable");
        shown = WaitUntil([&] { return ::IsWindowVisible(list) != FALSE; }, 10000);
    }
    if (!shown) return Fail("resolution list not shown");
    const std::optional<LRESULT> height = m_app.Send(list, LB_GETITEMHEIGHT, 0, 0);
    if (!height || *height <= 0) return Fail("resolution list has no item height");
    const POINT point = {45, static_cast<LONG>(index * *height + *height / 2)};
    // The choice closes the list; a click lost under load (seen right after the enlarged
    // preview was toggled) leaves it open: again.
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
        if (!m_app.ClickAt(list, point)) return Fail("resolution entry not clickable");
        chosen = WaitUntil([&] { return ::IsWindowVisible(list) == FALSE; }, 10000);
    }
    if (!chosen) return Fail("resolution list still open after clicks on an entry");
    if (!m_log.WaitFor(kPreviewBuilt)) return Fail("preview not rebuilt after a resolution change");
    return true;
}

bool AppUser::ToggleEnlarged(int expectedWidth) {
    // Wine's video window takes no double clicks: a real double click where the 1280x800 video
    // leaves the normal preview free (its top band), and the preview's notification in its
    // place when the enlarged video fills it.
    const HWND preview = m_app.Control(kIdPreview);
    const bool sent = m_app.Info(preview).Width() == 640
                          ? m_app.ClickAt(preview, POINT{320, 20}, MouseButton::Left, 2)
                          : m_app.Post(WM_COMMAND, MAKEWPARAM(kIdPreview, STN_DBLCLK), reinterpret_cast<LPARAM>(preview));
    if (!sent) return Fail("preview not double-clickable");
    if (!WaitUntil([&] { return m_app.Info(m_app.MainWindow()).Width() == expectedWidth; }))
        return Fail("window not " + std::to_string(expectedWidth) + " wide after a double click");
    return m_app.WaitForIdle() || Fail("window not idle after the toggle");
}

bool AppUser::DisplayChange() {
    const HDC screen = ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(screen, BITSPIXEL);
    ::ReleaseDC(nullptr, screen);
    const LPARAM size = MAKELPARAM(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!m_app.Post(WM_DISPLAYCHANGE, static_cast<WPARAM>(bits), size)) return Fail("WM_DISPLAYCHANGE not posted");
    if (!m_log.WaitFor("=InitStillGraph();   nTimeout=")) return Fail("preview not rebuilt after a display change");
    return true;
}

int AppUser::StripItems() const {
    const std::optional<LRESULT> n = m_app.Send(m_app.Control(kIdStrip), LVM_GETITEMCOUNT, 0, 0);
    return n ? static_cast<int>(*n) : -1;
}

bool AppUser::WaitForStrip(int count) {
    // The worker inserts the items one by one; the count holds once it is through.
    if (!WaitUntil([&] { return StripItems() == count; }, 4 * kAppWaitMs, 50))
        return Fail("strip lists " + std::to_string(StripItems()) + " items, not " + std::to_string(count));
    return true;
}

bool AppUser::DeleteAll() {
    if (!m_app.PressKeys({VK_CONTROL, 'A'})) return Fail("Ctrl+A not pressed");
    if (!m_app.PressKeys({VK_DELETE})) return Fail("Delete not pressed");
    MessageBoxInfo box = m_app.WaitForMessageBox();
    if (!box) return Fail("no delete question");
    if (!m_app.PressButton(box, IDOK)) return Fail("delete question not answered");
    if (!WaitUntil([&] {
            return MediaFolders::List(m_media.Pictures(), L"IMG*").empty() &&
                   MediaFolders::List(m_media.Videos(), L"AVI*").empty();
        }))
        return Fail("files left after the delete");
    return WaitForStrip(0);
}

}  // namespace apptest
