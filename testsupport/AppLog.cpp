#include "AppLog.h"

#include <win/UniqueHandle.h>

#include "FileUtil.h"

namespace testing_support {

bool AppLog::Exists() const {
    return FileExists(m_path);
}

std::string AppLog::Text() const {
    return ReadFileBytes(m_path);
}

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> AppLog::Lines() const {
    return SplitLines(Text());
}

ULONGLONG AppLog::Mark() const {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::string AppLog::TextSince(ULONGLONG mark) const {
    std::string text;
    win::UniqueHandle file(::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) return text;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(mark);
    if (!::SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN)) return text;
    char buffer[1 << 15];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

std::vector<std::string> AppLog::LinesSince(ULONGLONG mark) const {
    return SplitLines(TextSince(mark));
}

int AppLog::CountSince(const std::string& needle, ULONGLONG mark) const {
    int n = 0;
    for (const std::string& line : LinesSince(mark))
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

bool AppLog::WaitForSince(const std::string& needle, ULONGLONG mark, DWORD timeoutMs) const {
    return WaitUntil([&] { return ContainsSince(needle, mark); }, timeoutMs);
}

LONGLONG AppLog::MarkOf(const std::string& needle, ULONGLONG mark) const {
    const std::string text = TextSince(mark);
    const size_t at = text.find(needle);
    if (at == std::string::npos) return -1;
    const size_t lineStart = text.rfind('\n', at);
    return static_cast<LONGLONG>(mark + (lineStart == std::string::npos ? 0 : lineStart + 1));
}

LONGLONG AppLog::MarkAfter(const std::string& needle, ULONGLONG mark) const {
    const std::string text = TextSince(mark);
    const size_t at = text.find(needle);
    if (at == std::string::npos) return -1;
    const size_t lineEnd = text.find('\n', at);
    return static_cast<LONGLONG>(mark + (lineEnd == std::string::npos ? text.size() : lineEnd + 1));
}

int AppLog::Count(const std::string& needle, int from) const {
    const std::vector<std::string> lines = Lines();
    int n = 0;
    for (size_t i = from > 0 ? static_cast<size_t>(from) : 0; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) ++n;
    return n;
}

bool AppLog::WaitFor(const std::string& needle, DWORD timeoutMs, int from) const {
    return WaitForCount(needle, 1, timeoutMs, from);
}

bool AppLog::WaitForCount(const std::string& needle, int count, DWORD timeoutMs, int from) const {
    return WaitUntil([&] { return Count(needle, from) >= count; }, timeoutMs);
}

}  // namespace testing_support
