#include "dshow/CMediaType.h"

#include <cstring>

#include "dshow/MediaTypeUtil.h"

CMediaType::CMediaType() : AM_MEDIA_TYPE() {
    InitMediaType();
}

CMediaType::CMediaType(const GUID* pMajorType) : CMediaType() {
    if (pMajorType) majortype = *pMajorType;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& mt) : CMediaType() {
    Set(mt);
}

CMediaType::CMediaType(const CMediaType& mt) : CMediaType() {
    Set(mt);
}

CMediaType::~CMediaType() {
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& mt) {
    Set(mt);
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& mt) {
    Set(mt);
    return *this;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& mt) {
    if (&mt == this) return S_OK;
    FreeMediaType(*this);
    HRESULT hr = CopyMediaType(this, &mt);
    if (FAILED(hr)) InitMediaType();
    return hr;
}

bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
    if (a.majortype != b.majortype || a.subtype != b.subtype || a.formattype != b.formattype) return false;
    if (a.cbFormat != b.cbFormat) return false;
    if (a.cbFormat == 0) return true;
    if (!a.pbFormat || !b.pbFormat) return a.pbFormat == b.pbFormat;
    return std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0;
}

bool CMediaType::operator==(const CMediaType& other) const {
    return MediaTypesEqual(*this, other);
}

void CMediaType::SetSampleSize(ULONG cb) {
    if (cb == 0) {
        SetVariableSize();
    } else {
        bFixedSizeSamples = TRUE;
        lSampleSize = cb;
    }
}

bool CMediaType::SetFormat(const BYTE* pFormat, ULONG cb) {
    if (cb == 0) {
        ResetFormatBuffer();
        return true;
    }
    BYTE* p = AllocFormatBuffer(cb);
    if (!p) return false;
    std::memcpy(p, pFormat, cb);
    return true;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG cb) {
    ResetFormatBuffer();
    if (cb == 0) return nullptr;
    auto* p = static_cast<BYTE*>(::CoTaskMemAlloc(cb));
    if (!p) return nullptr;
    std::memset(p, 0, cb);
    pbFormat = p;
    cbFormat = cb;
    return p;
}

void CMediaType::ResetFormatBuffer() {
    ::CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

void CMediaType::InitMediaType() {
    FreeMediaType(*this);
    majortype = GUID_NULL;
    subtype = GUID_NULL;
    formattype = GUID_NULL;
    bFixedSizeSamples = TRUE;
    bTemporalCompression = FALSE;
    lSampleSize = 1;
    pUnk = nullptr;
    cbFormat = 0;
    pbFormat = nullptr;
}

bool CMediaType::IsPartiallySpecified() const {
    return majortype == GUID_NULL || subtype == GUID_NULL || formattype == GUID_NULL;
}

bool CMediaType::MatchesPartial(const CMediaType* pPartial) const {
    if (pPartial->majortype != GUID_NULL && majortype != pPartial->majortype) return false;
    if (pPartial->subtype != GUID_NULL && subtype != pPartial->subtype) return false;
    if (pPartial->formattype != GUID_NULL) {
        if (formattype != pPartial->formattype) return false;
        if (pPartial->cbFormat != 0) {
            if (cbFormat != pPartial->cbFormat) return false;
            if (std::memcmp(pbFormat, pPartial->pbFormat, cbFormat) != 0) return false;
        }
    }
    return true;
}
