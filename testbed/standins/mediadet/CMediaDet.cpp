#include "CMediaDet.h"

#include <shlwapi.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "FrameBitmap.h"

using Microsoft::WRL::ComPtr;

namespace standins {

namespace {

// DirectShow's GUID for a four-character code (the FOURCCMap form).
GUID FourCCGuid(DWORD fcc) {
    GUID g = MEDIASUBTYPE_YUY2;
    g.Data1 = fcc;
    return g;
}

GUID VideoSubtype(const BITMAPINFOHEADER& bih) {
    if (bih.biCompression == BI_RGB) {
        switch (bih.biBitCount) {
        case 32: return MEDIASUBTYPE_RGB32;
        case 24: return MEDIASUBTYPE_RGB24;
        case 16: return MEDIASUBTYPE_RGB555;
        case 8: return MEDIASUBTYPE_RGB8;
        default: return GUID_NULL;
        }
    }
    return FourCCGuid(bih.biCompression);
}

}  // namespace

CUnknown* CMediaDet::CreateInstance(IUnknown* pUnkOuter, HRESULT* phr) {
    CMediaDet* pDet = new (std::nothrow) CMediaDet(pUnkOuter);
    if (!pDet && phr) *phr = E_OUTOFMEMORY;
    return pDet;
}

CMediaDet::CMediaDet(IUnknown* pUnkOuter) : CUnknown(L"Media Detector", pUnkOuter) {}

HRESULT STDMETHODCALLTYPE CMediaDet::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IMediaDet) return GetInterface(static_cast<IMediaDet*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

const avi::StreamInfo* CMediaDet::Current() const {
    if (!m_pReader || m_current < 0 || static_cast<size_t>(m_current) >= m_pReader->StreamCount()) return nullptr;
    return &m_pReader->Stream(static_cast<size_t>(m_current));
}

STDMETHODIMP CMediaDet::put_Filename(BSTR newVal) {
    if (!newVal || !*newVal) return E_INVALIDARG;
    ComPtr<IStream> file;
    HRESULT hr = ::SHCreateStreamOnFileEx(newVal, STGM_READ | STGM_SHARE_DENY_NONE, FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &file);
    if (FAILED(hr)) return hr;
    std::unique_ptr<avi::AviReader> reader(new (std::nothrow) avi::AviReader());
    if (!reader) return E_OUTOFMEMORY;
    hr = reader->Open(file.Get());
    if (FAILED(hr)) return hr;

    CAutoLock lock(&m_lock);
    try {
        m_fileName = newVal;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    m_pFile = file;
    m_pReader = std::move(reader);
    m_current = 0;
    return S_OK;
}

STDMETHODIMP CMediaDet::get_Filename(BSTR* pVal) {
    if (!pVal) return E_POINTER;
    CAutoLock lock(&m_lock);
    *pVal = nullptr;
    if (m_fileName.empty()) return S_OK;
    *pVal = ::SysAllocString(m_fileName.c_str());
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaDet::get_OutputStreams(LONG* pVal) {
    if (!pVal) return E_POINTER;
    CAutoLock lock(&m_lock);
    if (!m_pReader) return E_INVALIDARG;  // no file
    *pVal = static_cast<LONG>(m_pReader->StreamCount());
    return S_OK;
}

STDMETHODIMP CMediaDet::get_CurrentStream(LONG* pVal) {
    if (!pVal) return E_POINTER;
    CAutoLock lock(&m_lock);
    *pVal = m_current;
    return S_OK;
}

STDMETHODIMP CMediaDet::put_CurrentStream(LONG newVal) {
    CAutoLock lock(&m_lock);
    if (!m_pReader) return E_INVALIDARG;
    if (newVal < 0 || static_cast<size_t>(newVal) >= m_pReader->StreamCount()) return E_INVALIDARG;
    m_current = newVal;
    return S_OK;
}

STDMETHODIMP CMediaDet::get_StreamType(GUID* pVal) {
    if (!pVal) return E_POINTER;
    CAutoLock lock(&m_lock);
    const avi::StreamInfo* s = Current();
    if (!s) return E_INVALIDARG;
    *pVal = s->IsVideo() ? MEDIATYPE_Video : s->IsAudio() ? MEDIATYPE_Audio : FourCCGuid(s->header.fccType);
    return S_OK;
}

STDMETHODIMP CMediaDet::get_StreamTypeB(BSTR* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    GUID type;
    HRESULT hr = get_StreamType(&type);
    if (FAILED(hr)) return hr;
    wchar_t text[40];
    if (!::StringFromGUID2(type, text, 40)) return E_UNEXPECTED;
    *pVal = ::SysAllocString(text);
    return *pVal ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaDet::get_StreamLength(double* pVal) {
    if (!pVal) return E_POINTER;
    CAutoLock lock(&m_lock);
    const avi::StreamInfo* s = Current();
    if (!s) return E_INVALIDARG;
    *pVal = s->LengthSeconds();
    return S_OK;
}

STDMETHODIMP CMediaDet::get_FrameRate(double* pVal) {
    if (!pVal) return E_POINTER;
    CAutoLock lock(&m_lock);
    const avi::StreamInfo* s = Current();
    if (!s) return E_INVALIDARG;
    if (!s->IsVideo() || s->header.dwScale == 0) return VFW_E_INVALIDMEDIATYPE;
    *pVal = static_cast<double>(s->header.dwRate) / s->header.dwScale;
    return S_OK;
}

STDMETHODIMP CMediaDet::get_StreamMediaType(AM_MEDIA_TYPE* pVal) {
    if (!pVal) return E_POINTER;
    std::memset(pVal, 0, sizeof(*pVal));
    CAutoLock lock(&m_lock);
    const avi::StreamInfo* s = Current();
    if (!s) return E_INVALIDARG;
    if (s->IsVideo()) {
        const auto& bih = *reinterpret_cast<const BITMAPINFOHEADER*>(s->format.data());
        const ULONG cb = static_cast<ULONG>(offsetof(VIDEOINFOHEADER, bmiHeader) + s->format.size());
        auto* vih = static_cast<VIDEOINFOHEADER*>(::CoTaskMemAlloc(cb));
        if (!vih) return E_OUTOFMEMORY;
        std::memset(vih, 0, offsetof(VIDEOINFOHEADER, bmiHeader));
        std::memcpy(&vih->bmiHeader, s->format.data(), s->format.size());
        if (s->header.dwRate) vih->AvgTimePerFrame = static_cast<REFERENCE_TIME>(10000000.0 * s->header.dwScale / s->header.dwRate);
        pVal->majortype = MEDIATYPE_Video;
        pVal->subtype = VideoSubtype(bih);
        pVal->formattype = FORMAT_VideoInfo;
        pVal->bFixedSizeSamples = bih.biCompression == BI_RGB;
        pVal->lSampleSize = bih.biSizeImage;
        pVal->cbFormat = cb;
        pVal->pbFormat = reinterpret_cast<BYTE*>(vih);
        return S_OK;
    }
    if (s->IsAudio()) {
        const auto& wfx = *reinterpret_cast<const WAVEFORMAT*>(s->format.data());
        const ULONG cb = static_cast<ULONG>(std::max(s->format.size(), sizeof(WAVEFORMATEX)));
        BYTE* p = static_cast<BYTE*>(::CoTaskMemAlloc(cb));
        if (!p) return E_OUTOFMEMORY;
        std::memset(p, 0, cb);
        std::memcpy(p, s->format.data(), s->format.size());
        pVal->majortype = MEDIATYPE_Audio;
        pVal->subtype = FourCCGuid(wfx.wFormatTag);
        pVal->formattype = FORMAT_WaveFormatEx;
        pVal->bFixedSizeSamples = TRUE;
        pVal->lSampleSize = wfx.nBlockAlign;
        pVal->cbFormat = cb;
        pVal->pbFormat = p;
        return S_OK;
    }
    pVal->majortype = FourCCGuid(s->header.fccType);
    return S_OK;
}

STDMETHODIMP CMediaDet::GetBitmapBits(double StreamTime, LONG* pBufferSize, char* pBuffer, LONG Width, LONG Height) {
    if (!pBufferSize && !pBuffer) return E_POINTER;
    const uint64_t size = DibSize(Width, Height);
    if (!size) return E_INVALIDARG;
    CAutoLock lock(&m_lock);
    const avi::StreamInfo* s = Current();
    if (!s) return E_INVALIDARG;
    if (!s->IsVideo()) return VFW_E_INVALIDMEDIATYPE;
    const auto& bih = *reinterpret_cast<const BITMAPINFOHEADER*>(s->format.data());
    if (!CanConvert(bih)) return VFW_E_INVALIDMEDIATYPE;
    if (pBufferSize) *pBufferSize = static_cast<LONG>(size);
    if (!pBuffer) return S_OK;

    // The frame shown at that time; an empty chunk (a dropped frame) repeats the one before.
    if (s->chunks.empty() || s->header.dwScale == 0) return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    double frame = std::isfinite(StreamTime) && StreamTime > 0 ? StreamTime * s->header.dwRate / s->header.dwScale : 0.0;
    size_t index = frame >= static_cast<double>(s->chunks.size()) ? s->chunks.size() - 1 : static_cast<size_t>(frame);
    while (index > 0 && s->chunks[index].size == 0) --index;
    std::vector<BYTE> data;
    HRESULT hr = m_pReader->ReadChunk(static_cast<size_t>(m_current), index, &data);
    if (FAILED(hr)) return hr;
    return FillDib(bih, data, Width, Height, reinterpret_cast<BYTE*>(pBuffer));
}

STDMETHODIMP CMediaDet::WriteBitmapBits(double, LONG, LONG, BSTR) {
    return E_NOTIMPL;
}

STDMETHODIMP CMediaDet::get_Filter(IUnknown** pVal) {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CMediaDet::put_Filter(IUnknown*) {
    return E_NOTIMPL;
}

STDMETHODIMP CMediaDet::GetSampleGrabber(ISampleGrabber** ppVal) {
    if (!ppVal) return E_POINTER;
    *ppVal = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CMediaDet::EnterBitmapGrabMode(double) {
    return E_NOTIMPL;
}

}  // namespace standins
