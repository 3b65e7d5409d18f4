// CVideoRendererDefault: the Video Renderer Default class as the test prefix has it: Windows
// gives the best renderer the machine has; in the test prefix that is the classic Video
// Renderer (Wine's), because Wine 8's VMR-7 and VMR-9 draw nothing into a child window under
// Xvfb. The object aggregates Wine's renderer and hands out its interfaces.
//
// Threads: those of the renderer it holds.
#pragma once
#include <windows.h>
#include <wrl/client.h>

#include "dshow/CUnknown.h"

namespace standins {

class CVideoRendererDefault : public CUnknown {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

private:
    CVideoRendererDefault(IUnknown* pUnkOuter, HRESULT* phr);

    Microsoft::WRL::ComPtr<IUnknown> m_pInner;  // the renderer's non-delegating IUnknown
};

}  // namespace standins
