// CBasePin: IPin of the layer: connection (media type agreement, CheckConnect, CheckMediaType,
// SetMediaType, CompleteConnect, BreakConnect), pin information, media type enumeration and
// the stream segment. A pin's references are its filter's: pins live as long as the filter.
//
// Threads: connection calls come from the graph's thread under the filter lock (pLock);
// streaming calls (Receive, EndOfStream, flushes) come from a streaming thread and are the
// derived classes' business.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>

#include "dshow/CBaseFilter.h"
#include "dshow/CCritSec.h"
#include "dshow/CMediaType.h"
#include "dshow/CUnknown.h"

class CBasePin : public CUnknown, public IPin {
public:
    CBasePin(const wchar_t* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
             const wchar_t* pName, PIN_DIRECTION dir);
    ~CBasePin() override;

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    // IPin
    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pPinDir) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override = 0;
    STDMETHODIMP EndFlush() override = 0;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // S_OK when the pin accepts the type.
    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    // The type at iPosition of the pin's preferred list: S_OK, VFW_S_NO_MORE_ITEMS, or an error.
    virtual HRESULT GetMediaType(int iPosition, CMediaType* pMediaType);
    virtual HRESULT SetMediaType(const CMediaType* pmt);
    virtual HRESULT CheckConnect(IPin* pPin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* pReceivePin);
    // State changes of the filter, for connected pins only.
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME tStart);

    bool IsConnected() const { return m_Connected != nullptr; }
    IPin* GetConnected() const { return m_Connected.Get(); }
    const CMediaType& CurrentMediaType() const { return m_mt; }
    const std::wstring& Name() const { return m_name; }
    bool IsStopped() const { return m_pFilter->IsStopped(); }
    CBaseFilter* Filter() const { return m_pFilter; }
    LONG GetMediaTypeVersion() const { return ::InterlockedCompareExchange(&m_TypeVersion, 0, 0); }
    void IncrementTypeVersion() { ::InterlockedIncrement(&m_TypeVersion); }

protected:
    HRESULT AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt);
    HRESULT TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum);
    HRESULT AttemptConnection(IPin* pReceivePin, const CMediaType* pmt);

    CBaseFilter* m_pFilter;  // our owner; not add-ref'd
    CCritSec* m_pLock;       // the filter lock
    std::wstring m_name;
    PIN_DIRECTION m_dir;
    Microsoft::WRL::ComPtr<IPin> m_Connected;
    CMediaType m_mt;  // the connection's type
    bool m_bTryMyTypesFirst = false;
    REFERENCE_TIME m_tSegmentStart = 0;
    REFERENCE_TIME m_tSegmentStop = MAXLONGLONG;
    double m_dSegmentRate = 1.0;

private:
    mutable LONG m_TypeVersion = 1;
};
