// CPreviewSample: what the Smart Tee's preview pin delivers: a second IMediaSample over the
// buffer of an input sample, with no time stamps and no media times. It keeps the input sample
// (and so its buffer) until the preview side releases it; nothing is copied. Settings made on
// it by the receiver stay on it.
//
// Threads: made on the upstream streaming thread, used and released on the preview worker or
// the downstream filter's threads; the reference count is interlocked.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

namespace standins {

class CPreviewSample : public IMediaSample {
public:
    // A new sample over pSource, with one reference for the caller.
    static HRESULT Create(IMediaSample* pSource, IMediaSample** ppSample);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override;
    STDMETHODIMP_(LONG) GetSize() override;
    STDMETHODIMP GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL bIsSyncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL bIsPreroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG lLen) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppMediaType) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pMediaType) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;
    STDMETHODIMP SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;

private:
    explicit CPreviewSample(IMediaSample* pSource);
    virtual ~CPreviewSample();

    LONG m_cRef = 1;
    Microsoft::WRL::ComPtr<IMediaSample> m_pSource;
    LONG m_lActual;
    bool m_bSyncPoint;
    bool m_bPreroll;
    bool m_bDiscontinuity;
    bool m_bTimeValid = false;
    bool m_bStopValid = false;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tStop = 0;
    AM_MEDIA_TYPE* m_pMediaType = nullptr;  // a type given through SetMediaType (task memory)
};

}  // namespace standins
