#include "ShellStandinRegistrar.h"

#include <win/UniqueHandle.h>
#include <win/UniqueRegKey.h>
#include <win/UniqueServiceHandle.h>

#include <cwchar>
#include <vector>

#include "OpenHandlerContract.h"
#include "ShellNotifyProtocol.h"

namespace shellnotify {

const wchar_t* const ShellStandinRegistrar::kJpegProgId = L"GlimmoraTestbed.jpgfile";
const wchar_t* const ShellStandinRegistrar::kAviProgId = L"GlimmoraTestbed.avifile";

namespace {

struct Association {
    const wchar_t* extension;
    const wchar_t* const* progId;
};
const Association kAssociations[] = {{L".jpg", &ShellStandinRegistrar::kJpegProgId},
                                     {L".avi", &ShellStandinRegistrar::kAviProgId}};

const DWORD kServiceWaitMs = 10000;
// A prefix that has just started refuses service starts for a while (1055, 1053).
const DWORD kStartRetryMs = 30000;

HRESULT Fail(std::wstring* error, const std::wstring& what, HRESULT hr) {
    if (error) {
        wchar_t code[16];
        _snwprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
        code[15] = 0;
        *error = what + L" (" + code + L")";
    }
    return hr;
}

HRESULT Win32(LSTATUS status) { return HRESULT_FROM_WIN32(status); }

LSTATUS SetString(HKEY key, const wchar_t* name, const std::wstring& value) {
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The default value of HKCR\<key>: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no value) or
// ERROR_PATH_NOT_FOUND-like errors when the key itself is missing (keyExists false).
LSTATUS ReadDefault(const std::wstring& key, bool* keyExists, bool* valueExists, std::wstring* value) {
    *keyExists = *valueExists = false;
    value->clear();
    win::UniqueRegKey handle;
    LSTATUS status = ::RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, handle.Put());
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    *keyExists = true;
    DWORD bytes = 0;
    status = ::RegGetValueW(handle.Get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, 0);
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    status = ::RegGetValueW(handle.Get(), nullptr, nullptr, RRF_RT_REG_SZ, nullptr, text.data(), &bytes);
    if (status != ERROR_SUCCESS) return status;
    *valueExists = true;
    value->assign(text.data());
    return ERROR_SUCCESS;
}

std::wstring PreviousValueName(const Association& association) { return std::wstring(L"Previous ") + association.extension; }
std::wstring CreatedValueName(const Association& association) { return std::wstring(L"Created ") + association.extension; }

HRESULT WriteProgId(const std::wstring& progId, const std::wstring& command) {
    win::UniqueRegKey key, commandKey;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, progId.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_WRITE, nullptr, key.Put(), nullptr);
    if (status == ERROR_SUCCESS) status = SetString(key.Get(), nullptr, L"Glimmora Testbed open handler");
    if (status == ERROR_SUCCESS)
        status = ::RegCreateKeyExW(key.Get(), L"shell\\open\\command", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                   nullptr, commandKey.Put(), nullptr);
    if (status == ERROR_SUCCESS) status = SetString(commandKey.Get(), nullptr, command);
    return Win32(status);
}

HRESULT Associate(HKEY bookkeeping, const Association& association) {
    bool keyExists, valueExists;
    std::wstring current;
    LSTATUS status = ReadDefault(association.extension, &keyExists, &valueExists, &current);
    if (status != ERROR_SUCCESS) return Win32(status);
    if (valueExists && current == *association.progId) return S_OK;  // installed before: keep what it kept
    // What the extension named before, so that the removal can give it back.
    ::RegDeleteValueW(bookkeeping, PreviousValueName(association).c_str());
    ::RegDeleteValueW(bookkeeping, CreatedValueName(association).c_str());
    if (valueExists) status = SetString(bookkeeping, PreviousValueName(association).c_str(), current);
    if (status == ERROR_SUCCESS && !keyExists) {
        const DWORD created = 1;
        status = ::RegSetValueExW(bookkeeping, CreatedValueName(association).c_str(), 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&created), sizeof(created));
    }
    if (status != ERROR_SUCCESS) return Win32(status);
    win::UniqueRegKey key;
    status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, association.extension, 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_WRITE, nullptr, key.Put(), nullptr);
    if (status == ERROR_SUCCESS) status = SetString(key.Get(), nullptr, *association.progId);
    return Win32(status);
}

