// CImageTextButton: picture choice by state, self-sizing, and hover tracking.
#include "CImageTextButton.h"

#include <cwchar>

BEGIN_MESSAGE_MAP(CImageTextButton, CButton)
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CImageTextButton::CImageTextButton()
    : m_bmInfo(), m_bImagesLoaded(FALSE), m_rcImage(), m_crText(RGB(255, 255, 255)),
      m_crHoverText(RGB(255, 255, 255)), m_ptText{-1, -1}, m_uTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE),
      m_bHover(FALSE) {}

CImageTextButton::~CImageTextButton() {
    m_imageList.DeleteImageList();
    m_font.DeleteObject();
}

BOOL CImageTextButton::AddBitmap(UINT nID) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nID)) return FALSE;
    // The image list keeps its own copy; the loaded bitmap goes with this scope.
    m_imageList.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    return TRUE;
}

void CImageTextButton::SetBitmaps(UINT nNormal, UINT nPressed, UINT nHover) {
    if (m_bImagesLoaded) {
        m_imageList.DeleteImageList();
        m_bImagesLoaded = FALSE;
    }
    CBitmap normal;
    if (!normal.LoadBitmap(nNormal)) return;
    normal.GetBitmap(&m_bmInfo);
    ::SetRect(&m_rcImage, 0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight);
    if (!m_imageList.Create(m_bmInfo.bmWidth, m_bmInfo.bmHeight, ILC_COLORDDB, 1, 2)) return;
    m_imageList.Add(&normal, static_cast<CBitmap*>(nullptr));
    if (nPressed != 0) AddBitmap(nPressed);
    if (nHover != 0) AddBitmap(nHover);
    m_bImagesLoaded = TRUE;
}

void CImageTextButton::SetText(LPCWSTR lpszText) {
    m_strText = lpszText;
}

void CImageTextButton::SetTextPos(int x, int y) {
    m_ptText.x = x;
    m_ptText.y = y;
}

void CImageTextButton::SetTextFormat(UINT uFormat) {
    m_uTextFormat = uFormat;
}

void CImageTextButton::SetTextColors(const COLORREF& crText, const COLORREF& crHoverText) {
    m_crText = crText;
    m_crHoverText = crHoverText;
}

void CImageTextButton::SetTextFont(LPCWSTR lpszFaceName, int nHeight) {
    LOGFONTW lf = {};
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName) wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
}

void CImageTextButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (lpDrawItemStruct->CtlType != ODT_BUTTON) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);

    int nImages = 0;
    if (!m_bImagesLoaded) {
        m_rcImage = lpDrawItemStruct->rcItem;
    } else {
        nImages = m_imageList.GetImageCount();
        SetWindowPos(nullptr, 0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight, SWP_NOMOVE);
    }

    pDC->DrawFrameControl(&m_rcImage, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);

    COLORREF crText = m_crText;
    if (m_bImagesLoaded) {
        int nImage = 0;
        if (lpDrawItemStruct->itemState & ODS_SELECTED) {
            nImage = nImages >= 2 ? 1 : 0;
        } else if (m_bHover) {
            nImage = nImages == 3 ? 2 : 0;
            crText = m_crHoverText;
        }
        m_imageList.DrawIndirect(pDC, nImage, CPoint(m_rcImage.left, m_rcImage.top),
                                 CSize(m_bmInfo.bmWidth, m_bmInfo.bmHeight), CPoint(0, 0), ILD_NORMAL, SRCCOPY,
                                 CLR_DEFAULT, CLR_DEFAULT, ILS_NORMAL);
    }

    if (!m_strText.IsEmpty()) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(crText);
        CFont* pOldFont = m_font.m_hObject ? pDC->SelectObject(&m_font) : nullptr;
        if (m_ptText.x != -1 && m_ptText.y != -1) {
            pDC->TextOut(m_ptText.x, m_ptText.y, m_strText);
        } else {
            pDC->DrawText(m_strText, &m_rcImage, m_uTextFormat);
        }
        if (pOldFont) pDC->SelectObject(pOldFont);
    }
}

void CImageTextButton::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    // Asked again on every move: each notice ends the request it answers.
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    ::_TrackMouseEvent(&tme);
}

LRESULT CImageTextButton::OnMouseHover(WPARAM, LPARAM) {
    if (!m_bHover) {
        m_bHover = TRUE;
        Invalidate(TRUE);
    }
    return 0;
}

LRESULT CImageTextButton::OnMouseLeave(WPARAM, LPARAM) {
    m_bHover = FALSE;
    Invalidate(FALSE);
    return 0;
}

void CImageTextButton::OnSetFocus(CWnd* pOldWnd) {
    CButton::OnSetFocus(pOldWnd);
    Invalidate(TRUE);
}

void CImageTextButton::OnEnable(BOOL bEnable) {
    CButton::OnEnable(bEnable);
    Invalidate(TRUE);
}
