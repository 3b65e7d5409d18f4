// Child program of the module tests: loads pexa.ax by path and uses it the way COM does,
// through DllGetClassObject. Exit code 0 when every check held, else the number of the first
// failed check. Its pexa.ini lies next to it; the test reads its trace lines.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <cwchar>

#include <win/ComInit.h>

#include "pexa/IDownScaler.h"

using Microsoft::WRL::ComPtr;

namespace {

typedef HRESULT(STDAPICALLTYPE* GetClassObjectFn)(REFCLSID, REFIID, void**);
typedef HRESULT(STDAPICALLTYPE* CanUnloadFn)();

// An outer object that aggregates the filter and counts its own references.
class Outer : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    ULONG refs = 1;
    ComPtr<IUnknown> inner;
};

bool SetLevel(const wchar_t* pszIni, const wchar_t* pszLevel) {
    return ::WritePrivateProfileStringW(L"DEBUG", L"LOG_LEVEL", pszLevel, pszIni) != FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 100;
    wchar_t ini[MAX_PATH];
    ::GetModuleFileNameW(nullptr, ini, MAX_PATH);
    wcscpy(wcsrchr(ini, L'\\') + 1, L"pexa.ini");
    if (!SetLevel(ini, L"0")) return 101;

    win::ComInit com;
    HMODULE module = ::LoadLibraryW(argv[1]);
    if (!module) return 1;
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(::GetProcAddress(module, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<CanUnloadFn>(::GetProcAddress(module, "DllCanUnloadNow"));
    if (!getClassObject || !canUnload) return 2;
    // The exports are numbered 1 to 5.
    if (::GetProcAddress(module, MAKEINTRESOURCEA(1)) != reinterpret_cast<FARPROC>(canUnload) ||
        ::GetProcAddress(module, MAKEINTRESOURCEA(2)) != reinterpret_cast<FARPROC>(getClassObject) ||
        ::GetProcAddress(module, MAKEINTRESOURCEA(3)) != ::GetProcAddress(module, "DllMain") ||
        ::GetProcAddress(module, MAKEINTRESOURCEA(4)) != ::GetProcAddress(module, "DllRegisterServer") ||
        ::GetProcAddress(module, MAKEINTRESOURCEA(5)) != ::GetProcAddress(module, "DllUnregisterServer"))
        return 3;

    ComPtr<IClassFactory> factory;
    if (getClassObject(CLSID_FilterGraph, IID_PPV_ARGS(&factory)) != CLASS_E_CLASSNOTAVAILABLE) return 4;
    if (FAILED(getClassObject(CLSID_DownScaler, IID_PPV_ARGS(&factory)))) return 5;
    if (canUnload() != S_OK) return 6;  // a factory alone does not count
    if (factory->LockServer(TRUE) != S_OK || canUnload() != S_FALSE) return 7;
    factory->LockServer(FALSE);

    // Level 0 in pexa.ini: the first filter writes nothing.
    ComPtr<IBaseFilter> first;
    if (FAILED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&first)))) return 8;
    if (canUnload() != S_FALSE) return 9;
    // The next filter object reads the ini again.
    if (!SetLevel(ini, L"2")) return 102;
    ComPtr<IBaseFilter> second;
    if (FAILED(factory->CreateInstance(nullptr, IID_PPV_ARGS(&second)))) return 10;
    ComPtr<IDownScaler> scaler;
    if (FAILED(second.As(&scaler)) || scaler->put_CropImage(TRUE) != S_OK) return 11;
    if (!SetLevel(ini, L"0")) return 103;

    // Aggregation: only IUnknown may be asked for, and the inner object answers for the outer.
    Outer outer;
    ComPtr<IBaseFilter> wrong;
    if (factory->CreateInstance(&outer, IID_PPV_ARGS(&wrong)) != CLASS_E_NOAGGREGATION) return 12;
    if (FAILED(factory->CreateInstance(&outer, IID_PPV_ARGS(&outer.inner)))) return 13;
    {
        ComPtr<IDownScaler> viaOuter;
        if (FAILED(outer.QueryInterface(IID_PPV_ARGS(&viaOuter)))) return 14;
        if (outer.refs != 2) return 15;  // the inner object's interface add-refs the outer one
        ComPtr<IUnknown> identity;
        if (FAILED(viaOuter.As(&identity)) || identity.Get() != static_cast<IUnknown*>(&outer)) return 16;
    }
    if (outer.refs != 1) return 17;

    first.Reset();
    second.Reset();
    scaler.Reset();
    outer.inner.Reset();
    factory.Reset();
    if (canUnload() != S_OK) return 18;
    return 0;
}