HRESULT Dissociate(HKEY bookkeeping, const Association& association) {
    bool keyExists, valueExists;
    std::wstring current;
    LSTATUS status = ReadDefault(association.extension, &keyExists, &valueExists, &current);
    if (status != ERROR_SUCCESS) return Win32(status);
    if (!valueExists || current != *association.progId) return S_OK;  // not ours (any more): left alone
    win::UniqueRegKey key;
    status = ::RegOpenKeyExW(HKEY_CLASSES_ROOT, association.extension, 0, KEY_READ | KEY_WRITE, key.Put());
    if (status != ERROR_SUCCESS) return Win32(status);

    wchar_t previous[512] = {};
    DWORD bytes = sizeof(previous) - sizeof(wchar_t);
    DWORD created = 0, createdBytes = sizeof(created);
    const bool hadPrevious = bookkeeping && ::RegGetValueW(bookkeeping, nullptr, PreviousValueName(association).c_str(),
                                                           RRF_RT_REG_SZ, nullptr, previous, &bytes) == ERROR_SUCCESS;
    const bool wasCreated = bookkeeping &&
                            ::RegGetValueW(bookkeeping, nullptr, CreatedValueName(association).c_str(), RRF_RT_REG_DWORD,
                                           nullptr, &created, &createdBytes) == ERROR_SUCCESS &&
                            created == 1;
    if (hadPrevious) return Win32(SetString(key.Get(), nullptr, previous));
    status = ::RegDeleteValueW(key.Get(), nullptr);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return Win32(status);
    if (!wasCreated) return S_OK;
    DWORD subKeys = 0, values = 0;
    status = ::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                                nullptr, nullptr, nullptr);
    key.Reset();
    // Whatever others put into the key since keeps it.
    if (status == ERROR_SUCCESS && subKeys == 0 && values == 0) status = ::RegDeleteKeyW(HKEY_CLASSES_ROOT, association.extension);
    return status == ERROR_FILE_NOT_FOUND ? S_OK : Win32(status);
}

win::UniqueServiceHandle OpenManager() {
    return win::UniqueServiceHandle(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

bool QueryStatus(SC_HANDLE service, SERVICE_STATUS_PROCESS* status) {
    DWORD bytes = 0;
    return ::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(status), sizeof(*status),
                                  &bytes) != FALSE;
}

// Waits while the service is in `pending`; true when it reached `wanted`.
bool WaitForState(SC_HANDLE service, DWORD pending, DWORD wanted) {
    const ULONGLONG deadline = ::GetTickCount64() + kServiceWaitMs;
    SERVICE_STATUS_PROCESS status = {};
    while (QueryStatus(service, &status) && status.dwCurrentState == pending && ::GetTickCount64() < deadline)
        ::Sleep(20);
    return QueryStatus(service, &status) && status.dwCurrentState == wanted;
}

// Stops the service; one that does not stop in time (its process stuck) is ended: it is ours,
// and a new install must be able to replace it.
bool StopService(SC_HANDLE service) {
    SERVICE_STATUS_PROCESS status = {};
    if (!QueryStatus(service, &status)) return false;
    if (status.dwCurrentState == SERVICE_STOPPED) return true;
    if (status.dwCurrentState != SERVICE_STOP_PENDING) {
        SERVICE_STATUS plain = {};
        if (!::ControlService(service, SERVICE_CONTROL_STOP, &plain) && ::GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
            return false;
    }
    if (WaitForState(service, SERVICE_STOP_PENDING, SERVICE_STOPPED)) return true;
    if (!QueryStatus(service, &status)) return false;
    if (!status.dwProcessId) return true;
    win::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, status.dwProcessId));
    if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;  // already gone
    ::TerminateProcess(process.Get(), ERROR_SERVICE_REQUEST_TIMEOUT);
    return ::WaitForSingleObject(process.Get(), kServiceWaitMs) == WAIT_OBJECT_0;
}

