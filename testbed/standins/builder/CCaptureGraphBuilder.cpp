#include "CCaptureGraphBuilder.h"

#include <new>

#include <win/UniqueHandle.h>

#include "CAviMux.h"
#include "CFileWriter.h"

using Microsoft::WRL::ComPtr;

namespace standins {

namespace {

typedef HRESULT(STDAPICALLTYPE* GetClassObjectFn)(REFCLSID, REFIID, void**);

// A new object of one of our filter classes, as its IBaseFilter.
HRESULT NewFilter(CUnknown* (*create)(IUnknown*, HRESULT*), ComPtr<IBaseFilter>* pFilter) {
    HRESULT hr = S_OK;
    CUnknown* pObject = create(nullptr, &hr);
    if (!pObject) return FAILED(hr) ? hr : E_OUTOFMEMORY;
    return pObject->NonDelegatingQueryInterface(IID_PPV_ARGS(pFilter->ReleaseAndGetAddressOf()));
}

// Whether the file can be created (or opened for writing): the graph would otherwise fail only
// when it runs. A file made for the test is removed again.
HRESULT CheckCreatable(LPCOLESTR lpstrFile) {
    win::UniqueHandle file(::CreateFileW(lpstrFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return HRESULT_FROM_WIN32(::GetLastError());
    const bool created = ::GetLastError() != ERROR_ALREADY_EXISTS;
    file.Reset();
    if (created) ::DeleteFileW(lpstrFile);
    return S_OK;
}

ComPtr<IPin> NamedPin(IBaseFilter* pFilter, const wchar_t* name) {
    ComPtr<IPin> pin;
    pFilter->FindPin(name, &pin);
    return pin;
}

}  // namespace

CUnknown* CCaptureGraphBuilder::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    HRESULT hr = S_OK;
    CCaptureGraphBuilder* pBuilder = new (std::nothrow) CCaptureGraphBuilder(pUnkOuter, &hr);
    if (!pBuilder) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pBuilder;
        if (phr) *phr = hr;
        return nullptr;
    }
    return pBuilder;
}

CCaptureGraphBuilder::CCaptureGraphBuilder(IUnknown* pUnkOuter, HRESULT* phr)
    : CUnknown(L"Capture Graph Builder", pUnkOuter), m_qcap(::LoadLibraryW(L"qcap.dll")) {
    if (!m_qcap) {
        *phr = HRESULT_FROM_WIN32(::GetLastError());
        return;
    }
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(::GetProcAddress(m_qcap.Get(), "DllGetClassObject"));
    if (!getClassObject) {
        *phr = HRESULT_FROM_WIN32(::GetLastError());
        return;
    }
    ComPtr<IClassFactory> factory;
    *phr = getClassObject(CLSID_CaptureGraphBuilder2, IID_PPV_ARGS(&factory));
    if (SUCCEEDED(*phr)) *phr = factory->CreateInstance(nullptr, IID_PPV_ARGS(&m_pWine));
}

HRESULT STDMETHODCALLTYPE CCaptureGraphBuilder::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_ICaptureGraphBuilder2) return GetInterface(static_cast<ICaptureGraphBuilder2*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CCaptureGraphBuilder::SetFiltergraph(IGraphBuilder* pfg) {
    CAutoLock lock(&m_lock);
    HRESULT hr = m_pWine->SetFiltergraph(pfg);
    if (SUCCEEDED(hr)) m_pGraph = pfg;
    return hr;
}

HRESULT CCaptureGraphBuilder::Graph(ComPtr<IGraphBuilder>* pGraph) {
    CAutoLock lock(&m_lock);
    if (!m_pGraph) {
        // Windows makes a graph of its own when none was given (Wine's builder does not).
        ComPtr<IGraphBuilder> graph;
        HRESULT hr = ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph));
        if (SUCCEEDED(hr)) hr = m_pWine->SetFiltergraph(graph.Get());
        if (FAILED(hr)) return hr;
        m_pGraph = graph;
    }
    *pGraph = m_pGraph;
    return S_OK;
}

STDMETHODIMP CCaptureGraphBuilder::GetFiltergraph(IGraphBuilder** ppfg) {
    if (!ppfg) return E_POINTER;
    *ppfg = nullptr;
    ComPtr<IGraphBuilder> graph;
    HRESULT hr = Graph(&graph);
    if (FAILED(hr)) return hr;
    *ppfg = graph.Detach();
    return S_OK;
}

