// tbopen.exe: the test bed's program for "open" on .jpg and .avi files (registered by
// testbed_register in the test prefix only). It records the path it was asked to open, one
// line appended to its log (OpenHandlerContract.h), and exits at once, so that tests see what
// the shell was asked to open. Exit codes: 0 recorded, 1 no path given, 2 the log could not
// be written.
#include <windows.h>

#include <string>

#include <win/UniqueHandle.h>

#include "OpenHandlerContract.h"

namespace {

const DWORD kLogRetryMs = 10000;  // other handlers started at the same time hold the log briefly

std::wstring LogPath() {
    wchar_t path[MAX_PATH] = {};
    DWORD bytes = sizeof(path) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, shellnotify::kOpenHandlerKey, shellnotify::kOpenHandlerLogValue,
                       RRF_RT_REG_SZ, nullptr, path, &bytes) == ERROR_SUCCESS &&
        path[0])
        return path;
    const DWORD chars = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, chars < MAX_PATH ? chars : 0);
    return program.substr(0, program.find_last_of(L'\\') + 1) + shellnotify::kOpenHandlerLogName;
}

std::string Utf8(const std::wstring& text) {
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], bytes, nullptr,
                              nullptr);
    return utf8;
}

// Appends the whole line at once while no other handler has the file open.
bool AppendLine(const std::wstring& logPath, const std::string& line) {
    const ULONGLONG deadline = ::GetTickCount64() + kLogRetryMs;
    for (;;) {
        win::UniqueHandle file(::CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            DWORD written = 0;
            return ::WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                   written == line.size();
        }
        if (::GetLastError() != ERROR_SHARING_VIOLATION || ::GetTickCount64() >= deadline) return false;
        ::Sleep(10);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 1;
    try {
        return AppendLine(LogPath(), Utf8(argv[1]) + "\r\n") ? 0 : 2;
    } catch (...) {
        return 2;
    }
}
