// CBaseFilter: IBaseFilter (with IMediaFilter and IPersist) over the filter's pins, its state,
// its reference clock and the graph that holds it. Derived filters supply GetPinCount and
// GetPin; pins belong to the filter and live as long as it does.
//
// Threads: the graph's thread calls the state and graph methods; the filter lock (pLock,
// shared with the pins for connections) guards state, clock and graph pointer. The graph
// pointer and event sink are not add-ref'd: the graph holds the filter, not the other way.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <atomic>
#include <string>

#include "dshow/CCritSec.h"
#include "dshow/CUnknown.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter {
public:
    CBaseFilter(const wchar_t* pName, IUnknown* pUnkOuter, CCritSec* pLock, REFCLSID clsid);
    ~CBaseFilter() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClsID) override;
    // IMediaFilter
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;
    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** ppEnum) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    virtual int GetPinCount() = 0;
    // The pin at index n (not add-ref'd), or NULL.
    virtual CBasePin* GetPin(int n) = 0;

    // Enumerators compare this to notice pins that came or went.
    LONG GetPinVersion() const { return ::InterlockedCompareExchange(&m_PinVersion, 0, 0); }
    void IncrementPinVersion() { ::InterlockedIncrement(&m_PinVersion); }

    // Sends an event to the graph (EC_COMPLETE, EC_ERRORABORT...); E_NOTIMPL outside a graph.
    HRESULT NotifyEvent(long EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2);

    bool IsStopped() const { return m_State == State_Stopped; }
    bool IsActive() const { return m_State != State_Stopped; }
    FILTER_STATE State() const { return m_State; }
    IFilterGraph* GetFilterGraph() const { return m_pGraph; }
    CCritSec* FilterLock() const { return m_pLock; }

protected:
    std::atomic<FILTER_STATE> m_State{State_Stopped};  // written under the filter lock
    REFERENCE_TIME m_tStart = 0;
    Microsoft::WRL::ComPtr<IReferenceClock> m_pClock;
    IFilterGraph* m_pGraph = nullptr;
    IMediaEventSink* m_pSink = nullptr;
    std::wstring m_graphName;  // the name the graph gave us

private:
    CCritSec* m_pLock;
    CLSID m_clsid;
    mutable LONG m_PinVersion = 1;
};
