// CCapacityStream: an in-memory IStream on a disk of a given capacity. A write that would
// grow it past the capacity writes what fits and fails with STG_E_MEDIUMFULL, as a full disk
// does; shrinking and overwriting always work. Counts commits.
// Threads: one caller at a time.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <vector>

namespace standinstest {

class CCapacityStream : public IStream {
public:
    // A new stream with one reference.
    static CCapacityStream* Create(uint64_t capacity);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHODIMP Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER libNewSize) override;
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override;
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

    const std::vector<BYTE>& Bytes() const { return m_data; }
    std::vector<BYTE>& MutableBytes() { return m_data; }
    int Commits() const { return m_commits; }
    void SetCapacity(uint64_t capacity) { m_capacity = capacity; }

private:
    explicit CCapacityStream(uint64_t capacity) : m_capacity(capacity) {}
    virtual ~CCapacityStream() = default;

    LONG m_cRef = 1;
    uint64_t m_capacity;
    uint64_t m_pos = 0;
    int m_commits = 0;
    std::vector<BYTE> m_data;
};

}  // namespace standinstest
