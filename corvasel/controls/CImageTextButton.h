// CImageTextButton: an owner-drawn push button that shows one of up to three pictures kept in
// an image list (normal, pressed, hovered), sizes itself to the pictures, tracks the mouse
// pointer itself to know when it is hovered, and can draw a caption over the picture. The
// window it is attached to must have BS_OWNERDRAW.
//
// Threads: user-interface thread only.
#pragma once
#include <afx/Afx.h>

class CImageTextButton : public CButton {
public:
    CImageTextButton();
    ~CImageTextButton() override;

    // Bitmap resource ids; 0 means none for the pressed and the hover picture.
    void SetBitmaps(UINT nNormal, UINT nPressed, UINT nHover);
    void SetText(LPCWSTR lpszText);
    void SetTextPos(int x, int y);
    void SetTextFormat(UINT uFormat);
    void SetTextColors(const COLORREF& crText, const COLORREF& crHoverText);
    void SetTextFont(LPCWSTR lpszFaceName, int nHeight);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BITMAP m_bmInfo;
    CImageList m_imageList;
    BOOL m_bImagesLoaded;
    CString m_strText;
    RECT m_rcImage;
    COLORREF m_crText;
    COLORREF m_crHoverText;
    POINT m_ptText;
    UINT m_uTextFormat;
    CFont m_font;
    BOOL m_bHover;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnEnable(BOOL bEnable);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // Loads one bitmap resource and appends it to the image list; FALSE when it cannot be loaded.
    BOOL AddBitmap(UINT nID);
};
