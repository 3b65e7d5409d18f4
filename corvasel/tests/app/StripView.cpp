#include "StripView.h"

#include <commctrl.h>

#include "TestDesktop.h"
#include "WindowInfo.h"

namespace apptest {

namespace {

const int kThumbControl = 1014;
const COLORREF kStripGrey = RGB(99, 99, 99);
const int kItemPitch = 86;

}  // namespace

HWND StripView::Window() const {
    return m_app.Control(kThumbControl);
}

int StripView::Count() const {
    return static_cast<int>(m_app.Send(Window(), LVM_GETITEMCOUNT, 0, 0).value_or(-1));
}

int StripView::SelectedCount() const {
    return static_cast<int>(m_app.Send(Window(), LVM_GETSELECTEDCOUNT, 0, 0).value_or(-1));
}

bool StripView::Selected(int k) const {
    return (m_app.Send(Window(), LVM_GETITEMSTATE, static_cast<WPARAM>(k), LVIS_SELECTED).value_or(0) &
            LVIS_SELECTED) != 0;
}

int StripView::SelectionMark() const {
    return static_cast<int>(m_app.Send(Window(), LVM_GETSELECTIONMARK, 0, 0).value_or(-2));
}

bool StripView::WaitForCount(int count, DWORD timeoutMs) const {
    return WaitUntil([&] { return Count() == count; }, timeoutMs);
}

bool StripView::FindOrigin() {
    if (m_origin.x >= 0) return true;
    const BitmapPixels strip = m_app.CaptureClient(Window());
    // The first row with a pixel that is not grey, and in it the first such column.
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width && x < kItemPitch; ++x)
            if (strip.At(x, y) != kStripGrey) {
                m_origin = POINT{x, y};
                return true;
            }
    return false;
}

BitmapPixels StripView::Thumbnail(int k) {
    BitmapPixels out;
    if (k < 0 || k >= kVisibleItems || !FindOrigin()) return out;
    const BitmapPixels strip = m_app.CaptureClient(Window());
    const int x0 = m_origin.x + kItemPitch * k, y0 = m_origin.y;
    if (x0 + 80 > strip.width || y0 + 60 > strip.height) return out;
    out.width = 80;
    out.height = 60;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) out.pixels.push_back(strip.At(x0 + x, y0 + y));
    return out;
}

POINT StripView::Centre(int k) {
    FindOrigin();
    const POINT origin = m_origin.x >= 0 ? m_origin : POINT{10, 4};
    return POINT{origin.x + kItemPitch * k + 40, origin.y + 30};
}

bool StripView::Click(int k) {
    return m_app.ClickAt(Window(), Centre(k));
}

bool StripView::DoubleClick(int k) {
    return m_app.ClickAt(Window(), Centre(k), MouseButton::Left, 2);
}

bool StripView::ShiftClick(int k) {
    const POINT at = Centre(k);
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_SHIFT;
    ::SendInput(1, &key, sizeof(key));
    const bool clicked = m_app.ClickAt(Window(), at);
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &key, sizeof(key));
    return clicked;
}

}  // namespace apptest
