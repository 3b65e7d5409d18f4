#include "ConsoleRun.h"

#include <win/UniqueHandle.h>

#include <vector>

namespace testing_support {

namespace {

void DrainPipe(HANDLE hRead, std::string* output) {
    DWORD available = 0;
    while (::PeekNamedPipe(hRead, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buf[4096];
        DWORD got = 0;
        if (!::ReadFile(hRead, buf, available < sizeof(buf) ? available : sizeof(buf), &got, nullptr) || got == 0)
            return;
        output->append(buf, got);
    }
}

}  // namespace

ConsoleRunResult RunConsole(const std::wstring& commandLine, const std::wstring& currentDir, DWORD timeoutMs,
                            const std::wstring& desktop) {
    ConsoleRunResult result;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!::CreatePipe(&hRead, &hWrite, &sa, 0)) {
        result.startError = ::GetLastError();
        return result;
    }
    win::UniqueHandle read(hRead);
    win::UniqueHandle write(hWrite);
    // Only the write end goes to the child.
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);

    std::vector<wchar_t> desktopName(desktop.begin(), desktop.end());
    desktopName.push_back(0);
    STARTUPINFOW si = {sizeof(si)};
    si.lpDesktop = desktop.empty() ? nullptr : desktopName.data();
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = INVALID_HANDLE_VALUE;
    si.hStdOutput = hWrite;
    si.hStdError = hWrite;
    PROCESS_INFORMATION pi = {};
    std::vector<wchar_t> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back(0);
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          currentDir.empty() ? nullptr : currentDir.c_str(), &si, &pi)) {
        result.startError = ::GetLastError();
        return result;
    }
    result.started = true;
    write.Reset();
    win::UniqueHandle process(pi.hProcess);
    win::UniqueHandle thread(pi.hThread);

    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        DrainPipe(read.Get(), &result.output);
        if (::WaitForSingleObject(process.Get(), 20) == WAIT_OBJECT_0) break;
        if (::GetTickCount64() >= deadline) {
            ::TerminateProcess(process.Get(), 0xDEAD);
            ::WaitForSingleObject(process.Get(), 5000);
            DrainPipe(read.Get(), &result.output);
            return result;
        }
    }
    DrainPipe(read.Get(), &result.output);
    ::GetExitCodeProcess(process.Get(), &result.exitCode);
    result.finished = true;
    return result;
}

}  // namespace testing_support
