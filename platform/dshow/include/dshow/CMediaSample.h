// CMediaSample: one buffer of a CMemAllocator, handed out with IMediaSample2. Its last
// Release gives it back to the allocator, which the sample keeps alive while it is out.
// A sample handed out by GetBuffer has its actual data length set to its whole buffer size,
// no media type, the media stream id and no flags but the time stamps asked for.
//
// Threads: one owner at a time (the thread that got it, then the one it is delivered to);
// reference counts are interlocked.
#pragma once
#include <windows.h>
#include <dshow.h>

class CMemAllocator;

class CMediaSample : public IMediaSample2 {
public:
    CMediaSample(CMemAllocator* pAllocator, BYTE* pBuffer, LONG cbBuffer);
    virtual ~CMediaSample();
    CMediaSample(const CMediaSample&) = delete;
    CMediaSample& operator=(const CMediaSample&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IMediaSample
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

    // IMediaSample2
    STDMETHODIMP GetProperties(DWORD cbProperties, BYTE* pbProperties) override;
    STDMETHODIMP SetProperties(DWORD cbProperties, const BYTE* pbProperties) override;

private:
    friend class CMemAllocator;
    // Called by the allocator when it hands the sample out.
    void Prepare();
    void SetFlag(DWORD dwFlag, BOOL bOn);
    void ClearMediaType();

    CMemAllocator* m_pAllocator;
    BYTE* m_pBuffer;
    LONG m_cbBuffer;
    LONG m_cRef = 0;

    LONG m_lActual = 0;
    DWORD m_dwFlags = 0;  // AM_SAMPLE_* flags, time validity included
    DWORD m_dwTypeSpecificFlags = 0;
    DWORD m_dwStreamId = AM_STREAM_MEDIA;
    REFERENCE_TIME m_tStart = 0;
    REFERENCE_TIME m_tStop = 0;
    bool m_bMediaTimeValid = false;
    LONGLONG m_llMediaStart = 0;
    LONGLONG m_llMediaStop = 0;
    AM_MEDIA_TYPE* m_pMediaType = nullptr;
};
