// CMediaDet: the Media Detector (IMediaDet) for AVI files, such as the AVI mux writes: the
// streams with their types, lengths and media types, and GetBitmapBits, which gives the frame
// of the current (video) stream at a time as a 40-byte BITMAPINFOHEADER followed by 24-bit
// pixels at the asked size. Files are read with AviReader: a truncated or damaged file fails
// put_Filename with VFW_E_INVALID_FILE_FORMAT. Other files, put_Filter, WriteBitmapBits, the
// sample grabber and EnterBitmapGrabMode are not served (E_NOTIMPL or the format failure).
//
// Threads: any (ThreadingModel Both); m_lock serialises the calls.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <qedit.h>
#include <wrl/client.h>

#include <memory>
#include <string>

#include "AviReader.h"
#include "dshow/CCritSec.h"
#include "dshow/CUnknown.h"

namespace standins {

class CMediaDet : public CUnknown, public IMediaDet {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP get_Filter(IUnknown** pVal) override;
    STDMETHODIMP put_Filter(IUnknown* newVal) override;
    STDMETHODIMP get_OutputStreams(LONG* pVal) override;
    STDMETHODIMP get_CurrentStream(LONG* pVal) override;
    STDMETHODIMP put_CurrentStream(LONG newVal) override;
    STDMETHODIMP get_StreamType(GUID* pVal) override;
    STDMETHODIMP get_StreamTypeB(BSTR* pVal) override;
    STDMETHODIMP get_StreamLength(double* pVal) override;
    STDMETHODIMP get_Filename(BSTR* pVal) override;
    STDMETHODIMP put_Filename(BSTR newVal) override;
    STDMETHODIMP GetBitmapBits(double StreamTime, LONG* pBufferSize, char* pBuffer, LONG Width, LONG Height) override;
    STDMETHODIMP WriteBitmapBits(double StreamTime, LONG Width, LONG Height, BSTR Filename) override;
    STDMETHODIMP get_StreamMediaType(AM_MEDIA_TYPE* pVal) override;
    STDMETHODIMP GetSampleGrabber(ISampleGrabber** ppVal) override;
    STDMETHODIMP get_FrameRate(double* pVal) override;
    STDMETHODIMP EnterBitmapGrabMode(double SeekTime) override;

private:
    explicit CMediaDet(IUnknown* pUnkOuter);
    // The current stream, or NULL when no file is open.
    const avi::StreamInfo* Current() const;

    CCritSec m_lock;
    std::wstring m_fileName;
    Microsoft::WRL::ComPtr<IStream> m_pFile;
    std::unique_ptr<avi::AviReader> m_pReader;
    LONG m_current = 0;
};

}  // namespace standins
