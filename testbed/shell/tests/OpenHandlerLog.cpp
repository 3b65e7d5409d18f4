#include "OpenHandlerLog.h"

#include <win/UniqueHandle.h>

#include "OpenHandlerContract.h"

namespace shelltest {

namespace {

unsigned long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring Wide(const std::string& utf8) {
    const int chars = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(chars > 0 ? chars : 0), L'\0');
    if (chars > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0], chars);
    return text;
}

}  // namespace

OpenHandlerLog::OpenHandlerLog() : m_path(Path()), m_start(FileSize(m_path)) {}

std::wstring OpenHandlerLog::Path() {
    wchar_t path[MAX_PATH] = {};
    DWORD bytes = sizeof(path) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, shellnotify::kOpenHandlerKey, shellnotify::kOpenHandlerLogValue,
                       RRF_RT_REG_SZ, nullptr, path, &bytes) != ERROR_SUCCESS)
        return L"";
    return path;
}

std::vector<std::wstring> OpenHandlerLog::NewLines() const {
    std::vector<std::wstring> lines;
    win::UniqueHandle file(::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    if (!file) return lines;
    LARGE_INTEGER size = {}, start = {};
    start.QuadPart = static_cast<LONGLONG>(m_start);
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= start.QuadPart ||
        !::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN))
        return lines;
    std::string bytes(static_cast<size_t>(size.QuadPart - start.QuadPart), '\0');
    DWORD read = 0;
    if (!::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr)) return lines;
    bytes.resize(read);
    for (size_t begin = 0;;) {
        const size_t end = bytes.find("\r\n", begin);
        if (end == std::string::npos) break;  // a line still being written
        lines.push_back(Wide(bytes.substr(begin, end - begin)));
        begin = end + 2;
    }
    return lines;
}

bool OpenHandlerLog::WaitForLines(size_t count, DWORD timeoutMs) const {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    while (NewLines().size() < count) {
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(20);
    }
    return true;
}

}  // namespace shelltest
