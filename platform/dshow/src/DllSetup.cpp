// Registration of a filter module: the COM class keys of every template entry and the filter
// mapper entries of those with set-up data (FilterSetup.cpp).
#include <windows.h>
#include <dshow.h>
#include <uuids.h>
#include <wrl/client.h>

#include <win/ComInit.h>
#include <win/UniqueRegKey.h>

#include "dshow/CFactoryTemplate.h"

using Microsoft::WRL::ComPtr;

namespace {

HRESULT SetString(HKEY hKey, const wchar_t* pszName, const wchar_t* pszValue) {
    const DWORD cb = static_cast<DWORD>((wcslen(pszValue) + 1) * sizeof(wchar_t));
    LSTATUS ls = ::RegSetValueExW(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue), cb);
    return HRESULT_FROM_WIN32(ls);
}

HRESULT ClassKeyName(REFCLSID clsid, wchar_t* pszKey, int cch) {
    wchar_t szClsid[40];
    if (::StringFromGUID2(clsid, szClsid, 40) == 0) return E_UNEXPECTED;
    if (_snwprintf(pszKey, cch, L"CLSID\\%s", szClsid) < 0) return E_UNEXPECTED;
    pszKey[cch - 1] = 0;
    return S_OK;
}

// HKCR\CLSID\{clsid} = name, with InprocServer32 = module path and ThreadingModel "Both".
HRESULT RegisterServer(REFCLSID clsid, const wchar_t* pszName, const wchar_t* pszPath) {
    wchar_t szKey[64];
    HRESULT hr = ClassKeyName(clsid, szKey, 64);
    if (FAILED(hr)) return hr;
    win::UniqueRegKey classKey;
    LSTATUS ls = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, szKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                   classKey.Put(), nullptr);
    if (ls != ERROR_SUCCESS) return HRESULT_FROM_WIN32(ls);
    hr = SetString(classKey.Get(), nullptr, pszName);
    if (FAILED(hr)) return hr;
    win::UniqueRegKey serverKey;
    ls = ::RegCreateKeyExW(classKey.Get(), L"InprocServer32", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                           nullptr, serverKey.Put(), nullptr);
    if (ls != ERROR_SUCCESS) return HRESULT_FROM_WIN32(ls);
    hr = SetString(serverKey.Get(), nullptr, pszPath);
    if (FAILED(hr)) return hr;
    return SetString(serverKey.Get(), L"ThreadingModel", L"Both");
}

HRESULT UnregisterServer(REFCLSID clsid) {
    wchar_t szKey[64];
    HRESULT hr = ClassKeyName(clsid, szKey, 64);
    if (FAILED(hr)) return hr;
    LSTATUS ls = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, szKey);
    if (ls == ERROR_FILE_NOT_FOUND) return S_OK;
    return HRESULT_FROM_WIN32(ls);
}

}  // namespace

HRESULT AMovieDllRegisterServer2(BOOL bRegister) {
    wchar_t szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(g_hInst, szPath, MAX_PATH);
    if (n == 0) return HRESULT_FROM_WIN32(::GetLastError());
    if (n >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

    HRESULT hr = S_OK;
    if (bRegister) {
        for (int i = 0; i < g_cTemplates; ++i) {
            hr = RegisterServer(*g_Templates[i].m_ClsID, g_Templates[i].m_Name, szPath);
            if (FAILED(hr)) return hr;
        }
    }

    {
        win::ComInit com;
        ComPtr<IFilterMapper2> mapper2;
        ComPtr<IFilterMapper> mapper;
        hr = ::CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper2));
        if (FAILED(hr))
            hr = ::CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper));
        if (SUCCEEDED(hr)) {
            for (int i = 0; i < g_cTemplates; ++i) {
                const AMOVIESETUP_FILTER* pSetup = g_Templates[i].m_pAMovieSetup_Filter;
                if (!pSetup) continue;
                hr = mapper2 ? AMovieSetupRegisterFilter2(pSetup, mapper2.Get(), bRegister)
                             : AMovieSetupRegisterFilter(pSetup, mapper.Get(), bRegister);
                if (FAILED(hr)) break;
            }
        }
        mapper2.Reset();
        mapper.Reset();
        ::CoFreeUnusedLibraries();
    }

    if (!bRegister && SUCCEEDED(hr)) {
        for (int i = 0; i < g_cTemplates; ++i) {
            hr = UnregisterServer(*g_Templates[i].m_ClsID);
            if (FAILED(hr)) return hr;
        }
    }
    return hr;
}
