// INullIPP: the down-scaler filter's interface for its property page (preferred media type,
// upstream pin, filter state). In-process only: it passes the base classes' CMediaType.
#pragma once
#include <windows.h>
#include <dshow.h>

#include "dshow/CMediaType.h"

// {43D849C0-2FE8-11CF-BCB1-444553540000}
EXTERN_C const IID DECLSPEC_SELECTANY IID_INullIPP = {
    0x43d849c0, 0x2fe8, 0x11cf, {0xbc, 0xb1, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

struct INullIPP : public IUnknown {
    // Stores the preferred type (refused with a message box when a neighbour pin does not
    // accept it, E_UNEXPECTED while running) and reconnects the input with it; NULL forgets
    // the preference and leaves the connection as it is.
    virtual HRESULT STDMETHODCALLTYPE put_MediaType(CMediaType* pmt) = 0;
    // Receives the address of the filter's stored type, valid while the filter lives.
    virtual HRESULT STDMETHODCALLTYPE get_MediaType(CMediaType** pmt) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_UpstreamPin(IPin** pPin) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_State(FILTER_STATE* pState) = 0;
};
__CRT_UUID_DECL(INullIPP, 0x43d849c0, 0x2fe8, 0x11cf, 0xbc, 0xb1, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00)
