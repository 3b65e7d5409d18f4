#include "ProcessRun.h"

#include <win/UniqueHandle.h>

#include <vector>

namespace testing_support {

DWORD RunToExit(const std::wstring& commandLine, DWORD timeoutMs) {
    std::vector<wchar_t> command(commandLine.begin(), commandLine.end());
    command.push_back(0);
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &info))
        return kRunNotStarted;
    win::UniqueHandle process(info.hProcess), thread(info.hThread);
    if (::WaitForSingleObject(process.Get(), timeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.Get(), kRunTimedOut);
        return kRunTimedOut;
    }
    DWORD code = kRunNotStarted;
    ::GetExitCodeProcess(process.Get(), &code);
    return code;
}

DWORD RunRegsvr32(const std::wstring& args) {
    return RunToExit(L"regsvr32.exe " + args);
}

SuspendedProcess CreateSuspendedProcess(const std::wstring& exe, const std::wstring& commandLine,
                                        const std::wstring& currentDir) {
    SuspendedProcess created;
    std::vector<wchar_t> command(commandLine.begin(), commandLine.end());
    command.push_back(0);
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(exe.empty() ? nullptr : exe.c_str(), command.data(), nullptr, nullptr, FALSE,
                          CREATE_SUSPENDED, nullptr, currentDir.empty() ? nullptr : currentDir.c_str(), &startup,
                          &info)) {
        created.error = ::GetLastError();
        return created;
    }
    created.process.Reset(info.hProcess);
    created.thread.Reset(info.hThread);
    return created;
}

win::UniqueHandle CreateKillOnCloseJob() {
    win::UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits))) job.Reset();
    return job;
}

}  // namespace testing_support
