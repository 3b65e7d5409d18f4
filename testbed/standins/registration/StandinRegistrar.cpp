#include "StandinRegistrar.h"

#include <dshow.h>
#include <qedit.h>
#include <shlwapi.h>
#include <wrl/client.h>

#include <win/ComClassKey.h>
#include <win/UniqueModule.h>
#include <win/UniqueRegKey.h>

#include <cwchar>

using Microsoft::WRL::ComPtr;

namespace standins {

const wchar_t* const StandinRegistrar::kModuleName = L"tbstandins.dll";

namespace {

struct ServedClass {
    const CLSID* clsid;
    const wchar_t* name;  // written only for classes Wine does not have
    bool wineHasIt;
};

const ServedClass kServed[] = {
    {&CLSID_SmartTee, nullptr, true},
    {&CLSID_CaptureGraphBuilder2, nullptr, true},
    {&CLSID_AviDest, nullptr, true},
    {&CLSID_FileWriter, nullptr, true},
    {&CLSID_MediaDet, nullptr, true},
    {&CLSID_VideoRendererDefault, nullptr, true},
    {&CLSID_MjpegDec, L"MJPEG Decompressor", false},
    {&CLSID_Colour, L"Color Space Converter", false},
};

// Wine's modules whose registration Uninstall puts back.
const wchar_t* const kWineModules[] = {L"qcap.dll", L"qedit.dll", L"quartz.dll"};

std::wstring ClassKey(REFCLSID clsid) {
    return win::ClassKeyName(clsid).Get();
}

HRESULT Fail(std::wstring* error, const std::wstring& what, HRESULT hr) {
    if (error) {
        wchar_t code[16];
        _snwprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
        code[15] = 0;
        *error = what + L" (" + code + L")";
    }
    return hr;
}

// The colour converter's entry in the filter mapper: YUY2 in, RGB out, MERIT_UNLIKELY, so that
// Connect uses it only to join a YUY2 output to an RGB input.
HRESULT RegisterConverter(bool bRegister) {
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = ::CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper));
    if (FAILED(hr)) return hr;
    if (!bRegister) {
        hr = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, CLSID_Colour);
        return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : hr;
    }
    const REGPINTYPES inputTypes[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_YUY2}};
    const REGPINTYPES outputTypes[] = {{&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24}, {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32}};
    REGFILTERPINS2 pins[2] = {};
    pins[0].cInstances = 1;
    pins[0].nMediaTypes = 1;
    pins[0].lpMediaType = inputTypes;
    pins[1].dwFlags = REG_PINFLAG_B_OUTPUT;
    pins[1].cInstances = 1;
    pins[1].nMediaTypes = 2;
    pins[1].lpMediaType = outputTypes;
    REGFILTER2 filter = {};
    filter.dwVersion = 2;
    filter.dwMerit = MERIT_UNLIKELY;
    filter.cPins2 = 2;
    filter.rgPins2 = pins;
    return mapper->RegisterFilter(CLSID_Colour, L"Color Space Converter", nullptr, &CLSID_LegacyAmFilterCategory, nullptr,
                                  &filter);
}

HRESULT RegisterWineModule(const wchar_t* name) {
    win::UniqueModule module(::LoadLibraryW(name));
    if (!module) return HRESULT_FROM_WIN32(::GetLastError());
    typedef HRESULT(STDAPICALLTYPE * RegisterFn)();
    auto registerServer = reinterpret_cast<RegisterFn>(::GetProcAddress(module.Get(), "DllRegisterServer"));
    if (!registerServer) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    return registerServer();
}

}  // namespace

StandinRegistrar::StandinRegistrar(std::wstring modulePath) : m_modulePath(std::move(modulePath)) {}

bool StandinRegistrar::Installed() {
    wchar_t server[MAX_PATH];
    if (win::ReadInprocServer(CLSID_SmartTee, server) != ERROR_SUCCESS) return false;
    return ::lstrcmpiW(::PathFindFileNameW(server), kModuleName) == 0;
}

HRESULT StandinRegistrar::Install(bool keepVmr9, std::wstring* error) {
    if (::GetFileAttributesW(m_modulePath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return Fail(error, L"missing component " + m_modulePath, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    const std::wstring vmr9Server = ClassKey(CLSID_VideoMixingRenderer9) + L"\\InprocServer32";
    win::UniqueRegKey vmr9;
    if (keepVmr9 && ::RegOpenKeyExW(HKEY_CLASSES_ROOT, vmr9Server.c_str(), 0, KEY_READ, vmr9.Put()) != ERROR_SUCCESS) {
        // An earlier install took it away: quartz.dll registers it again (before our classes
        // take over its default renderer).
        HRESULT hr = RegisterWineModule(L"quartz.dll");
        if (FAILED(hr)) return Fail(error, L"cannot make VMR-9 available again", hr);
    }
    for (const ServedClass& entry : kServed) {
        HRESULT hr = win::RegisterInprocClass(*entry.clsid, entry.name, m_modulePath.c_str());
        if (FAILED(hr)) return Fail(error, L"cannot register class " + ClassKey(*entry.clsid), hr);
    }
    HRESULT hr = RegisterConverter(true);
    if (FAILED(hr)) return Fail(error, L"cannot register the colour converter with the filter mapper", hr);
    if (!keepVmr9) {
        // Without a server the class cannot be created, and the application falls back to the
        // default renderer, which draws.
        LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, vmr9Server.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return Fail(error, L"cannot make VMR-9 unavailable", HRESULT_FROM_WIN32(status));
    }
    return S_OK;
}

HRESULT StandinRegistrar::Uninstall(std::wstring* error) {
    HRESULT hr = RegisterConverter(false);
    if (FAILED(hr)) return Fail(error, L"cannot remove the colour converter from the filter mapper", hr);
    for (const ServedClass& entry : kServed) {
        if (entry.wineHasIt) continue;
        hr = win::DeleteClassKey(*entry.clsid);
        if (FAILED(hr)) return Fail(error, L"cannot remove class " + ClassKey(*entry.clsid), hr);
    }
    for (const wchar_t* module : kWineModules) {
        hr = RegisterWineModule(module);
        if (FAILED(hr)) return Fail(error, std::wstring(L"cannot restore the registration of ") + module, hr);
    }
    return S_OK;
}

}  // namespace standins
