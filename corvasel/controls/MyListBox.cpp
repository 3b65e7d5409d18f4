// MyListBox: row records, drawing, measuring and the mouse-move highlight.
#include "MyListBox.h"

#include "AlphaBlendRect.h"

BEGIN_MESSAGE_MAP(MyListBox, CListBox)
    ON_WM_DESTROY()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

const int kDimWeight = 50;   // black over the row: each channel keeps about 80 %
const int kBandHeight = 30;  // the pointer's row bands, whatever the row height

int FontHeightForDpi(int nDpi) {
    if (nDpi < 96) return 14;
    if (nDpi < 120) return 16;
    if (nDpi < 170) return 15;
    return 14;
}

}  // namespace

MyListBox::MyListBox()
    : m_pListBox(this), m_nItemHeight(0), m_bShown(false), m_bVGAList(true), m_bHasQHVGARow(false),
      m_bHasQSVGARow(false), m_bHasHD720Row(false) {}

MyListBox::~MyListBox() = default;

int MyListBox::AddItem(LPCWSTR lpszText, COLORREF crBack, COLORREF crText, UINT uFormat1, UINT uFormat2,
                       BOOL bEnabled, int nUserValue) {
    return InsertItem(lpszText, m_pListBox->GetCount(), crBack, crText, uFormat1, uFormat2, bEnabled, nUserValue);
}

int MyListBox::InsertItem(LPCWSTR lpszText, int nIndex, COLORREF crBack, COLORREF crText, UINT uFormat1,
                          UINT uFormat2, BOOL bEnabled, int nUserValue) {
    if (nIndex < 0 || nIndex > m_pListBox->GetCount()) return -1;
    const int nPos = m_pListBox->InsertString(nIndex, lpszText);
    if (nPos < 0) return -1;
    MyListBoxItem* pItem = new MyListBoxItem{crBack, crText, uFormat1, uFormat2, bEnabled, nUserValue};
    if (m_pListBox->SetItemDataPtr(nIndex, pItem) == LB_ERR) {
        delete pItem;
        return -1;
    }
    return nPos;
}

BOOL MyListBox::RemoveItem(int nIndex) {
    nIndex = ResolveIndex(nIndex);
    if (nIndex < 0) return FALSE;
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (m_pListBox->DeleteString(static_cast<UINT>(nIndex)) == LB_ERR || !pItem) return FALSE;
    delete pItem;
    return TRUE;
}

int MyListBox::RemoveAllItems() {
    while (m_pListBox->GetCount() > 0) {
        const int nBefore = m_pListBox->GetCount();
        RemoveItem(0);
        if (m_pListBox->GetCount() >= nBefore) break;   // the list box refused to delete row 0
    }
    return 0;
}

int MyListBox::ResolveIndex(int nIndex) {
    const int nCount = m_pListBox->GetCount();
    if (nCount <= 0) return -1;
    if (nIndex == -1) return m_pListBox->GetCurSel();
    return (nIndex >= 0 && nIndex < nCount) ? nIndex : -1;
}

MyListBoxItem* MyListBox::GetItemRecord(int nIndex) {
    nIndex = ResolveIndex(nIndex);
    if (nIndex < 0) return nullptr;
    void* p = m_pListBox->GetItemDataPtr(nIndex);
    return p == reinterpret_cast<void*>(static_cast<INT_PTR>(LB_ERR)) ? nullptr : static_cast<MyListBoxItem*>(p);
}

BOOL MyListBox::SetItemBackColor(COLORREF crBack, int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (!pItem) return FALSE;
    pItem->crBack = crBack;
    return TRUE;
}

BOOL MyListBox::SetItemTextColor(COLORREF crText, int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (!pItem) return FALSE;
    pItem->crText = crText;
    Redraw();
    return TRUE;
}

BOOL MyListBox::SetItemFormat1(UINT uFormat, int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (!pItem) return FALSE;
    pItem->uFormat1 = uFormat;
    Redraw();
    return TRUE;
}

BOOL MyListBox::SetItemFormat2(UINT uFormat, int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (!pItem) return FALSE;
    pItem->uFormat2 = uFormat;
    Redraw();
    return TRUE;
}

BOOL MyListBox::SetItemEnabled(BOOL bEnabled, int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (!pItem) return FALSE;
    pItem->bEnabled = bEnabled;
    Redraw();
    return TRUE;
}

BOOL MyListBox::SetItemUserValue(int nUserValue, int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    if (!pItem) return FALSE;
    pItem->nUserValue = nUserValue;
    Redraw();
    return TRUE;
}

