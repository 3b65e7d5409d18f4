// Trace log benchmark: prints cost ratios measured side by side in one run.
//   1. a trace call at level 0 against a call of an empty function (goal: at most 2)
//   2. a level-3 line against a raw WriteFile append of the same bytes (goal: at most 3)
//   3. a level-3 line against OutputDebugStringW of the line plus the raw append, the least any
//      level-3 line costs, since it goes to the debugger and the file (goal: at most 1.3)
#include <windows.h>

#include <cstdio>
#include <string>

#include "SideBySide.h"
#include "TraceLog.h"

using testing_support::SideBySide;

namespace {

__attribute__((noinline)) void EmptyCall(const char* format, ...) {
    asm volatile("" ::"r"(format) : "memory");
}

}  // namespace

int main() {
    const int kCalls = 2000000;
    double tTrace = 0, tEmpty = 0;
    g_nLogLevel = 0;
    double r1 = SideBySide(
        15, [&] { for (int i = 0; i < kCalls; ++i) TraceLog("CCorvaselDlg::OnSnap [IN] %d", i); },
        [&] { for (int i = 0; i < kCalls; ++i) EmptyCall("CCorvaselDlg::OnSnap [IN] %d", i); }, &tTrace, &tEmpty);
    std::printf("trace call at level 0 vs empty function call: ratio %.2f (goal <= 2)  [%.2f ns vs %.2f ns]\n", r1,
                tTrace / kCalls * 1e9, tEmpty / kCalls * 1e9);

    // Level 3: the line goes to the debugger and to corvasel.log next to this program.
    const int kLines = 5000;
    g_LogFile.Close();
    ::DeleteFileW(g_LogFile.GetPath());
    std::wstring rawPath = std::wstring(g_LogFile.GetPath()) + L".raw";
    HANDLE raw = ::CreateFileW(rawPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const std::string rawLine = "12/16/26 23:59:59\t[corvasel] CCorvaselDlg::OnSnap [IN] 1234\r\n";
    g_nLogLevel = 3;
    const wchar_t* wide = L"[corvasel] CCorvaselDlg::OnSnap [IN] 1234";
    auto rawAppend = [&] {
        LARGE_INTEGER zero = {};
        ::SetFilePointerEx(raw, zero, nullptr, FILE_END);
        DWORD written;
        ::WriteFile(raw, rawLine.data(), static_cast<DWORD>(rawLine.size()), &written, nullptr);
    };
    auto lines = [&] {
        for (int i = 0; i < kLines; ++i) TraceLog("CCorvaselDlg::OnSnap [IN] %d", 1000 + i % 9000);
    };
    double tLine = 0, tRaw = 0, tLine2 = 0, tFloor = 0;
    double r2 = SideBySide(
        15, lines, [&] { for (int i = 0; i < kLines; ++i) rawAppend(); }, &tLine, &tRaw);
    double r3 = SideBySide(
        15, lines,
        [&] {
            for (int i = 0; i < kLines; ++i) {
                ::OutputDebugStringW(wide);
                rawAppend();
            }
        },
        &tLine2, &tFloor);
    g_nLogLevel = 0;
    ::CloseHandle(raw);
    g_LogFile.Close();
    ::DeleteFileW(rawPath.c_str());
    ::DeleteFileW(g_LogFile.GetPath());
    std::printf("level-3 line vs raw WriteFile append: ratio %.2f (goal <= 3)  [%.2f us vs %.2f us]\n", r2,
                tLine / kLines * 1e6, tRaw / kLines * 1e6);
    std::printf("level-3 line vs OutputDebugStringW plus the raw append: ratio %.2f (goal <= 1.3)"
                "  [%.2f us vs %.2f us]\n",
                r3, tLine2 / kLines * 1e6, tFloor / kLines * 1e6);

    // Where a level-3 line's time goes: the platform's debugger output is part of every line.
    double tOds = 0, tEmpty2 = 0;
    SideBySide(
        15, [&] { for (int i = 0; i < kLines; ++i) ::OutputDebugStringW(wide); },
        [&] { for (int i = 0; i < kLines; ++i) EmptyCall("x", i); }, &tOds, &tEmpty2);
    std::printf("  of which OutputDebugStringW alone: %.2f us\n", tOds / kLines * 1e6);
    return 0;
}
