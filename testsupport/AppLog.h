// AppLog: reads a program's trace log file (corvasel.log) while the program writes it. Lines
// are compared as the file holds them (ANSI, "MM/DD/YY HH:MM:SS<TAB>[tag] text"); a needle
// matches a line that contains it anywhere.
//
// Threads: any; each call reads the file afresh (shared with the writer).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Wait.h"

namespace testing_support {

class AppLog {
public:
    explicit AppLog(std::wstring path) : m_path(std::move(path)) {}

    const std::wstring& Path() const { return m_path; }
    bool Exists() const;
    // The whole file; empty when it does not exist.
    std::string Text() const;
    // Its lines without line ends; a last line still being written counts as a line.
    std::vector<std::string> Lines() const;
    int LineCount() const { return static_cast<int>(Lines().size()); }

    // Lines from index `from` on (0: all) that contain the needle.
    int Count(const std::string& needle, int from = 0) const;
    bool Contains(const std::string& needle, int from = 0) const { return Count(needle, from) > 0; }
    // Waits until a line from index `from` on contains the needle; pass LineCount() taken before
    // an action to wait for a line the action writes.
    bool WaitFor(const std::string& needle, DWORD timeoutMs = kAppWaitMs, int from = 0) const;
    // Waits until at least `count` lines from index `from` on contain the needle.
    bool WaitForCount(const std::string& needle, int count, DWORD timeoutMs = kAppWaitMs, int from = 0) const;

    // The same by a mark, the file's size in bytes taken before an action: only what was written
    // after it is read, so that a long run's log is not read whole at every poll.
    ULONGLONG Mark() const;
    std::vector<std::string> LinesSince(ULONGLONG mark) const;
    int CountSince(const std::string& needle, ULONGLONG mark) const;
    bool ContainsSince(const std::string& needle, ULONGLONG mark) const { return CountSince(needle, mark) > 0; }
    bool WaitForSince(const std::string& needle, ULONGLONG mark, DWORD timeoutMs = kAppWaitMs) const;
    // The mark of the first line after `mark` that contains the needle (its start), and the mark
    // right after that line; none: -1.
    LONGLONG MarkOf(const std::string& needle, ULONGLONG mark) const;
    LONGLONG MarkAfter(const std::string& needle, ULONGLONG mark) const;

private:
    std::string TextSince(ULONGLONG mark) const;

    std::wstring m_path;
};

}  // namespace testing_support
