#include "AudioSourceFilter.h"

#include <new>

#include "AudioCapturePin.h"
#include "AudioInputPin.h"
#include "TestbedIds.h"

namespace testbed {

namespace {

const wchar_t* const kInputNames[] = {L"Microphone", L"Line In"};

}  // namespace

CUnknown* AudioSourceFilter::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    AudioSourceFilter* filter = new (std::nothrow) AudioSourceFilter(pUnkOuter, phr);
    if (!filter && phr) *phr = E_OUTOFMEMORY;
    return filter;
}

AudioSourceFilter::AudioSourceFilter(IUnknown* pUnkOuter, HRESULT* phr)
    : CSource(L"Glimmora Testbed Microphone", pUnkOuter, CLSID_TestbedAudioSource, phr) {
    if (!m_clock.IsValid()) {
        if (phr) *phr = E_OUTOFMEMORY;
        return;
    }
    try {
        new AudioCapturePin(this, phr);  // the filter owns it
        for (const wchar_t* name : kInputNames)
            m_inputs.push_back(std::make_unique<AudioInputPin>(this, &m_cStateLock, phr, name));
    } catch (const std::bad_alloc&) {
        if (phr) *phr = E_OUTOFMEMORY;
    }
}

AudioSourceFilter::~AudioSourceFilter() = default;

int AudioSourceFilter::GetPinCount() {
    CAutoLock lock(&m_cStateLock);
    return CSource::GetPinCount() + static_cast<int>(m_inputs.size());
}

CBasePin* AudioSourceFilter::GetPin(int n) {
    CAutoLock lock(&m_cStateLock);
    const int outputs = CSource::GetPinCount();
    if (n < outputs) return CSource::GetPin(n);
    const size_t input = static_cast<size_t>(n - outputs);
    return input < m_inputs.size() ? m_inputs[input].get() : nullptr;
}

STDMETHODIMP AudioSourceFilter::GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) {
    HRESULT hr = CSource::GetState(dwMilliSecsTimeout, State);
    if (hr == S_OK && *State == State_Paused) return VFW_S_CANT_CUE;
    return hr;
}

STDMETHODIMP AudioSourceFilter::Run(REFERENCE_TIME tStart) {
    CAutoLock lock(&m_cStateLock);
    HRESULT hr = CSource::Run(tStart);
    if (SUCCEEDED(hr)) m_clock.Run(m_pClock.Get(), tStart);
    return hr;
}

STDMETHODIMP AudioSourceFilter::Pause() {
    CAutoLock lock(&m_cStateLock);
    m_clock.Halt();
    return CSource::Pause();
}

STDMETHODIMP AudioSourceFilter::Stop() {
    CAutoLock lock(&m_cStateLock);
    m_clock.Halt();
    return CSource::Stop();
}

}  // namespace testbed
