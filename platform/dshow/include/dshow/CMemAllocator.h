// CMemAllocator: IMemAllocator over one block of memory cut into equal buffers, each with its
// CMediaSample. GetBuffer waits for a free buffer (unless AM_GBF_NOWAIT); Decommit wakes the
// waiters with VFW_E_NOT_COMMITTED, and the memory goes once the last sample is back.
// Every sample handed out holds a reference on the allocator.
//
// Threads: any thread; all state is guarded by the allocator's own lock, which is never held
// while waiting or while calling out. Kernel objects are touched only when a caller really
// waits: under Wine every event or semaphore call is a round trip to the server.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <memory>
#include <vector>

#include <win/UniqueHandle.h>

#include "dshow/CCritSec.h"
#include "dshow/CMediaSample.h"
#include "dshow/CUnknown.h"

class CMemAllocator : public CUnknown, public IMemAllocator {
public:
    CMemAllocator(const wchar_t* pName, IUnknown* pUnkOuter, HRESULT* phr);
    ~CMemAllocator() override;
    // Class-factory form, for a template table.
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);
    // A new allocator with one reference, as the pins make their own; *ppAlloc is NULL on failure.
    static HRESULT Create(IMemAllocator** ppAlloc);

    DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMemAllocator
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

private:
    struct AlignedFree {
        void operator()(BYTE* p) const { _aligned_free(p); }
    };

    HRESULT AllocateLocked();
    void FreeLocked();
    bool AllBuffersFreeLocked() const { return m_free.size() == m_samples.size(); }
    void WakeWaitersLocked(LONG count);

    CCritSec m_lock;
    win::UniqueHandle m_hWake;  // semaphore: one count per waiter woken by a free buffer or a decommit
    LONG m_cWaiting = 0;        // GetBuffer callers waiting on m_hWake and not yet woken
    ALLOCATOR_PROPERTIES m_props = {};
    bool m_bCommitted = false;
    std::unique_ptr<BYTE, AlignedFree> m_pMemory;
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    std::vector<CMediaSample*> m_free;
};
