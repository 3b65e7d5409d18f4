// CMediaType: an AM_MEDIA_TYPE that owns its format block (task memory, as the interfaces
// expect). Two types are equal when major type, subtype, format type, format length and
// format bytes are all equal. Not thread-safe: its owner locks.
#pragma once
#include <windows.h>
#include <dshow.h>

class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID* pMajorType);
    // Deep copies; when memory runs out the copy has no format block (IsValid still answers).
    CMediaType(const AM_MEDIA_TYPE& mt);
    CMediaType(const CMediaType& mt);
    ~CMediaType();

    CMediaType& operator=(const AM_MEDIA_TYPE& mt);
    CMediaType& operator=(const CMediaType& mt);
    bool operator==(const CMediaType& other) const;
    bool operator!=(const CMediaType& other) const { return !(*this == other); }

    // Deep copy with a result: E_OUTOFMEMORY leaves this type empty.
    HRESULT Set(const AM_MEDIA_TYPE& mt);

    bool IsValid() const { return majortype != GUID_NULL; }
    const GUID* Type() const { return &majortype; }
    const GUID* Subtype() const { return &subtype; }
    const GUID* FormatType() const { return &formattype; }
    ULONG FormatLength() const { return cbFormat; }
    BYTE* Format() const { return pbFormat; }

    void SetType(const GUID* p) { majortype = *p; }
    void SetSubtype(const GUID* p) { subtype = *p; }
    void SetFormatType(const GUID* p) { formattype = *p; }
    void SetSampleSize(ULONG cb);
    void SetVariableSize() { bFixedSizeSamples = FALSE; }
    void SetTemporalCompression(BOOL b) { bTemporalCompression = b; }

    // Replaces the format block with a copy of cb bytes; false when memory runs out.
    bool SetFormat(const BYTE* pFormat, ULONG cb);
    // A zeroed format block of cb bytes (the old one freed); NULL when memory runs out.
    BYTE* AllocFormatBuffer(ULONG cb);
    void ResetFormatBuffer();
    // Back to the state of a new object.
    void InitMediaType();

    // GUID_NULL in the major type or subtype stands for "any".
    bool IsPartiallySpecified() const;
    bool MatchesPartial(const CMediaType* pPartial) const;
};

// Equality of the Part's kind for plain AM_MEDIA_TYPEs.
bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);
