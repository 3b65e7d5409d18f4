// CCaptureGraphBuilder: the Capture Graph Builder (ICaptureGraphBuilder2). SetOutputFileName
// with MEDIASUBTYPE_Avi adds an AVI Mux and a File Writer for the path to the graph, connects
// them and hands both back, as Windows does (Wine 8's answers E_NOTIMPL); it first makes sure
// the file can be created, so that a bad path fails here rather than in the graph's Run. Like
// Windows, and unlike Wine's, the builder makes a filter graph of its own when none was given.
// Everything else goes to Wine's own builder, reached through qcap.dll's class object, which
// answers the calls of the capture application correctly; it shares our filter graph.
//
// Threads: apartment of the caller; m_lock guards the graph pointer.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <win/UniqueModule.h>

#include "dshow/CCritSec.h"
#include "dshow/CUnknown.h"

namespace standins {

class CCaptureGraphBuilder : public CUnknown, public ICaptureGraphBuilder2 {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP SetFiltergraph(IGraphBuilder* pfg) override;
    STDMETHODIMP GetFiltergraph(IGraphBuilder** ppfg) override;
    STDMETHODIMP SetOutputFileName(const GUID* pType, LPCOLESTR lpstrFile, IBaseFilter** ppf,
                                   IFileSinkFilter** ppSink) override;
    STDMETHODIMP FindInterface(const GUID* pCategory, const GUID* pType, IBaseFilter* pf, REFIID riid,
                               void** ppint) override;
    STDMETHODIMP RenderStream(const GUID* pCategory, const GUID* pType, IUnknown* pSource, IBaseFilter* pfCompressor,
                              IBaseFilter* pfRenderer) override;
    STDMETHODIMP ControlStream(const GUID* pCategory, const GUID* pType, IBaseFilter* pFilter, REFERENCE_TIME* pstart,
                               REFERENCE_TIME* pstop, WORD wStartCookie, WORD wStopCookie) override;
    STDMETHODIMP AllocCapFile(LPCOLESTR lpstr, DWORDLONG dwlSize) override;
    STDMETHODIMP CopyCaptureFile(LPOLESTR lpwstrOld, LPOLESTR lpwstrNew, int fAllowEscAbort,
                                 IAMCopyCaptureFileProgress* pCallback) override;
    STDMETHODIMP FindPin(IUnknown* pSource, PIN_DIRECTION pindir, const GUID* pCategory, const GUID* pType,
                         BOOL fUnconnected, int num, IPin** ppPin) override;

private:
    CCaptureGraphBuilder(IUnknown* pUnkOuter, HRESULT* phr);
    // The graph, made (by Wine's builder, which then shares it) when none was given.
    HRESULT Graph(Microsoft::WRL::ComPtr<IGraphBuilder>* pGraph);
    HRESULT AddAviMuxAndWriter(IGraphBuilder* pGraph, LPCOLESTR lpstrFile, IBaseFilter** ppMux, IFileSinkFilter** ppSink);

    CCritSec m_lock;
    win::UniqueModule m_qcap;
    Microsoft::WRL::ComPtr<ICaptureGraphBuilder2> m_pWine;
    Microsoft::WRL::ComPtr<IGraphBuilder> m_pGraph;
};

}  // namespace standins
