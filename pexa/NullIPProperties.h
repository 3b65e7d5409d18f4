// NullIPProperties: the down scaler's property page. Lists the media types of the pin that
// feeds the filter, with "Any Media Type/Sub Type" first, and sends the chosen one to the
// filter as its preferred type on Apply; the crop and drop-frame boxes and the still button
// act on the filter at once.
//
// Threads: the frame's user-interface thread calls everything (see CBasePropertyPage). The
// three interface pointers are held only between OnConnect and OnDisconnect.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include "dshow/CBasePropertyPage.h"
#include "pexa/IDownScaler.h"
#include "pexa/INullIPP.h"

class NullIPProperties : public CBasePropertyPage {
public:
    static CUnknown* CreateInstance(IUnknown* pUnkOuter, HRESULT* phr);

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    explicit NullIPProperties(IUnknown* pUnk);

    void SetDirty();
    void FillListBox();
    void UpdateCropCheckBox();
    // The box's state, sent to the filter through the setter.
    void OnCheckBox(int id);

    HWND m_hwndList = nullptr;  // list box 1001
    int m_nListIndex = 0;       // the entry of the filter's preferred type; 0 = any
    Microsoft::WRL::ComPtr<IPin> m_pUpstreamPin;
    Microsoft::WRL::ComPtr<INullIPP> m_pINullIPP;
    Microsoft::WRL::ComPtr<IDownScaler> m_pIDownScaler;
};
