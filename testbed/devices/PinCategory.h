// PinCategory: the answers of a capture pin's IKsPropertySet, which tells graph builders the
// pin's category (AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY). Stateless.
#pragma once

#include <windows.h>
#include <dshow.h>

namespace testbed {

class PinCategory {
public:
    // IKsPropertySet::Get for a pin of `category`; a NULL data pointer asks for the size.
    static HRESULT Get(REFGUID category, REFGUID set, DWORD id, LPVOID data, DWORD size, DWORD* returned);
    // IKsPropertySet::QuerySupported: get only.
    static HRESULT QuerySupported(REFGUID set, DWORD id, DWORD* support);
};

}  // namespace testbed
