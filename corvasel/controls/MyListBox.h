// MyListBox: the owner-drawn list box of the resolution drop-down. Each row carries a
// MyListBoxItem record (colours, text format, enabled flag, a caller's value); rows are drawn
// in bold Arial sized by the display's horizontal dots per inch, disabled rows darkened by
// blending black over them, and the row under the mouse pointer is highlighted. The window
// must have LBS_OWNERDRAWVARIABLE and LBS_HASSTRINGS.
//
// The highlight takes the number of rows from the four layout flags, which the owner sets to
// describe the rows it added, not from the list box.
//
// Threads: user-interface thread only.
#pragma once
#include <afx/Afx.h>

#include "MyListBoxItem.h"

class MyListBox : public CListBox {
public:
    // The two colours of the highlight.
    static const COLORREF kBaseColor = 0xC7C5BB;
    static const COLORREF kHighlightColor = 0xF5E479;

    MyListBox();
    ~MyListBox() override;

    int AddItem(LPCWSTR lpszText, COLORREF crBack, COLORREF crText, UINT uFormat1, UINT uFormat2, BOOL bEnabled,
                int nUserValue);
    int InsertItem(LPCWSTR lpszText, int nIndex, COLORREF crBack, COLORREF crText, UINT uFormat1, UINT uFormat2,
                   BOOL bEnabled, int nUserValue);
    BOOL RemoveItem(int nIndex);
    int RemoveAllItems();
    // -1 addresses the selection; an index outside the rows, or any on an empty list, gives -1.
    int ResolveIndex(int nIndex);
    MyListBoxItem* GetItemRecord(int nIndex);
    BOOL SetItemBackColor(COLORREF crBack, int nIndex);
    BOOL SetItemTextColor(COLORREF crText, int nIndex);
    BOOL SetItemFormat1(UINT uFormat, int nIndex);
    BOOL SetItemFormat2(UINT uFormat, int nIndex);
    BOOL SetItemEnabled(BOOL bEnabled, int nIndex);
    BOOL SetItemUserValue(int nUserValue, int nIndex);
    COLORREF GetItemBackColor(int nIndex);
    void HighlightRow(UINT nRow);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    CListBox* m_pListBox;
    int m_nItemHeight;    // row height less 6; 0: measured from the text "M"
    bool m_bShown;        // kept by the owner: the drop-down is open
    bool m_bVGAList;
    bool m_bHasQHVGARow;
    bool m_bHasQSVGARow;
    bool m_bHasHD720Row;

protected:
    void OnDestroy();
    void OnSysColorChange();
    void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    int RowCountFromFlags() const;
    void Redraw();
};