// Whether the running service's process started before its program file was last written.
bool RunsAnOlderBuild(const SERVICE_STATUS_PROCESS& status, const std::wstring& program) {
    win::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, status.dwProcessId));
    FILETIME created, exited, kernel, user;
    WIN32_FILE_ATTRIBUTE_DATA file;
    if (!process || !::GetProcessTimes(process.Get(), &created, &exited, &kernel, &user) ||
        !::GetFileAttributesExW(program.c_str(), GetFileExInfoStandard, &file))
        return false;
    return ::CompareFileTime(&file.ftLastWriteTime, &created) > 0;
}

}  // namespace

ShellStandinRegistrar::ShellStandinRegistrar(std::wstring moduleFolder) : m_moduleFolder(std::move(moduleFolder)) {}

bool ShellStandinRegistrar::Installed() {
    win::UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return false;
    win::UniqueServiceHandle service(::OpenServiceW(manager.Get(), kServiceName, SERVICE_QUERY_STATUS));
    return static_cast<bool>(service);
}

HRESULT ShellStandinRegistrar::Install(std::wstring* error) {
    for (const wchar_t* name : {kServiceProgram, kHookModule, kOpenHandlerProgram}) {
        const std::wstring path = m_moduleFolder + name;
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return Fail(error, L"missing component " + path, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    }
    win::UniqueRegKey bookkeeping;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, kOpenHandlerKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_READ | KEY_WRITE, nullptr, bookkeeping.Put(), nullptr);
    if (status == ERROR_SUCCESS)
        status = SetString(bookkeeping.Get(), kOpenHandlerLogValue, m_moduleFolder + kOpenHandlerLogName);
    if (status != ERROR_SUCCESS) return Fail(error, L"cannot write the open handler's key", Win32(status));
    const std::wstring command = L"\"" + m_moduleFolder + kOpenHandlerProgram + L"\" \"%1\"";
    for (const Association& association : kAssociations) {
        HRESULT hr = WriteProgId(*association.progId, command);
        if (SUCCEEDED(hr)) hr = Associate(bookkeeping.Get(), association);
        if (FAILED(hr)) return Fail(error, std::wstring(L"cannot register the open handler of ") + association.extension, hr);
    }
    return InstallService(error);
}

HRESULT ShellStandinRegistrar::Uninstall(std::wstring* error) {
    HRESULT hr = UninstallService(error);
    if (FAILED(hr)) return hr;
    win::UniqueRegKey bookkeeping;
    ::RegOpenKeyExW(HKEY_CURRENT_USER, kOpenHandlerKey, 0, KEY_READ, bookkeeping.Put());
    for (const Association& association : kAssociations) {
        hr = Dissociate(bookkeeping.Get(), association);
        if (FAILED(hr)) return Fail(error, std::wstring(L"cannot restore the association of ") + association.extension, hr);
        const LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, *association.progId);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return Fail(error, std::wstring(L"cannot remove ") + *association.progId, Win32(status));
    }
    bookkeeping.Reset();
    const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, kOpenHandlerKey);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return Fail(error, L"cannot remove the open handler's key", Win32(status));
    return S_OK;
}

