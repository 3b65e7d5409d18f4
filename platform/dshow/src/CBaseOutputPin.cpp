#include "dshow/CBaseOutputPin.h"

#include "dshow/CMemAllocator.h"

using Microsoft::WRL::ComPtr;

CBaseOutputPin::CBaseOutputPin(const wchar_t* pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr,
                               const wchar_t* pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() = default;

HRESULT CBaseOutputPin::CheckConnect(IPin* pPin) {
    HRESULT hr = CBasePin::CheckConnect(pPin);
    if (FAILED(hr)) return hr;
    ComPtr<IMemInputPin> input;
    hr = pPin->QueryInterface(IID_PPV_ARGS(&input));
    if (FAILED(hr)) return hr;
    m_pInputPin = input;
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) {
    ComPtr<IMemAllocator> alloc;
    HRESULT hr = DecideAllocator(m_pInputPin.Get(), &alloc);
    if (FAILED(hr)) return hr;
    m_pAllocator = alloc;
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) {
    *ppAlloc = nullptr;
    ALLOCATOR_PROPERTIES props = {};
    pPin->GetAllocatorRequirements(&props);  // optional; zeros when the pin has none
    if (props.cbAlign == 0) props.cbAlign = 1;

    ComPtr<IMemAllocator> alloc;
    HRESULT hr = pPin->GetAllocator(&alloc);
    if (SUCCEEDED(hr)) {
        ALLOCATOR_PROPERTIES asked = props;
        hr = DecideBufferSize(alloc.Get(), &asked);
        if (SUCCEEDED(hr)) {
            hr = pPin->NotifyAllocator(alloc.Get(), FALSE);
            if (SUCCEEDED(hr)) {
                *ppAlloc = alloc.Detach();
                return S_OK;
            }
        }
    }

    // The downstream pin has no allocator for us: use our own.
    alloc.Reset();
    hr = InitAllocator(&alloc);
    if (FAILED(hr)) return hr;
    ALLOCATOR_PROPERTIES asked = props;
    hr = DecideBufferSize(alloc.Get(), &asked);
    if (FAILED(hr)) return hr;
    hr = pPin->NotifyAllocator(alloc.Get(), FALSE);
    if (FAILED(hr)) return hr;
    *ppAlloc = alloc.Detach();
    return S_OK;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** ppAlloc) {
    return CMemAllocator::Create(ppAlloc);
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime,
                                          REFERENCE_TIME* pEndTime, DWORD dwFlags) {
    if (!ppSample) return E_POINTER;
    *ppSample = nullptr;
    if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->GetBuffer(ppSample, pStartTime, pEndTime, dwFlags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* pSample) {
    if (!m_pInputPin) return VFW_E_NOT_CONNECTED;
    return m_pInputPin->Receive(pSample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    return m_Connected->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    return m_Connected->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    return m_Connected->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    return m_Connected->NewSegment(tStart, tStop, dRate);
}

HRESULT CBaseOutputPin::BreakConnect() {
    if (m_pAllocator) {
        m_pAllocator->Decommit();
        m_pAllocator.Reset();
    }
    m_pInputPin.Reset();
    return S_OK;
}

HRESULT CBaseOutputPin::Active() {
    if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive() {
    if (!m_pAllocator) return S_OK;
    return m_pAllocator->Decommit();
}

STDMETHODIMP CBaseOutputPin::EndOfStream() {
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::BeginFlush() {
    return E_UNEXPECTED;
}

STDMETHODIMP CBaseOutputPin::EndFlush() {
    return E_UNEXPECTED;
}
