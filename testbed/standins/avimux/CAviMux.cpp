#include "CAviMux.h"

#include <cwchar>
#include <new>

#include "CAviMuxInputPin.h"
#include "CAviMuxOutputPin.h"
#include "MuxSettingsRecord.h"

namespace standins {

namespace {
// Chunk ids number streams with two digits; far more than a capture graph connects.
constexpr size_t kMaxInputs = 16;
}

CUnknown* CAviMux::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    HRESULT hr = S_OK;
    CAviMux* pMux = new (std::nothrow) CAviMux(pUnkOuter, &hr);
    if (!pMux) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        delete pMux;
        if (phr) *phr = hr;
        return nullptr;
    }
    return pMux;
}

CAviMux::CAviMux(IUnknown* pUnkOuter, HRESULT* phr) : CBaseFilter(L"AVI Mux", pUnkOuter, &m_csFilter, CLSID_AviDest) {
    m_pOutput.reset(new (std::nothrow) CAviMuxOutputPin(this, &m_csFilter, phr));
    if (!m_pOutput) *phr = E_OUTOFMEMORY;
    if (SUCCEEDED(*phr)) *phr = AddInputPin();
}

CAviMux::~CAviMux() {
    // A graph released without being stopped still leaves a complete file.
    FinishFile();
}

