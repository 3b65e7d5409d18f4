// CSource: a source filter whose output pins are CSourceStreams, each pushing samples from a
// worker thread of its own. The filter owns its pins (AddPin hands a new pin over).
// Threads: the graph's thread calls the filter; m_cStateLock is the filter lock.
#pragma once
#include <windows.h>
#include <dshow.h>

#include <memory>
#include <vector>

#include "dshow/CBaseFilter.h"
#include "dshow/CCritSec.h"

class CSourceStream;

class CSource : public CBaseFilter {
public:
    CSource(const wchar_t* pName, IUnknown* pUnkOuter, REFCLSID clsid, HRESULT* phr);
    ~CSource() override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    // Takes ownership of a new pin (normally called by the pin's constructor).
    HRESULT AddPin(CSourceStream* pStream);
    // Removes and deletes a pin; S_FALSE when it is not one of ours.
    HRESULT RemovePin(CSourceStream* pStream);

    CCritSec* pStateLock() { return &m_cStateLock; }

protected:
    CCritSec m_cStateLock;

private:
    std::vector<std::unique_ptr<CSourceStream>> m_streams;
};