COLORREF MyListBox::GetItemBackColor(int nIndex) {
    MyListBoxItem* pItem = GetItemRecord(nIndex);
    return pItem ? pItem->crBack : 0;
}

int MyListBox::RowCountFromFlags() const {
    if (m_bVGAList) return 2 + m_bHasQHVGARow + m_bHasQSVGARow;
    return 4 + m_bHasQHVGARow + m_bHasQSVGARow + m_bHasHD720Row;
}

void MyListBox::Redraw() {
    m_pListBox->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void MyListBox::HighlightRow(UINT nRow) {
    const int n = RowCountFromFlags();
    for (int i = 0; i < n; ++i) {
        SetItemBackColor(static_cast<UINT>(i) == nRow && nRow <= 6 ? kHighlightColor : kBaseColor, i);
    }
    Redraw();
}

void MyListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (m_nItemHeight != 0) {
        lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nItemHeight + 6);
        return;
    }
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextW(hDC, L"M", 1, &rc, DT_CALCRECT);
    ::EndPaint(m_hWnd, &ps);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(rc.bottom - rc.top + 6);
}

void MyListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (static_cast<int>(lpDrawItemStruct->itemID) < 0) return;
    const int nRow = static_cast<int>(lpDrawItemStruct->itemID);
    MyListBoxItem* pItem = GetItemRecord(nRow);
    if (!pItem) return;

    const COLORREF crBack = pItem->crBack == LISTBOX_SYSCOLOR ? ::GetSysColor(COLOR_WINDOW) : pItem->crBack;
    const COLORREF crText = pItem->crText == LISTBOX_SYSCOLOR ? ::GetSysColor(COLOR_WINDOWTEXT) : pItem->crText;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem(lpDrawItemStruct->rcItem);

    CBrush brush(crBack);
    pDC->FillRect(&rcItem, &brush);

    CDC ic;
    ic.CreateIC(L"DISPLAY", nullptr, nullptr, nullptr);
    const int nDpi = ic.m_hDC ? ic.GetDeviceCaps(LOGPIXELSX) : 96;
    CFont font;
    font.CreateFont(FontHeightForDpi(nDpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, L"Arial");
    CFont* pOldFont = pDC->SelectObject(&font);

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOldText = pDC->SetTextColor(crText);
    CString strText;
    m_pListBox->GetText(nRow, strText);
    CRect rcText(rcItem);
    rcText.DeflateRect(1, 1);
    pDC->DrawText(strText, &rcText, pItem->uFormat1 | pItem->uFormat2 | DT_SINGLELINE);
    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);

    if (pItem->bEnabled == 0) {
        // A memory DC with nothing selected reads as black.
        CRect r(rcItem);
        r.DeflateRect(1, 1);
        CDC memDC;
        memDC.CreateCompatibleDC(pDC);
        AlphaBlendRect(pDC, r.left, r.top, r.Width(), r.Height(), &memDC, r.left, r.top, r.Width(), r.Height(),
                       kDimWeight);
    }

    if ((lpDrawItemStruct->itemAction & ODA_FOCUS) && (lpDrawItemStruct->itemState & ODS_FOCUS)) {
        pDC->DrawFocusRect(&rcItem);
    }
}

void MyListBox::OnMouseMove(UINT, CPoint point) {
    const int nTop = m_pListBox->GetTopIndex();
    const int y = point.y;
    const int nOptional = m_bHasQHVGARow + m_bHasQSVGARow;
    int nRow = -1;
    if (m_bVGAList && nOptional == 0) {
        nRow = y <= kBandHeight ? 0 : 1;
    } else if (m_bVGAList && nOptional == 1) {
        nRow = y <= kBandHeight ? 0 : (y <= 2 * kBandHeight ? 1 : 2);
    } else if (y <= kBandHeight) {
        nRow = nTop;
    } else if (y <= 2 * kBandHeight) {
        nRow = nTop + 1;
    } else if (y <= 3 * kBandHeight) {
        nRow = nTop + 2;
    }
    if (nRow < 0) return;
    MyListBoxItem* pItem = GetItemRecord(nRow);
    // Moving within the highlighted row redraws nothing.
    if (pItem && pItem->crBack != kHighlightColor) HighlightRow(static_cast<UINT>(nRow));
}

void MyListBox::OnDestroy() {
    RemoveAllItems();
    CListBox::OnDestroy();
}

void MyListBox::OnSysColorChange() {
    CListBox::OnSysColorChange();
    Redraw();
}