STDMETHODIMP CCaptureGraphBuilder::SetOutputFileName(const GUID* pType, LPCOLESTR lpstrFile, IBaseFilter** ppf,
                                                     IFileSinkFilter** ppSink) {
    if (ppf) *ppf = nullptr;
    if (ppSink) *ppSink = nullptr;
    if (!pType || !lpstrFile || !ppf) return E_POINTER;
    if (*pType != MEDIASUBTYPE_Avi) return m_pWine->SetOutputFileName(pType, lpstrFile, ppf, ppSink);
    if (!*lpstrFile) return E_INVALIDARG;

    HRESULT hr = CheckCreatable(lpstrFile);
    if (FAILED(hr)) return hr;
    ComPtr<IGraphBuilder> graph;
    hr = Graph(&graph);
    if (FAILED(hr)) return hr;
    return AddAviMuxAndWriter(graph.Get(), lpstrFile, ppf, ppSink);
}

HRESULT CCaptureGraphBuilder::AddAviMuxAndWriter(IGraphBuilder* pGraph, LPCOLESTR lpstrFile, IBaseFilter** ppMux,
                                                 IFileSinkFilter** ppSink) {
    ComPtr<IBaseFilter> mux, writer;
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = NewFilter(CAviMux::CreateInstance, &mux);
    if (SUCCEEDED(hr)) hr = NewFilter(CFileWriter::CreateInstance, &writer);
    if (SUCCEEDED(hr)) hr = writer.As(&sink);
    if (SUCCEEDED(hr)) hr = sink->SetFileName(lpstrFile, nullptr);
    if (FAILED(hr)) return hr;

    hr = pGraph->AddFilter(mux.Get(), L"AVI Mux");
    if (FAILED(hr)) return hr;
    hr = pGraph->AddFilter(writer.Get(), L"File Writer");
    if (SUCCEEDED(hr)) {
        ComPtr<IPin> out = NamedPin(mux.Get(), L"AVI Out"), in = NamedPin(writer.Get(), L"in");
        hr = out && in ? pGraph->ConnectDirect(out.Get(), in.Get(), nullptr) : E_UNEXPECTED;
        if (FAILED(hr)) pGraph->RemoveFilter(writer.Get());
    }
    if (FAILED(hr)) {
        pGraph->RemoveFilter(mux.Get());
        return hr;
    }
    *ppMux = mux.Detach();
    if (ppSink) *ppSink = sink.Detach();
    return S_OK;
}

STDMETHODIMP CCaptureGraphBuilder::FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf, REFIID riid,
                                                 void** ppint) {
    return m_pWine->FindInterface(pCategory, pType, pf, riid, ppint);
}

STDMETHODIMP CCaptureGraphBuilder::RenderStream(const GUID* pCategory, const GUID* pType, IUnknown* pSource,
                                                IBaseFilter* pfCompressor, IBaseFilter* pfRenderer) {
    return m_pWine->RenderStream(pCategory, pType, pSource, pfCompressor, pfRenderer);
}

STDMETHODIMP CCaptureGraphBuilder::ControlStream(const GUID* pCategory, const GUID* pType, IBaseFilter* pFilter,
                                                 REFERENCE_TIME* pstart, REFERENCE_TIME* pstop, WORD wStartCookie,
                                                 WORD wStopCookie) {
    return m_pWine->ControlStream(pCategory, pType, pFilter, pstart, pstop, wStartCookie, wStopCookie);
}

STDMETHODIMP CCaptureGraphBuilder::AllocCapFile(LPCOLESTR lpstr, DWORDLONG dwlSize) {
    return m_pWine->AllocCapFile(lpstr, dwlSize);
}

STDMETHODIMP CCaptureGraphBuilder::CopyCaptureFile(LPOLESTR lpwstrOld, LPOLESTR lpwstrNew, int fAllowEscAbort,
                                                   IAMCopyCaptureFileProgress* pCallback) {
    return m_pWine->CopyCaptureFile(lpwstrOld, lpwstrNew, fAllowEscAbort, pCallback);
}

STDMETHODIMP CCaptureGraphBuilder::FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory,
                                           const GUID* pType, BOOL fUnconnected, int num, IPin** ppPin) {
    return m_pWine->FindPin(pSource, pindir, pCategory, pType, fUnconnected, num, ppPin);
}

}  // namespace standins
