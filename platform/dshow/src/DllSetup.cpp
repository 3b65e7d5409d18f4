// Registration of a filter module: the COM class keys of every template entry and the filter
// mapper entries of those with set-up data (FilterSetup.cpp).
#include <windows.h>
#include <dshow.h>
#include <uuids.h>
#include <wrl/client.h>

#include <win/ComClassKey.h>
#include <win/ComInit.h>

#include "dshow/CFactoryTemplate.h"

using Microsoft::WRL::ComPtr;

HRESULT AMovieDllRegisterServer2(BOOL bRegister) {
    wchar_t szPath[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(g_hInst, szPath, MAX_PATH);
    if (n == 0) return HRESULT_FROM_WIN32(::GetLastError());
    if (n >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

    HRESULT hr = S_OK;
    if (bRegister) {
        for (int i = 0; i < g_cTemplates; ++i) {
            hr = win::RegisterInprocClass(*g_Templates[i].m_ClsID, g_Templates[i].m_Name, szPath);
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
            hr = win::DeleteClassKey(*g_Templates[i].m_ClsID);
            if (FAILED(hr)) return hr;
        }
    }
    return hr;
}
