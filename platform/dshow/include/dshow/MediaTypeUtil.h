// Free functions over AM_MEDIA_TYPE in task memory, as the DirectShow interfaces hand them
// over, and UniqueMediaType, the holder of one such block.
#pragma once
#include <windows.h>
#include <dshow.h>

// Frees the format block and the pUnk reference of a media type (not the type itself).
void FreeMediaType(AM_MEDIA_TYPE& mt);
// Frees a media type allocated with CoTaskMemAlloc, format block included. NULL is allowed.
void DeleteMediaType(AM_MEDIA_TYPE* pmt);
// Deep copy into *pmtTarget (which holds nothing); E_OUTOFMEMORY leaves it empty.
HRESULT CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource);
// A new task-memory copy, or NULL when memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSrc);

// Owns an AM_MEDIA_TYPE* in task memory (from IEnumMediaTypes::Next, CreateMediaType...).
class UniqueMediaType {
public:
    UniqueMediaType() = default;
    explicit UniqueMediaType(AM_MEDIA_TYPE* pmt) : m_pmt(pmt) {}
    ~UniqueMediaType() { DeleteMediaType(m_pmt); }
    UniqueMediaType(const UniqueMediaType&) = delete;
    UniqueMediaType& operator=(const UniqueMediaType&) = delete;

    AM_MEDIA_TYPE* Get() const { return m_pmt; }
    AM_MEDIA_TYPE* operator->() const { return m_pmt; }
    explicit operator bool() const { return m_pmt != nullptr; }
    // Frees what is held; the address to receive a new block.
    AM_MEDIA_TYPE** Receive() {
        Reset();
        return &m_pmt;
    }
    void Reset(AM_MEDIA_TYPE* pmt = nullptr) {
        DeleteMediaType(m_pmt);
        m_pmt = pmt;
    }

private:
    AM_MEDIA_TYPE* m_pmt = nullptr;
};
