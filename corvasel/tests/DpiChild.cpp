// Child program of the font-height test: draws one drop-down row with MyListBox and finds
// which of the font heights 14, 15 and 16 it was drawn with, by comparing its pixels with rows
// drawn the same way with each height. Started anew for each dots-per-inch setting, since a
// process reads that setting once. Exit code: the matching height, 0 when none matches.
#include <afx/Afx.h>

#include <cwchar>

#include "ControlTestSupport.h"
#include "MyListBox.h"

using testing_support::PixelCanvas;

namespace {

const wchar_t kText[] = L"1280x1024";

bool SamePixels(const PixelCanvas& a, const PixelCanvas& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

void DrawReference(PixelCanvas& canvas, int height) {
    CFont font;
    font.CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, L"Arial");
    HGDIOBJ old = ::SelectObject(canvas.Dc(), font.m_hObject);
    ::SetBkMode(canvas.Dc(), TRANSPARENT);
    ::SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    RECT rc = {1, 1, canvas.Width() - 1, canvas.Height() - 1};
    ::DrawTextW(canvas.Dc(), kText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(canvas.Dc(), old);
}

}  // namespace

int main() {
    MyListBox list;
    list.m_nItemHeight = 20;
    ControlDialog dlg([&](CDataExchange* pDX) { DDX_Control(pDX, IDC_RESOLUTION_SEL, list); });
    if (!dlg.Open()) return 1;
    list.AddItem(kText, RGB(255, 255, 255), RGB(0, 0, 0), DT_CENTER, DT_VCENTER, TRUE, 0);

    PixelCanvas drawn(90, 26, RGB(255, 255, 255));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = list.m_hWnd;
    dis.hDC = drawn.Dc();
    dis.rcItem = {0, 0, 90, 26};
    list.DrawItem(&dis);

    PixelCanvas h14(90, 26, RGB(255, 255, 255)), h15(90, 26, RGB(255, 255, 255)), h16(90, 26, RGB(255, 255, 255));
    DrawReference(h14, 14);
    DrawReference(h15, 15);
    DrawReference(h16, 16);
    const bool distinct = !SamePixels(h14, h15) && !SamePixels(h15, h16) && !SamePixels(h14, h16);
    int match = 0;
    if (distinct) {
        if (SamePixels(drawn, h14)) match = 14;
        if (SamePixels(drawn, h15)) match = 15;
        if (SamePixels(drawn, h16)) match = 16;
    }

    CDC ic;
    ic.CreateIC(L"DISPLAY", nullptr, nullptr, nullptr);
    wchar_t line[64];
    _snwprintf(line, 64, L"dpi=%d match=%d distinct=%d", ic.GetDeviceCaps(LOGPIXELSX), match, distinct ? 1 : 0);
    line[63] = 0;
    ::OutputDebugStringW(line);
    dlg.DestroyWindow();
    return match;
}
