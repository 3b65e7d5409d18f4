#include "DebugRun.h"

#include <win/UniqueHandle.h>

namespace testing_support {

namespace {

std::wstring ReadDebugString(HANDLE hProcess, const OUTPUT_DEBUG_STRING_INFO& info) {
    std::wstring text;
    if (!info.lpDebugStringData || info.nDebugStringLength == 0) return text;
    if (info.fUnicode) {
        std::vector<wchar_t> buf(info.nDebugStringLength);
        SIZE_T got = 0;
        if (::ReadProcessMemory(hProcess, info.lpDebugStringData, buf.data(), buf.size() * sizeof(wchar_t), &got))
            text.assign(buf.data(), wcsnlen(buf.data(), got / sizeof(wchar_t)));
    } else {
        std::vector<char> buf(info.nDebugStringLength);
        SIZE_T got = 0;
        if (::ReadProcessMemory(hProcess, info.lpDebugStringData, buf.data(), buf.size(), &got)) {
            int len = static_cast<int>(strnlen(buf.data(), got));
            int cch = ::MultiByteToWideChar(CP_ACP, 0, buf.data(), len, nullptr, 0);
            text.resize(cch);
            if (cch) ::MultiByteToWideChar(CP_ACP, 0, buf.data(), len, &text[0], cch);
        }
    }
    return text;
}

}  // namespace

DebugRunResult RunUnderDebugger(const std::wstring& commandLine, const std::wstring& currentDir, DWORD timeoutMs) {
    DebugRunResult result;
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    std::vector<wchar_t> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back(0);
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                          currentDir.empty() ? nullptr : currentDir.c_str(), &si, &pi))
        return result;
    result.started = true;
    win::UniqueHandle process(pi.hProcess);
    win::UniqueHandle thread(pi.hThread);

    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) {
            ::TerminateProcess(process.Get(), 0xDEAD);
            ::DebugActiveProcessStop(pi.dwProcessId);
            return result;
        }
        DEBUG_EVENT ev = {};
        if (!::WaitForDebugEvent(&ev, static_cast<DWORD>(deadline - now))) continue;
        DWORD status = DBG_CONTINUE;
        switch (ev.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (ev.u.CreateProcessInfo.hFile) ::CloseHandle(ev.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (ev.u.LoadDll.hFile) ::CloseHandle(ev.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            result.debugStrings.push_back(ReadDebugString(process.Get(), ev.u.DebugString));
            break;
        case EXCEPTION_DEBUG_EVENT:
            if (ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            result.exitCode = ev.u.ExitProcess.dwExitCode;
            result.finished = true;
            ::ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
            return result;
        default:
            break;
        }
        ::ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
    }
}

}  // namespace testing_support
