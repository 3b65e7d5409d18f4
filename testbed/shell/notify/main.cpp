// tbshellnotify.exe: the test bed's service that makes Wine tell registered windows about
// files other programs change in My Pictures and My Videos (ShellNotifyService). Installed in
// the test prefix only, by testbed_register (service "GlimmoraTestbedShell", automatic start).
#include <windows.h>

#include <win/UniqueHandle.h>

#include "ShellNotifyProtocol.h"
#include "ShellNotifyService.h"

namespace {

SERVICE_STATUS_HANDLE g_statusHandle = nullptr;
win::UniqueHandle g_stop;

void Report(DWORD state, DWORD exitCode = NO_ERROR) {
    SERVICE_STATUS status = {};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = exitCode;
    status.dwWaitHint = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING ? 10000 : 0;
    ::SetServiceStatus(g_statusHandle, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*) {
    if (control == SERVICE_CONTROL_STOP || control == SERVICE_CONTROL_SHUTDOWN) {
        Report(SERVICE_STOP_PENDING);
        ::SetEvent(g_stop.Get());
        return NO_ERROR;
    }
    return control == SERVICE_CONTROL_INTERROGATE ? NO_ERROR : ERROR_CALL_NOT_IMPLEMENTED;
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD chars = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, chars < MAX_PATH ? chars : 0);
    return program.substr(0, program.find_last_of(L'\\') + 1);
}

void WINAPI ServiceMain(DWORD, LPWSTR*) {
    g_statusHandle = ::RegisterServiceCtrlHandlerExW(shellnotify::kServiceName, Control, nullptr);
    if (!g_statusHandle) return;
    Report(SERVICE_START_PENDING);
    g_stop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!g_stop) {
        Report(SERVICE_STOPPED, ::GetLastError());
        return;
    }
    DWORD result = ERROR_OUTOFMEMORY;
    try {
        shellnotify::ShellNotifyService service(ProgramFolder(), g_stop.Get());
        result = service.Run([] { Report(SERVICE_RUNNING); });
    } catch (...) {
    }
    Report(SERVICE_STOPPED, result);
}

}  // namespace

int wmain() {
    SERVICE_TABLE_ENTRYW table[] = {{const_cast<LPWSTR>(shellnotify::kServiceName), ServiceMain}, {nullptr, nullptr}};
    return ::StartServiceCtrlDispatcherW(table) ? 0 : static_cast<int>(::GetLastError());
}
