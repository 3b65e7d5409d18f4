// CBaseInputPin: an input pin with IMemInputPin. It offers its own CMemAllocator (made on first
// GetAllocator), keeps the allocator the upstream pin chose, and in Receive checks that it may
// stream and records the sample's properties in m_SampleProps for the derived Receive.
//
// Threads: connection and allocator calls under the filter lock from the graph's thread;
// Receive, EndOfStream and the flushes on the upstream filter's streaming thread. The flushing
// and run-time error flags are atomics read by the streaming thread.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <atomic>

#include "dshow/CBasePin.h"
#include "dshow/MediaTypeUtil.h"

class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(const wchar_t* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                  const wchar_t* pName);
    ~CBaseInputPin() override;

    // The IUnknown of both interfaces goes to the pin's own non-delegating one.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return GetOwner()->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    // IPin
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    // S_OK when a sample may be taken now; S_FALSE while flushing; an error when stopped or
    // after a run-time error.
    virtual HRESULT CheckStreaming();

    // Properties of the sample in the current Receive (pMediaType points into the sample).
    const AM_SAMPLE2_PROPERTIES& SampleProps() const { return m_SampleProps; }
    bool IsFlushing() const { return m_bFlushing; }
    bool IsReadOnly() const { return m_bReadOnly; }

protected:
    Microsoft::WRL::ComPtr<IMemAllocator> m_pAllocator;
    bool m_bReadOnly = false;
    std::atomic<bool> m_bFlushing{false};
    std::atomic<bool> m_bRunTimeError{false};
    AM_SAMPLE2_PROPERTIES m_SampleProps = {};

private:
    UniqueMediaType m_changedType;  // a changed type read through IMediaSample, for m_SampleProps
};
