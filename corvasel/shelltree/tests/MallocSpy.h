// MallocSpy: counts the blocks of the COM task allocator (which is the shell allocator) that
// one thread allocates and has not freed while the spy is registered.
#pragma once
#include <objidl.h>

#include <mutex>
#include <set>

class MallocSpy : public IMallocSpy {
public:
    // Registers the spy for blocks of the calling thread; false when COM refuses.
    bool Start();
    // Revokes the spy (COM keeps it until the last block it saw is freed).
    void Stop();
    // Blocks of the thread allocated since Start and not freed.
    size_t Outstanding();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // a static object
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T cbRequest) override { return cbRequest; }
    STDMETHODIMP_(void*) PostAlloc(void* pActual) override;
    STDMETHODIMP_(void*) PreFree(void* pRequest, BOOL fSpyed) override;
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* pRequest, SIZE_T cbRequest, void** ppNewRequest, BOOL fSpyed) override;
    STDMETHODIMP_(void*) PostRealloc(void* pActual, BOOL fSpyed) override;
    STDMETHODIMP_(void*) PreGetSize(void* pRequest, BOOL) override { return pRequest; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T cbActual, BOOL) override { return cbActual; }
    STDMETHODIMP_(void*) PreDidAlloc(void* pRequest, BOOL) override { return pRequest; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int fActual) override { return fActual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

private:
    bool Mine() const { return ::GetCurrentThreadId() == m_thread; }

    DWORD m_thread = 0;
    std::mutex m_lock;
    std::set<void*> m_blocks;
};
