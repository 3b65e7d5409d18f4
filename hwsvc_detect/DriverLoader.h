// Loading the hwsvc driver as a kernel-driver service and opening its device, and removing the
// service again. Failed loading steps go to the test log X:\jemHwsvcTestLog.ini; with "/debug"
// the steps print their progress. Called on the tool's one thread.
#pragma once
#include <windows.h>

// Size of the 8-bit name buffers of GetServiceName.
const int kNameBufferSize = 260;

// Returns the device handle, or INVALID_HANDLE_VALUE when any step failed. *pbInstalledByTool
// (when given) becomes 1 once this call installed the service or found "hwsvc.sys" present.
HANDLE LoadDriver(const wchar_t* pszDriverPath, int* pbInstalledByTool);

// Closes the device, then stops and deletes "hwsvc.sys". 0 on success and when the service
// control manager cannot be reached; otherwise the Windows error of the stop or delete.
int UnloadDriver(HANDLE hDevice, const wchar_t* pszDriverPath);

// Fills the 8-bit buffers (kNameBufferSize bytes each): the absolute path of "hwsvc.sys" in the
// current directory, the driver name "hwsvc.sys" and the device path "\\.\hwsvc".
void GetServiceName(char* pszPath, char* pszDriver, char* pszDeviceName);

// 0 or the Windows error of CreateService.
DWORD DriverInstall(SC_HANDLE hManager, const char* pszImagePath, const char* pszDriverName);
// 0 started, 1056 already running, else the Windows error.
DWORD DriverStart(SC_HANDLE hManager, const char* pszServiceName);
DWORD DriverStop(SC_HANDLE hManager, const char* pszServiceName);
DWORD DriverRemove(SC_HANDLE hManager, const char* pszServiceName);
