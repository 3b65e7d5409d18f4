// CBitmapButton: an owner-drawn button that shows one of four bitmaps. DrawItem copies, at
// the item rectangle's top-left and over its size, the selected bitmap while the button is
// pressed, else the focus bitmap while it has the focus, else the disabled bitmap while it is
// disabled, and otherwise the up bitmap; a look without its own bitmap uses the up bitmap.
#pragma once
#include "CBitmap.h"
#include "CButton.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;

    // Frees all four bitmaps, then loads those given (0 or NULL for none). FALSE when the up
    // bitmap cannot be loaded (nothing more is loaded) or another one fails.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    BOOL LoadBitmaps(LPCWSTR lpszBitmapResource, LPCWSTR lpszBitmapResourceSel = nullptr,
                     LPCWSTR lpszBitmapResourceFocus = nullptr, LPCWSTR lpszBitmapResourceDisabled = nullptr);
    // Sizes the button to the up bitmap.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
