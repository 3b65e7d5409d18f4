#include "dshow/CTransformFilter.h"

#include <cstddef>
#include <new>

#include <wrl/client.h>

#include "dshow/CTransformInputPin.h"
#include "dshow/CTransformOutputPin.h"
#include "dshow/MediaTypeUtil.h"

using Microsoft::WRL::ComPtr;

CTransformFilter::CTransformFilter(const wchar_t* pName, IUnknown* pUnkOuter, REFCLSID clsid)
    : CBaseFilter(pName, pUnkOuter, &m_csFilter, clsid) {}

CTransformFilter::~CTransformFilter() = default;

CBasePin* CTransformFilter::GetPin(int n) {
    if (!m_pInput || !m_pOutput) {
        HRESULT hr = S_OK;
        m_pInput.reset(new (std::nothrow) CTransformInputPin(L"Transform input pin", this, &hr, L"XForm In"));
        if (!m_pInput || FAILED(hr)) {
            m_pInput.reset();
            return nullptr;
        }
        m_pOutput.reset(new (std::nothrow) CTransformOutputPin(L"Transform output pin", this, &hr, L"XForm Out"));
        if (!m_pOutput || FAILED(hr)) {
            m_pOutput.reset();
            m_pInput.reset();
            return nullptr;
        }
    }
    if (n == 0) return m_pInput.get();
    if (n == 1) return m_pOutput.get();
    return nullptr;
}

STDMETHODIMP CTransformFilter::Stop() {
    CAutoLock lockFilter(&m_csFilter);
    if (m_State == State_Stopped) return S_OK;
    if (!m_pInput || !m_pOutput || !m_pInput->IsConnected() || !m_pOutput->IsConnected()) {
        m_State = State_Stopped;
        m_bEOSDelivered = false;
        return S_OK;
    }
    // Upstream gets no more buffers, then any Receive under way ends before we go on.
    m_pInput->Inactive();
    CAutoLock lockReceive(&m_csReceive);
    m_pOutput->Inactive();
    HRESULT hr = StopStreaming();
    if (SUCCEEDED(hr)) {
        m_State = State_Stopped;
        m_bEOSDelivered = false;
    }
    return hr;
}

STDMETHODIMP CTransformFilter::Pause() {
    CAutoLock lockFilter(&m_csFilter);
    HRESULT hr = S_OK;
    if (m_State == State_Paused) return S_OK;
    if (!m_pInput || !m_pInput->IsConnected()) {
        // Nothing will ever arrive: tell downstream at once.
        if (m_pOutput && m_pOutput->IsConnected() && !m_bEOSDelivered) {
            m_pOutput->DeliverEndOfStream();
            m_bEOSDelivered = true;
        }
        m_State = State_Paused;
    } else if (!m_pOutput->IsConnected()) {
        m_State = State_Paused;
    } else {
        if (m_State == State_Stopped) {
            CAutoLock lockReceive(&m_csReceive);
            hr = StartStreaming();
        }
        if (SUCCEEDED(hr)) hr = CBaseFilter::Pause();
    }
    m_bSampleSkipped = false;
    m_bQualityChanged = false;
    return hr;
}

HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*) {
    return E_UNEXPECTED;
}

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample) {
    *ppOutSample = nullptr;
    const AM_SAMPLE2_PROPERTIES& props = m_pInput->SampleProps();
    DWORD flags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(props.dwSampleFlags & AM_SAMPLE_SPLICEPOINT)) flags |= AM_GBF_NOTASYNCPOINT;
    ComPtr<IMediaSample> out;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&out, nullptr, nullptr, flags);
    if (FAILED(hr)) return hr;

    UniqueMediaType changed;
    if (out->GetMediaType(changed.Receive()) == S_OK && changed) {
        CMediaType mt;
        if (SUCCEEDED(mt.Set(*changed.Get()))) m_pOutput->SetMediaType(&mt);
    }

    ComPtr<IMediaSample2> out2;
    if (SUCCEEDED(out.As(&out2))) {
        const DWORD cb = offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId);
        AM_SAMPLE2_PROPERTIES outProps = {};
        hr = out2->GetProperties(cb, reinterpret_cast<BYTE*>(&outProps));
        if (FAILED(hr)) return hr;
        outProps.cbData = cb;
        outProps.dwTypeSpecificFlags = props.dwTypeSpecificFlags;
        outProps.dwSampleFlags = (outProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) |
                                 (props.dwSampleFlags & ~static_cast<DWORD>(AM_SAMPLE_TYPECHANGED));
        outProps.tStart = props.tStart;
        outProps.tStop = props.tStop;
        hr = out2->SetProperties(cb, reinterpret_cast<const BYTE*>(&outProps));
        if (FAILED(hr)) return hr;
        if (props.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) m_bSampleSkipped = false;
    } else {
        if (props.dwSampleFlags & AM_SAMPLE_TIMEVALID) {
            REFERENCE_TIME tStart = props.tStart, tStop = props.tStop;
            out->SetTime(&tStart, (props.dwSampleFlags & AM_SAMPLE_STOPVALID) ? &tStop : nullptr);
        }
        if (props.dwSampleFlags & AM_SAMPLE_SPLICEPOINT) out->SetSyncPoint(TRUE);
        if (props.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) {
            out->SetDiscontinuity(TRUE);
            m_bSampleSkipped = false;
        }
    }
    LONGLONG mediaStart = 0, mediaStop = 0;
    if (SUCCEEDED(pSample->GetMediaTime(&mediaStart, &mediaStop))) out->SetMediaTime(&mediaStart, &mediaStop);
    *ppOutSample = out.Detach();
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* pSample) {
    if (m_pInput->SampleProps().dwStreamId != AM_STREAM_MEDIA) return m_pOutput->Deliver(pSample);
    ComPtr<IMediaSample> out;
    HRESULT hr = InitializeOutputSample(pSample, &out);
    if (FAILED(hr)) return hr;
    hr = Transform(pSample, out.Get());
    if (hr == S_OK) {
        hr = m_pOutput->Deliver(out.Get());
        m_bSampleSkipped = false;
    } else if (hr == S_FALSE) {
        m_bSampleSkipped = true;
        hr = S_OK;
    }
    return hr;
}

HRESULT CTransformFilter::EndOfStream() {
    if (!m_pOutput || !m_pOutput->IsConnected()) return S_OK;
    return m_pOutput->DeliverEndOfStream();
}

HRESULT CTransformFilter::BeginFlush() {
    return m_pOutput->DeliverBeginFlush();
}

HRESULT CTransformFilter::EndFlush() {
    return m_pOutput->DeliverEndFlush();
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    if (!m_pOutput || !m_pOutput->IsConnected()) return S_OK;
    return m_pOutput->DeliverNewSegment(tStart, tStop, dRate);
}

HRESULT CTransformFilter::StartStreaming() {
    return S_OK;
}

HRESULT CTransformFilter::StopStreaming() {
    return S_OK;
}

HRESULT CTransformFilter::SetMediaType(PIN_DIRECTION, const CMediaType*) {
    return S_OK;
}

HRESULT CTransformFilter::CheckConnect(PIN_DIRECTION, IPin*) {
    return S_OK;
}

HRESULT CTransformFilter::BreakConnect(PIN_DIRECTION) {
    return S_OK;
}

HRESULT CTransformFilter::CompleteConnect(PIN_DIRECTION, IPin*) {
    return S_OK;
}
