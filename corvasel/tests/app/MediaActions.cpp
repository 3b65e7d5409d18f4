#include "MediaActions.h"
#include "AppTraceLines.h"

namespace apptest {

bool WaitForFill(AppProcess& app, int from, DWORD timeoutMs) {
    return app.Log().WaitFor(kWorkerEnd, timeoutMs, from) && app.WaitForIdle();
}

bool WaitForSettledFill(AppProcess& app) {
    int from = 0;
    for (int fill = 0; fill < 5; ++fill) {
        if (!WaitForFill(app, from)) return false;
        const std::vector<std::string> lines = app.Log().Lines();
        int end = FindLine(lines, kWorkerEnd, from);
        for (int next = end; next >= 0; next = FindLine(lines, kWorkerEnd, next + 1)) end = next;
        if (!app.Log().WaitFor(kWorkerIn, 1000, end + 1)) return true;
        from = FindLine(app.Log().Lines(), kWorkerIn, end + 1);
    }
    return false;
}

std::vector<std::string> LinesBetween(const AppLog& log, const std::string& after, const std::string& until, int from) {
    const std::vector<std::string> lines = log.Lines();
    std::vector<std::string> out;
    const int first = FindLine(lines, after, from);
    if (first < 0) return out;
    for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
        if (i > static_cast<size_t>(first) && lines[i].find(until) != std::string::npos) break;
        out.push_back(lines[i]);
    }
    return out;
}

int FindLine(const std::vector<std::string>& lines, const std::string& needle, int from) {
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int CountLines(const std::vector<std::string>& lines, const std::string& needle, int from, int to) {
    int n = 0;
    const size_t end = to < 0 ? lines.size() : static_cast<size_t>(to);
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < end && i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace apptest