HRESULT STDMETHODCALLTYPE CAviMux::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IConfigAviMux) return GetInterface(static_cast<IConfigAviMux*>(this), ppv);
    if (riid == IID_IConfigInterleaving) return GetInterface(static_cast<IConfigInterleaving*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CAviMux::GetPinCount() {
    return static_cast<int>(m_inputs.size()) + 1;
}

CBasePin* CAviMux::GetPin(int n) {
    if (n == 0) return m_pOutput.get();
    if (n < 0 || static_cast<size_t>(n - 1) >= m_inputs.size()) return nullptr;
    return m_inputs[static_cast<size_t>(n - 1)].get();
}

HRESULT CAviMux::AddInputPin() {
    if (m_inputs.size() >= kMaxInputs) return S_FALSE;
    wchar_t name[16];
    _snwprintf(name, 16, L"Input %02u", static_cast<unsigned>(m_inputs.size() + 1));
    name[15] = 0;
    HRESULT hr = S_OK;
    std::unique_ptr<CAviMuxInputPin> pin(new (std::nothrow) CAviMuxInputPin(this, &m_csFilter, &hr, name));
    if (!pin) return E_OUTOFMEMORY;
    if (FAILED(hr)) return hr;
    try {
        m_inputs.push_back(std::move(pin));
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    IncrementPinVersion();
    return S_OK;
}

void CAviMux::InputConnected() {
    for (const auto& pin : m_inputs)
        if (!pin->IsConnected()) return;
    AddInputPin();
}

STDMETHODIMP CAviMux::Pause() {
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped) {
        HRESULT hr = StartFile();
        if (FAILED(hr)) return hr;
    }
    return CBaseFilter::Pause();
}

STDMETHODIMP CAviMux::Stop() {
    CAutoLock lock(&m_csFilter);
    HRESULT hr = CBaseFilter::Stop();
    FinishFile();
    return hr;
}

HRESULT CAviMux::StartFile() {
    try {
        std::vector<avi::StreamSpec> specs;
        int stream = 0;
        for (const auto& pin : m_inputs) {
            if (!pin->IsConnected()) {
                pin->SetStream(-1);
                continue;
            }
            specs.push_back(pin->Spec());
            pin->SetStream(stream++);
        }
        // What the host configured, for tests that cannot reach this filter (best effort).
        const MuxSettingsRecord record = {stream, m_masterStreamCalls, m_masterStream, m_bCompatibilityIndex};
        record.Write();
        CAutoLock lock(&m_csWrite);
        m_pWriter.reset();
        if (!m_pOutput->Stream()) return S_OK;  // nowhere to write: samples are taken and dropped
        const int master = m_masterStream >= 0 && m_masterStream < stream ? static_cast<int>(m_masterStream) : -1;
        m_pWriter.reset(new avi::AviWriter(m_pOutput->Stream(), std::move(specs), m_bCompatibilityIndex != FALSE, master));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

bool CAviMux::FinishFile() {
    CAutoLock lock(&m_csWrite);
    if (!m_pWriter) return false;
    m_pWriter->Finish();
    m_pWriter.reset();
    return true;
}

HRESULT CAviMux::WriteSample(int stream, IMediaSample* pSample, bool bKeyFrameAlways) {
    BYTE* p = nullptr;
    HRESULT hr = pSample->GetPointer(&p);
    if (FAILED(hr)) return hr;
    const LONG length = pSample->GetActualDataLength();
    if (length < 0) return E_INVALIDARG;
    avi::ChunkTimes times;
    hr = pSample->GetTime(&times.start, &times.stop);
    times.valid = SUCCEEDED(hr);
    if (hr == VFW_S_NO_STOP_TIME) times.stop = times.start;
    const bool keyFrame = bKeyFrameAlways || pSample->IsSyncPoint() == S_OK;

    CAutoLock lock(&m_csWrite);
    if (!m_pWriter || stream < 0) return S_OK;
    return m_pWriter->WriteChunk(static_cast<unsigned>(stream), p, static_cast<uint32_t>(length), keyFrame, times);
}

void CAviMux::InputEnded(CAviMuxInputPin* pPin) {
    {
        CAutoLock lock(&m_csWrite);
        pPin->MarkEnded();
        for (const auto& pin : m_inputs)
            if (pin->IsConnected() && !pin->Ended()) return;
    }
    if (FinishFile() && m_pOutput->IsConnected()) m_pOutput->DeliverEndOfStream();
}

STDMETHODIMP CAviMux::SetMasterStream(LONG iStream) {
    if (iStream < -1) return E_INVALIDARG;
    CAutoLock lock(&m_csFilter);
    ++m_masterStreamCalls;
    m_masterStream = iStream;
    return S_OK;
}

STDMETHODIMP CAviMux::GetMasterStream(LONG* pStream) {
    if (!pStream) return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *pStream = m_masterStream;
    return S_OK;
}

STDMETHODIMP CAviMux::SetOutputCompatibilityIndex(BOOL fOldIndex) {
    CAutoLock lock(&m_csFilter);
    m_bCompatibilityIndex = fOldIndex ? TRUE : FALSE;
    return S_OK;
}

STDMETHODIMP CAviMux::GetOutputCompatibilityIndex(BOOL* pfOldIndex) {
    if (!pfOldIndex) return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *pfOldIndex = m_bCompatibilityIndex;
    return S_OK;
}

STDMETHODIMP CAviMux::put_Mode(InterleavingMode mode) {
    if (mode != INTERLEAVE_NONE && mode != INTERLEAVE_CAPTURE && mode != INTERLEAVE_FULL && mode != INTERLEAVE_NONE_BUFFERED)
        return E_INVALIDARG;
    CAutoLock lock(&m_csFilter);
    m_mode = mode;
    return S_OK;
}

STDMETHODIMP CAviMux::get_Mode(InterleavingMode* pMode) {
    if (!pMode) return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *pMode = m_mode;
    return S_OK;
}

STDMETHODIMP CAviMux::put_Interleaving(const REFERENCE_TIME* prtInterleave, const REFERENCE_TIME* prtPreroll) {
    CAutoLock lock(&m_csFilter);
    if (prtInterleave) m_rtInterleave = *prtInterleave;
    if (prtPreroll) m_rtPreroll = *prtPreroll;
    return S_OK;
}

STDMETHODIMP CAviMux::get_Interleaving(REFERENCE_TIME* prtInterleave, REFERENCE_TIME* prtPreroll) {
    if (!prtInterleave || !prtPreroll) return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *prtInterleave = m_rtInterleave;
    *prtPreroll = m_rtPreroll;
    return S_OK;
}

}  // namespace standins
