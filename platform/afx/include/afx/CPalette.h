// CPalette: a GDI logical palette.
#pragma once
#include "CGdiObject.h"

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE hPalette) { return AfxGdiFromHandle<CPalette>(hPalette); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    int GetEntryCount() const;
};
