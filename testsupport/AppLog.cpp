#include "AppLog.h"

#include "FileUtil.h"

namespace testing_support {

bool AppLog::Exists() const {
    return FileExists(m_path);
}

std::string AppLog::Text() const {
    return ReadFileBytes(m_path);
}

std::vector<std::string> AppLog::Lines() const {
    const std::string text = Text();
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
