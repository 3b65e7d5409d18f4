// MyListBoxItem: the record that MyListBox attaches to each row as its item data.
#pragma once
#include <windows.h>

// A colour field holding this value (above every plain RGB value) stands for a system colour
// looked up at each drawing: COLOR_WINDOW for crBack, COLOR_WINDOWTEXT for crText.
const COLORREF LISTBOX_SYSCOLOR = 17000000;

struct MyListBoxItem {
    COLORREF crBack;
    COLORREF crText;
    UINT uFormat1;
    UINT uFormat2;   // the row is drawn with uFormat1 | uFormat2 | DT_SINGLELINE
    BOOL bEnabled;   // 0: drawn dimmed
    int nUserValue;  // the caller's, never interpreted
};
static_assert(sizeof(MyListBoxItem) == 24, "six 32-bit fields");
