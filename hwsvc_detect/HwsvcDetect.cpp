// hwsvc_detect: asks the notebook's BIOS, through the hwsvc driver, about one machine feature
// (or switches BT or 3G) and answers with the process exit code. One thread, one command per run.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include <win/UniqueHandle.h>

#include "BiosService.h"
#include "DriverLoader.h"
#include "FeatureCommands.h"
#include "HwsvcGlobals.h"

namespace {

const int kExitUsage = 90001;
const int kExitCommandNotSupported = 90002;
const int kExitNoCurrentDirectory = 90003;
const int kExitDriverNotLoaded = 90004;

const int kLoadAttempts = 4;
const DWORD kLoadRetryPauseMs = 1000;

typedef int (*FeatureHandler)(HANDLE* phDevice);

struct Command {
    const wchar_t* pszName;
    FeatureHandler pfnHandler;  // nullptr: UnloadDriver
};

// Tried in this order.
const Command kCommands[] = {
    {L"Get8021", Get8021},
    {L"GetVGA", GetVGA},
    {L"GetBT", GetBT},
    {L"GetPANEL", GetPANEL},
    {L"UnloadDriver", nullptr},
    {L"GetFP", GetFP},
    {L"GetCCD", GetCCD},
    {L"GetTouchPad", GetTouchPad},
    {L"Get3G", Get3G},
    {L"GetCPU", GetCPU},
    {L"GetODD", GetODD},
    {L"GetTPM", GetTPM},
    {L"GetGS", GetGS},
    {L"GetSC", GetSC},
    {L"Get3GBRAND", Get3GBRAND},
    {L"GetSUBBRAND", GetSUBBRAND},
    {L"GetBTBRAND", GetBTBRAND},
    {L"EnBT", EnBT},
    {L"DisBT", DisBT},
    {L"En3G", En3G},
    {L"Dis3G", Dis3G},
};

const Command* FindCommand(const wchar_t* pszCommand) {
    for (const Command& command : kCommands)
        if (_wcsicmp(pszCommand, command.pszName) == 0) return &command;
    return nullptr;
}

bool CanReadCurrentDirectory() {
    wchar_t szDirectory[MAX_PATH];
    DWORD cch = ::GetCurrentDirectoryW(MAX_PATH, szDirectory);
    return cch != 0 && cch < MAX_PATH;
}

// The tool's folder (up to and including the last backslash) followed by "hwsvc.sys";
// "hwsvc.sys" alone when the executable's path cannot be obtained whole.
std::wstring DriverPathBesideExecutable() {
    wchar_t szExe[MAX_PATH];
    DWORD cch = ::GetModuleFileNameW(nullptr, szExe, MAX_PATH);
    std::wstring path;
    if (cch != 0 && cch < MAX_PATH) {
        path.assign(szExe, cch);
        size_t slash = path.find_last_of(L'\\');
        path.erase(slash == std::wstring::npos ? 0 : slash + 1);
    }
    return path + L"hwsvc.sys";
}

void PrintUsage() {
    printf("Usage: \n");
    printf("  hwsvc_detect.exe /ST:GetVGA\n");
    printf("  hwsvc_detect.exe /ST:GetVGA /debug\n");
}

}  // namespace

int wmain(int argc, wchar_t* argv[], wchar_t* envp[]) {
    if (!CanReadCurrentDirectory()) return kExitNoCurrentDirectory;
    if (argc < 2) {
        PrintUsage();
        return kExitUsage;
    }

    const wchar_t* pszCommand = L"";
    for (int i = 1; i < argc; ++i) {
        if (_wcsnicmp(argv[i], L"/ST:", 4) == 0)
            pszCommand = argv[i] + 4;
        else if (_wcsicmp(argv[i], L"/debug") == 0)
            g_bDebug = 1;
    }

    g_bWow64 = IsWow64();
    std::wstring driverPath = DriverPathBesideExecutable();

    int bInstalledByTool = 0;
    win::UniqueHandle device(LoadDriver(driverPath.c_str(), &bInstalledByTool));
    for (int attempt = 1; !device && attempt < kLoadAttempts; ++attempt) {
        ::Sleep(kLoadRetryPauseMs);
        device.Reset(LoadDriver(driverPath.c_str(), &bInstalledByTool));
    }
    if (!device) return kExitDriverNotLoaded;

    int nAnswer;
    bool bUnloaded = false;
    const Command* pCommand = FindCommand(pszCommand);
    if (!pCommand) {
        printf("ERROR_COMMAND_NOT_SUPPORT\n");
        nAnswer = kExitCommandNotSupported;
    } else if (!pCommand->pfnHandler) {
        nAnswer = UnloadDriver(device.Release(), driverPath.c_str());
        bUnloaded = true;
    } else {
        HANDLE hDevice = device.Get();
        nAnswer = pCommand->pfnHandler(&hDevice);
    }

    if (bInstalledByTool == 1 && !bUnloaded) {
        DebugPrint("UnloadDriver by myself\n");
        UnloadDriver(device.Release(), driverPath.c_str());
    }
    DebugPrint("The result is %d\n", nAnswer);
    return nAnswer;
}
