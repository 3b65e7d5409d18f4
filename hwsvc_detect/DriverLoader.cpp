#include "DriverLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <win/UniqueHandle.h>
#include <win/UniqueServiceHandle.h>

#include "HwsvcDevice.h"
#include "HwsvcGlobals.h"
#include "TestLog.h"

namespace {

const char kFirstServiceName[] = "hwsvc";
const char kDriverName[] = "hwsvc.sys";

// The service functions work on 8-bit texts; the service manager is called with UTF-16.
std::wstring Widen(const char* pszText) {
    int cch = ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, -1, nullptr, 0);
    if (cch <= 0) return std::wstring();
    std::wstring text(cch, L'\0');
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, -1, &text[0], cch);
    text.resize(cch - 1);
    return text;
}

std::string Narrow(const wchar_t* pszText) {
    int cb = ::WideCharToMultiByte(CP_THREAD_ACP, 0, pszText, -1, nullptr, 0, nullptr, nullptr);
    if (cb <= 0) return std::string();
    std::string text(cb, '\0');
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, pszText, -1, &text[0], cb, nullptr, nullptr);
    text.resize(cb - 1);
    return text;
}

win::UniqueServiceHandle OpenManager() {
    return win::UniqueServiceHandle(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

// *pdwError receives GetLastError() of a failed open, taken at once.
win::UniqueServiceHandle OpenNamedService(SC_HANDLE hManager, const char* pszServiceName, DWORD* pdwError) {
    std::wstring name = Widen(pszServiceName);
    SC_HANDLE hService = ::OpenServiceW(hManager, name.c_str(), SERVICE_ALL_ACCESS);
    *pdwError = hService ? 0 : ::GetLastError();
    return win::UniqueServiceHandle(hService);
}

bool IsStarted(DWORD dwStatus) {
    return dwStatus == 0 || dwStatus == ERROR_SERVICE_ALREADY_RUNNING;
}

}  // namespace

HANDLE LoadDriver(const wchar_t* pszDriverPath, int* pbInstalledByTool) {
    if (pbInstalledByTool) *pbInstalledByTool = 0;

    win::UniqueServiceHandle manager = OpenManager();
    if (!manager) {
        DebugPrint("LoadDriver-OpenSCManager fails\n");
        TestLogOpenSCManagerFailed();
        return INVALID_HANDLE_VALUE;
    }

    char szPath[kNameBufferSize] = {};
    char szDriver[kNameBufferSize] = {};
    char szDeviceName[kNameBufferSize] = {};
    _snprintf(szDeviceName, sizeof(szDeviceName), "\\\\.\\%s", HWSVC_DEVICE_BASE_NAME);

    bool bStarted = IsStarted(DriverStart(manager.Get(), kFirstServiceName)) ||
                    IsStarted(DriverStart(manager.Get(), kDriverName));
    if (!bStarted) {
        GetServiceName(szPath, szDriver, szDeviceName);
        DWORD dwStatus = DriverInstall(manager.Get(), Narrow(pszDriverPath).c_str(), szDriver);
        if (dwStatus != 0 && dwStatus != ERROR_SERVICE_EXISTS) {
            DebugPrint("LoadDriver-DriverInstall dwStatus=%d", static_cast<int>(dwStatus));  // no line end
            TestLogStepFailed(L"02", dwStatus, L"DriverInstall");
            return INVALID_HANDLE_VALUE;
        }
        if (pbInstalledByTool) *pbInstalledByTool = 1;
        dwStatus = DriverStart(manager.Get(), szDriver);
        if (!IsStarted(dwStatus)) {
            DebugPrint("LoadDriver-DriverStart dwStatus=%d\n", static_cast<int>(dwStatus));
            TestLogStepFailed(L"03", dwStatus, L"DriverStart");
            return INVALID_HANDLE_VALUE;
        }
    }

    DebugPrint("LoadDriver-DeviceName %s\n", szDeviceName);
    return ::CreateFileW(Widen(szDeviceName).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

int UnloadDriver(HANDLE hDevice, const wchar_t* pszDriverPath) {
    win::UniqueHandle(hDevice).Reset();  // the device is closed before the service stops

    win::UniqueServiceHandle manager = OpenManager();
    if (!manager) {
        printf("Can't connect to service control manager\n");
        return 0;
    }
    char szPath[kNameBufferSize] = {};
    char szDriver[kNameBufferSize] = {};
    char szDeviceName[kNameBufferSize] = {};
    GetServiceName(szPath, szDriver, szDeviceName);

    DWORD dwResult = DriverStop(manager.Get(), szDriver);
    if (dwResult != 0) {
        printf("Can't ControlService() in order to stop driver: %d\n", static_cast<int>(dwResult));
        return static_cast<int>(dwResult);
    }
    dwResult = DriverRemove(manager.Get(), szDriver);
    if (dwResult != 0) {
        printf("Can't DeleteService() in order to remove driver: %d\n", static_cast<int>(dwResult));
        return static_cast<int>(dwResult);
    }
    return 0;
}

void GetServiceName(char* pszPath, char* pszDriver, char* pszDeviceName) {
    _snprintf(pszDriver, kNameBufferSize, "%s", kDriverName);
    pszDriver[kNameBufferSize - 1] = 0;
    _snprintf(pszDeviceName, kNameBufferSize, "\\\\.\\%s", HWSVC_DEVICE_BASE_NAME);
    pszDeviceName[kNameBufferSize - 1] = 0;
    if (_fullpath(pszPath, kDriverName, kNameBufferSize))
        DebugPrint("GetServiceName Path %s, Driver %s, DeviceName %s\n", pszPath, pszDriver, pszDeviceName);
}

DWORD DriverInstall(SC_HANDLE hManager, const char* pszImagePath, const char* pszDriverName) {
    std::wstring name = Widen(pszDriverName);
    std::wstring imagePath = Widen(pszImagePath);
    SC_HANDLE hService = ::CreateServiceW(hManager, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                          SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                          imagePath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    DWORD dwError = hService ? 0 : ::GetLastError();
    win::UniqueServiceHandle service(hService);
    if (service) return 0;
    DebugPrint("CreateService Error %d, Driver %s, Path %s\n", static_cast<int>(dwError), pszDriverName, pszImagePath);
    return dwError;
}

DWORD DriverStart(SC_HANDLE hManager, const char* pszServiceName) {
    DWORD dwStatus = 0;
    win::UniqueServiceHandle service = OpenNamedService(hManager, pszServiceName, &dwStatus);
    if (!service) {
        DebugPrint("DriverStart - OpenService fails, Driver %s, error %d\n", pszServiceName, static_cast<int>(dwStatus));
        DebugPrint("DriverStart-End, dwStatus = %d\n", static_cast<int>(dwStatus));
        return dwStatus;
    }

    SERVICE_STATUS status = {};
    if (!::QueryServiceStatus(service.Get(), &status)) {
        dwStatus = ::GetLastError();
        // Two blanks after the comma: the line as the tool has always printed it.
        DebugPrint("DriverStart - QueryServiceStatus fails,  Driver %s, error %d\n", pszServiceName,
                   static_cast<int>(dwStatus));
    } else if (status.dwCurrentState == SERVICE_RUNNING) {
        dwStatus = ERROR_SERVICE_ALREADY_RUNNING;
    } else if (!::StartServiceW(service.Get(), 0, nullptr)) {
        dwStatus = ::GetLastError();
        DebugPrint("DriverStart - StartService fails, Driver %s, error %d\n", pszServiceName,
                   static_cast<int>(dwStatus));
    }

    service.Reset();
    DebugPrint("DriverStart-End, dwStatus = %d\n", static_cast<int>(dwStatus));
    return dwStatus;
}

DWORD DriverStop(SC_HANDLE hManager, const char* pszServiceName) {
    DWORD dwError = 0;
    win::UniqueServiceHandle service = OpenNamedService(hManager, pszServiceName, &dwError);
    if (!service) return dwError;
    SERVICE_STATUS status = {};
    if (!::ControlService(service.Get(), SERVICE_CONTROL_STOP, &status)) return ::GetLastError();
    return 0;
}

DWORD DriverRemove(SC_HANDLE hManager, const char* pszServiceName) {
    DWORD dwError = 0;
    win::UniqueServiceHandle service = OpenNamedService(hManager, pszServiceName, &dwError);
    if (!service) return dwError;
    if (!::DeleteService(service.Get())) return ::GetLastError();
    return 0;
}