HRESULT ShellStandinRegistrar::InstallService(std::wstring* error) {
    win::UniqueServiceHandle manager = OpenManager();
    if (!manager) {
        const DWORD opened = ::GetLastError();
        return Fail(error, L"no service manager", HRESULT_FROM_WIN32(opened));
    }
    const std::wstring program = m_moduleFolder + kServiceProgram;
    const std::wstring commandLine = L"\"" + program + L"\"";
    win::UniqueServiceHandle service(::OpenServiceW(manager.Get(), kServiceName, SERVICE_ALL_ACCESS));
    if (service) {
        if (!::ChangeServiceConfigW(service.Get(), SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                    commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                    kServiceDisplayName)) {
            const DWORD changed = ::GetLastError();
            return Fail(error, L"cannot update the shell notification service", HRESULT_FROM_WIN32(changed));
        }
    } else {
        service.Reset(::CreateServiceW(manager.Get(), kServiceName, kServiceDisplayName, SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL,
                                       commandLine.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
        if (!service) {
            const DWORD created = ::GetLastError();
            return Fail(error, L"cannot create the shell notification service", HRESULT_FROM_WIN32(created));
        }
    }

    SERVICE_STATUS_PROCESS status = {};
    if (!QueryStatus(service.Get(), &status)) {
        const DWORD queried = ::GetLastError();
        return Fail(error, L"cannot query the shell notification service", HRESULT_FROM_WIN32(queried));
    }
    if (status.dwCurrentState == SERVICE_START_PENDING)
        WaitForState(service.Get(), SERVICE_START_PENDING, SERVICE_RUNNING);
    if (QueryStatus(service.Get(), &status) && status.dwCurrentState == SERVICE_RUNNING &&
        !RunsAnOlderBuild(status, program))
        return S_OK;
    if (!StopService(service.Get()))
        return Fail(error, L"cannot stop the shell notification service", HRESULT_FROM_WIN32(ERROR_SERVICE_REQUEST_TIMEOUT));

    const ULONGLONG deadline = ::GetTickCount64() + kStartRetryMs;
    while (!::StartServiceW(service.Get(), 0, nullptr)) {
        const DWORD started = ::GetLastError();
        if (started == ERROR_SERVICE_ALREADY_RUNNING) break;
        if ((started != ERROR_SERVICE_DATABASE_LOCKED && started != ERROR_SERVICE_REQUEST_TIMEOUT) ||
            ::GetTickCount64() >= deadline)
            return Fail(error, L"cannot start the shell notification service", HRESULT_FROM_WIN32(started));
        ::Sleep(200);
    }
    if (!WaitForState(service.Get(), SERVICE_START_PENDING, SERVICE_RUNNING)) {
        const DWORD exitCode = QueryStatus(service.Get(), &status) ? status.dwWin32ExitCode : ERROR_SERVICE_REQUEST_TIMEOUT;
        return Fail(error, L"the shell notification service did not start",
                    HRESULT_FROM_WIN32(exitCode ? exitCode : ERROR_SERVICE_REQUEST_TIMEOUT));
    }
    return S_OK;
}

HRESULT ShellStandinRegistrar::UninstallService(std::wstring* error) {
    win::UniqueServiceHandle manager = OpenManager();
    if (!manager) {
        const DWORD opened = ::GetLastError();
        return Fail(error, L"no service manager", HRESULT_FROM_WIN32(opened));
    }
    win::UniqueServiceHandle service(::OpenServiceW(manager.Get(), kServiceName, SERVICE_ALL_ACCESS));
    if (!service) {
        const DWORD opened = ::GetLastError();
        if (opened == ERROR_SERVICE_DOES_NOT_EXIST) return S_OK;
        return Fail(error, L"cannot open the shell notification service", HRESULT_FROM_WIN32(opened));
    }
    if (!StopService(service.Get()))
        return Fail(error, L"cannot stop the shell notification service", HRESULT_FROM_WIN32(ERROR_SERVICE_REQUEST_TIMEOUT));
    if (!::DeleteService(service.Get())) {
        const DWORD deleted = ::GetLastError();
        if (deleted != ERROR_SERVICE_MARKED_FOR_DELETE)
            return Fail(error, L"cannot delete the shell notification service", HRESULT_FROM_WIN32(deleted));
    }
    // The manager removes a deleted service only once its process is gone and every handle is
    // closed; a loaded machine can take a while, and a following install must find it gone.
    service.Reset();
    const ULONGLONG deadline = ::GetTickCount64() + kServiceWaitMs;
    for (;;) {
        win::UniqueServiceHandle still(::OpenServiceW(manager.Get(), kServiceName, SERVICE_QUERY_STATUS));
        if (!still) break;
        if (::GetTickCount64() >= deadline)
            return Fail(error, L"the shell notification service stays after its deletion",
                        HRESULT_FROM_WIN32(ERROR_SERVICE_MARKED_FOR_DELETE));
        still.Reset();
        ::Sleep(50);
    }
    return S_OK;
}

}  // namespace shellnotify
