#include "FaultTestSupport.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cstdio>
#include <vector>

#include "MainWindowControls.h"
#include "ProcessRun.h"

namespace apptest {

namespace {

const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const ULONGLONG kMiB = 1024 * 1024;
// The application records only with 1200 MB free; the rest leaves room for the seconds of
// video written before a test fills the disk, so the application's own check does not stop the
// recording first.
const ULONGLONG kRecordableBytes = (1200 + 200) * kMiB;

ULONGLONG DriveTotal(const wchar_t* root) {
    ULARGE_INTEGER toCaller, total, free;
    if (!::GetDiskFreeSpaceExW(root, &toCaller, &total, &free)) return 0;
    return total.QuadPart;
}

// Wine's own export: the Unix path of a DOS path (the caller frees it from the process heap).
std::string UnixPath(const wchar_t* dosPath) {
    typedef char*(CDECL * WineGetUnixFileName)(LPCWSTR);
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    auto fn = reinterpret_cast<WineGetUnixFileName>(::GetProcAddress(kernel, "wine_get_unix_file_name"));
    if (!fn) return std::string();
    char* path = fn(dosPath);
    if (!path) return std::string();
    std::string result(path);
    ::HeapFree(::GetProcessHeap(), 0, path);
    return result;
}

// Starts a Unix shell with the script (single quotes only inside). Wine gives no handle of a
// Unix process: callers wait for the script's effect.
bool StartUnixShell(const std::string& script) {
    std::wstring command = L"/bin/sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hThread) ::CloseHandle(pi.hThread);
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    return true;
}

void DeleteFilesIn(const std::wstring& folder) {
    for (const std::wstring& name : MediaFolders::List(folder)) {
        const std::wstring path = folder + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
    }
}

}  // namespace

int RunTestbedTool(const std::wstring& arguments) {
    const std::wstring tool = ExeFolder() + L"testbed_register.exe";
    return static_cast<int>(RunToExit(L"\"" + tool + L"\" " + arguments, 120000));
}

int ThumbnailCount(const AppProcess& app) {
    const std::optional<LRESULT> count = app.Send(app.Control(IDC_THUMBNAIL_LIST), LVM_GETITEMCOUNT, 0, 0);
    return count ? static_cast<int>(*count) : -1;
}

OwnVideoFolder::OwnVideoFolder()
    : m_myVideos(HKEY_CURRENT_USER, kShellFolders, L"My Videos"),
      m_dir(L"vid"),
      m_folder(m_dir.File(L"Videos") + L"\\") {
    const std::wstring folder = m_dir.File(L"Videos");
    m_ok = ::CreateDirectoryW(folder.c_str(), nullptr) &&
           SetRegistryValue(HKEY_CURRENT_USER, kShellFolders, L"My Videos", REG_EXPAND_SZ, folder.c_str(),
                            static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

bool OwnVideoFolder::Delete() const {
    DeleteFilesIn(m_folder);
    const std::wstring folder = m_dir.File(L"Videos");
    const auto gone = [&] { return ::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES; };
    ::RemoveDirectoryW(folder.c_str());
    if (gone()) return true;
    // Wine removes a folder only when its last handle closes, and the shell-notification
    // service watches it: another program's removal, from the Unix side, takes it at once.
    const std::string unixFolder = UnixPath(folder.c_str());
    if (unixFolder.empty() || !StartUnixShell("rmdir '" + unixFolder + "'")) return false;
    return WaitUntil(gone);
}

const wchar_t LowDiskVideos::kFolder[] = L"L:\\Videos\\";

LowDiskVideos::LowDiskVideos() : m_myVideos(HKEY_CURRENT_USER, kShellFolders, L"My Videos") {
    m_originalTotal = DriveTotal(L"L:\\");
    // The low-disk drive is a few MiB; anything else on L: is not ours to resize.
    if (m_originalTotal == 0 || m_originalTotal > 64 * kMiB) {
        m_why = "no low-disk drive L:";
        return;
    }
    m_unixPath = UnixPath(L"L:\\");
    if (m_unixPath.empty()) {
        m_why = "no Unix path of L:";
        return;
    }
    char size[64];
    std::snprintf(size, sizeof size, "$(( $(df -k --output=used $d | tail -1) + %llu ))k",
                  static_cast<unsigned long long>(kRecordableBytes / 1024));
    if (!Resize(size, ~0ull, kRecordableBytes)) {
        m_why = "drive L: cannot be resized (no right to remount it)";
        return;
    }
    m_resized = true;
    if (!::CreateDirectoryW(kFolder, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        m_why = "L:\\Videos cannot be made";
        return;
    }
    if (!SetRegistryValue(HKEY_CURRENT_USER, kShellFolders, L"My Videos", REG_EXPAND_SZ, L"L:\\Videos",
                          sizeof(L"L:\\Videos")))
        m_why = "My Videos cannot be set";
}

LowDiskVideos::~LowDiskVideos() {
    DeleteFilesIn(kFolder);
    ::RemoveDirectoryW(L"L:\\Videos");
    if (m_resized) {
        char size[32];
        std::snprintf(size, sizeof size, "%lluk", static_cast<unsigned long long>(m_originalTotal / 1024));
        Resize(size, m_originalTotal, m_originalTotal);
    }
}

bool LowDiskVideos::FillUp(ULONGLONG leaveKB) {
    char size[64];
    std::snprintf(size, sizeof size, "$(( $(df -k --output=used $d | tail -1) + %llu ))k",
                  static_cast<unsigned long long>(leaveKB));
    return Resize(size, DriveTotal(L"L:\\") - 1, 0);
}

bool LowDiskVideos::Resize(const std::string& sizeExpression, ULONGLONG expectTotalAtMost,
                           ULONGLONG expectTotalAtLeast) {
    // As root, or through password-less sudo (as the test scripts mount the drive).
    // A size taken from what is used fails while a recording outgrows it before the remount:
    // the script tries again with a fresh figure.
    const std::string script = "d=$(readlink -f '" + m_unixPath + "'); for i in 1 2 3 4 5 6 7 8; do s=" +
                               sizeExpression +
                               "; { mount -o remount,size=$s $d || sudo -n mount -o remount,size=$s $d; } "
                               ">/dev/null 2>&1 && break; done";
    if (!StartUnixShell(script)) return false;
    return WaitUntil([&] {
        const ULONGLONG total = DriveTotal(L"L:\\");
        return total != 0 && total <= expectTotalAtMost && total >= expectTotalAtLeast;
    });
}

}  // namespace apptest
