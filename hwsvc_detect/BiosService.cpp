#include "BiosService.h"

#include <cstring>
#include <cwchar>

#include <win/UniqueVirtualMemory.h>

#include "HwsvcDevice.h"

namespace {

// The register texts are cut to their first four characters before they are parsed.
int ParseRegisterText(const wchar_t* pszText, unsigned short* pValue) {
    wchar_t szCut[5] = {};
    wcsncpy(szCut, pszText, 4);
    return ParseHexWord(szCut, pValue);
}

bool SendBuffered(HANDLE hDevice, BiosRegisterRecord* pRequest, BiosRegisterRecord* pAnswer) {
    DWORD cbReturned = 0;
    return ::DeviceIoControl(hDevice, IOCTL_BIOS_SERVICE, pRequest, sizeof(*pRequest), pAnswer, sizeof(*pAnswer),
                             &cbReturned, nullptr) != FALSE;
}

// Under WOW64 the driver writes into a fresh 65535-byte region; only the record's first 278
// bytes are taken from it.
bool SendDirect(HANDLE hDevice, BiosRegisterRecord* pRequest, BiosRegisterRecord* pAnswer) {
    win::UniqueVirtualMemory region(
        ::VirtualAlloc(nullptr, HWSVC_DIRECT_REGION_SIZE, MEM_RESERVE, PAGE_READWRITE));
    if (!region) return false;
    if (!::VirtualAlloc(region.Get(), HWSVC_DIRECT_REGION_SIZE, MEM_COMMIT, PAGE_READWRITE)) return false;
    DWORD cbReturned = 0;
    if (!::DeviceIoControl(hDevice, IOCTL_BIOS_SERVICE_DIRECT, pRequest, sizeof(*pRequest), region.Get(),
                           HWSVC_DIRECT_REGION_SIZE, &cbReturned, nullptr))
        return false;
    memcpy(pAnswer, region.Get(), HWSVC_ANSWER_BYTES);
    return true;
}

}  // namespace

int ParseHexWord(const wchar_t* pszText, unsigned short* pValue) {
    wchar_t* pEnd = nullptr;
    long lValue = wcstol(pszText, &pEnd, 16);
    if (*pEnd != L'\0') return 0;
    *pValue = static_cast<unsigned short>(lValue & 0xFFFF);
    return 1;
}

int CallBiosService(HANDLE hDevice, const wchar_t* pszAX, const wchar_t* pszBX, unsigned short* pAX,
                    unsigned short* pBX, unsigned short* pCX, unsigned short* pDX, int bWow64) {
    BiosRegisterRecord request = {};
    unsigned short usAX = 0;
    unsigned short usBX = 0;
    if (!ParseRegisterText(pszAX, &usAX)) return kBiosRequestFailed;
    if (!ParseRegisterText(pszBX, &usBX)) return kBiosRequestFailed;
    request.AX = usAX;
    request.BX = usBX;
    unsigned short usZero = 0;
    ParseHexWord(L"0000", &usZero);
    request.CX = usZero;
    request.DX = usZero;
    request.Reg16A = usZero;
    request.Reg16B = usZero;
    request.Reg32A = 0;

    BiosRegisterRecord answer = {};
    bool bSent = bWow64 ? SendDirect(hDevice, &request, &answer) : SendBuffered(hDevice, &request, &answer);
    if (!bSent) return kBiosRequestFailed;

    if ((answer.AX >> 8) == 0x86) return kBiosUnsupported;
    if (answer.CallStatus != 0) return kBiosCallFailed;
    *pAX = answer.AX;
    *pBX = answer.BX;
    *pCX = answer.CX;
    *pDX = answer.DX;
    return kBiosOk;
}

BOOL IsWow64() {
    typedef BOOL(WINAPI * IsWow64ProcessFn)(HANDLE, PBOOL);
    HMODULE hKernel = ::GetModuleHandleW(L"KERNEL32");
    if (!hKernel) return FALSE;
    auto pfnIsWow64Process = reinterpret_cast<IsWow64ProcessFn>(::GetProcAddress(hKernel, "IsWow64Process"));
    if (!pfnIsWow64Process) return FALSE;
    BOOL bWow64 = 0;
    pfnIsWow64Process(::GetCurrentProcess(), &bWow64);
    return bWow64 == 1 ? TRUE : FALSE;
}
