// Child program of the module tests: loads pexa.ax by path and uses it the way COM does,
// through DllGetClassObject. Exit code 0 when every check held, else the number of the first
// failed check. Its pexa.ini lies next to it; the test reads its trace lines. The filter made
// at level 2 runs through every own operation of the plug-in that a host can reach (its
// interfaces, a graph with a test source and sink, a still picture with and without a path).
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <cwchar>
#include <string>

#include <win/ComInit.h>

#include "CTestSink.h"
#include "CTestSource.h"
#include "GraphUtil.h"
#include "VideoTypes.h"
#include "pexa/IDownScaler.h"
#include "pexa/INullIPP.h"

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

// Every operation a host reaches, on a filter made at trace level 2; false on a failure.
bool ExerciseFilter(IBaseFilter* pFilter, const std::wstring& folder) {
    ComPtr<IDownScaler> scaler;
    ComPtr<INullIPP> ipp;
    ComPtr<ISpecifyPropertyPages> pages;
    if (FAILED(pFilter->QueryInterface(IID_PPV_ARGS(&scaler))) || FAILED(pFilter->QueryInterface(IID_PPV_ARGS(&ipp))) ||
        FAILED(pFilter->QueryInterface(IID_PPV_ARGS(&pages))))
        return false;
    CAUUID ids = {};
    if (pages->GetPages(&ids) != S_OK || pages->GetPages(nullptr) != E_POINTER) return false;
    ::CoTaskMemFree(ids.pElems);
    boolean crop = 0;
    if (scaler->put_CropImage(TRUE) != S_OK || scaler->get_CropImage(&crop) != S_OK || !crop ||
        scaler->get_CropImage(nullptr) != E_POINTER || scaler->put_CropImage(FALSE) != S_OK)
        return false;
    if (scaler->put_DropFrames(FALSE) != S_OK) return false;

    dshowtest::CTestSource* pSource = nullptr;
    dshowtest::CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> source = dshowtest::CTestSource::Create(dshowtest::MakeVideoType(MEDIASUBTYPE_YUY2, 64, 48), &pSource);
    ComPtr<IBaseFilter> sink = dshowtest::CTestSink::Create(&pSink);
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    if (FAILED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph))) ||
        FAILED(graph.As(&control)))
        return false;
    bool ok = SUCCEEDED(graph->AddFilter(source.Get(), L"Source")) && SUCCEEDED(graph->AddFilter(pFilter, L"Scaler")) &&
              SUCCEEDED(graph->AddFilter(sink.Get(), L"Sink")) &&
              SUCCEEDED(graph->ConnectDirect(pSource->OutputPin(), dshowtest::FindPin(pFilter, PINDIR_INPUT).Get(), nullptr)) &&
              SUCCEEDED(graph->ConnectDirect(dshowtest::FindPin(pFilter, PINDIR_OUTPUT).Get(), pSink->InputPin(), nullptr));
    CMediaType* pChosen = nullptr;
    FILTER_STATE state = State_Running;
    ComPtr<IPin> up;
    ok = ok && ipp->get_MediaType(&pChosen) == S_OK && ipp->get_State(&state) == S_OK &&
         ipp->get_UpstreamPin(&up) == S_OK && ipp->put_MediaType(nullptr) == S_OK;
    pSource->SetFrameCount(2);
    ok = ok && SUCCEEDED(control->Run()) && pSink->WaitForEndOfStream(20000);
    control->Stop();
    ok = ok && scaler->CaptureStillImage(nullptr, 0, (folder + L"still.bmp").c_str()) == S_OK &&
         scaler->CaptureStillImage(nullptr, 0, (folder + L"no such folder\\still.bmp").c_str()) == S_OK &&
         scaler->CaptureStillImage(nullptr, 0, nullptr) == S_OK;
    dshowtest::EmptyGraph(graph.Get());
    return ok;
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
    if (canUnload() != S_OK) return 19;
    if (FAILED(getClassObject(CLSID_DownScaler, IID_PPV_ARGS(&factory)))) return 5;
    if (canUnload() != S_FALSE) return 6;  // a class object that exists keeps the module
    {
        ComPtr<IClassFactory> pageFactory;
        if (FAILED(getClassObject(CLSID_DownScalerPropertyPage, IID_PPV_ARGS(&pageFactory)))) return 20;
    }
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
    if (FAILED(second.As(&scaler))) return 11;
    std::wstring folder(ini);
    folder.resize(folder.rfind(L'\\') + 1);
    if (!ExerciseFilter(second.Get(), folder)) return 21;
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
    if (canUnload() != S_FALSE) return 22;  // the factory is still there
    factory.Reset();
    if (canUnload() != S_OK) return 18;
    return 0;
}
