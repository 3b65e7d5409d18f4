#include "StripView.h"

#include <commctrl.h>

#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "TestDesktop.h"
#include "WindowInfo.h"

namespace apptest {

namespace {

const COLORREF kStripGrey = RGB(99, 99, 99);

}  // namespace

HWND StripView::Window() const {
    return m_app.Control(IDC_THUMBNAIL_LIST);
}

int StripView::Pitch() {
    // The distance between the left edges of neighbouring items, as the list lays them out.
    if (m_pitch <= 0) {
        const LRESULT spacing = m_app.Send(Window(), LVM_GETITEMSPACING, FALSE, 0).value_or(0);
        if (LOWORD(spacing) > 0) m_pitch = LOWORD(spacing);
    }
    return m_pitch > 0 ? m_pitch : 88;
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
    const int pitch = Pitch();
    // The first row with a pixel that is not grey, and in it the first such column.
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width && x < pitch; ++x)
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
    const int y0 = m_origin.y;
    int x0 = m_origin.x + Pitch() * k;
    // Where the list really put item k: the k-th run of non-grey pixels of the middle row that is
    // at least an item wide (a selection border widens it evenly). The spacing the list reports
    // is not always the distance its items are drawn apart.
    if (y0 + 30 < strip.height) {
        int run = 0;
        for (int x = 0; x < strip.width;) {
            const bool grey = strip.At(x, y0 + 30) == kStripGrey;
            int end = x;
            while (end < strip.width && (strip.At(end, y0 + 30) == kStripGrey) == grey) ++end;
            if (!grey && end - x >= 80 && run++ == k) {
                x0 = x + (end - x - 80) / 2;
                break;
            }
            x = end;
        }
    }
    if (x0 + 80 > strip.width || y0 + 60 > strip.height) return out;
    out.width = 80;
    out.height = 60;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) out.pixels.push_back(strip.At(x0 + x, y0 + y));
    return out;
}

bool StripView::IconRect(int k, RECT* rc) const {
    // The message carries a pointer: the rectangle goes through memory in the application's process.
    void* remote = ::VirtualAllocEx(m_app.Handle(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return false;
    const RECT in = {LVIR_ICON, 0, 0, 0};
    const bool ok =
        ::WriteProcessMemory(m_app.Handle(), remote, &in, sizeof(in), nullptr) &&
        m_app.Send(Window(), LVM_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(remote)).value_or(0) &&
        ::ReadProcessMemory(m_app.Handle(), remote, rc, sizeof(*rc), nullptr);
    ::VirtualFreeEx(m_app.Handle(), remote, 0, MEM_RELEASE);
    return ok;
}

BitmapPixels StripView::ShownPart(int k) const {
    RECT icon, inList, shown;
    const RECT list = m_app.Info(Window()).client;
    // The strip is wider than the dialog, which cuts it off at its own client area's edge.
    const RECT dialog = m_app.Info(m_app.MainWindow()).client;
    if (!IconRect(k, &icon)) return BitmapPixels();
    ::OffsetRect(&icon, list.left, list.top);
    if (!::IntersectRect(&inList, &icon, &list) || !::IntersectRect(&shown, &inList, &dialog)) return BitmapPixels();
    return m_app.Capture(shown);
}

std::string StripView::Layout() {
    const BitmapPixels strip = m_app.CaptureClient(Window());
    FindOrigin();
    std::string out = "origin (" + std::to_string(m_origin.x) + "," + std::to_string(m_origin.y) + ") pitch " +
                      std::to_string(Pitch()) + ", runs of the middle row:";
    const int y = m_origin.y >= 0 ? m_origin.y + 30 : strip.height / 2;
    if (y >= strip.height) return out;
    for (int x = 0; x < strip.width;) {
        const bool grey = strip.At(x, y) == kStripGrey;
        int end = x;
        while (end < strip.width && (strip.At(end, y) == kStripGrey) == grey) ++end;
        if (!grey) out += " " + std::to_string(x) + "-" + std::to_string(end - 1);
        x = end;
    }
    return out;
}

POINT StripView::Centre(int k) {
    FindOrigin();
    const POINT origin = m_origin.x >= 0 ? m_origin : POINT{10, 4};
    return POINT{origin.x + Pitch() * k + 40, origin.y + 30};
}

bool StripView::Click(int k) {
    return DeliverClick("click on strip item " + std::to_string(k), k, 1);
}

bool StripView::DoubleClick(int k) {
    return DeliverClick("double click on strip item " + std::to_string(k), k, 2);
}

bool StripView::DeliverClick(const std::string& what, int k, int clicks) {
    // Every click in the strip, on an item or not, comes to the dialog as NM_CLICK, which
    // writes the entry line: the sign that the click (a double click's first) arrived.
    const ULONGLONG mark = m_app.Log().Mark();
    return DeliverClickAt(m_app, what, Window(), Centre(k), clicks,
                          [&] { return m_app.Log().ContainsSince("CCorvaselDlg::OnNotify[IN]", mark); });
}

bool StripView::ShiftClick(int k) {
    // Wine takes the modifier keys afresh from the X server whenever a window of the application
    // gets the focus or the pointer (KeymapNotify, which also follows every pointer warp Wine
    // makes for SendInput's moves), and lets go of a Shift that the X server never saw: SendInput
    // does not go through it. Handled late, such an event let go of a Shift given before the
    // pointer moved. So the window comes forward and the pointer onto the item first, the
    // application takes those events (its thread back in its message loop), and Shift goes down
    // and up with the click in one input, where nothing can come between.
    const POINT at = Centre(k);
    if (!m_app.Desktop().BringToFront(Window()) || !m_app.MoveMouseTo(Window(), at) || !m_app.WaitForIdle())
        return false;
    return m_app.ClickAt(Window(), at, MouseButton::Left, 1, {VK_SHIFT});
}

bool StripView::SelectRange(int first, int last, std::string* failure) {
    const auto only = [&](int k) { return SelectedCount() == 1 && Selected(k); };
    const auto range = [&] {
        if (SelectedCount() != last - first + 1) return false;
        for (int k = first; k <= last; ++k)
            if (!Selected(k)) return false;
        return true;
    };
    // The click selects the first item alone; the Shift+click extends that to the range. A click
    // that leaves the selection as it was never arrived (the list writes no line) and is given
    // again. A Shift+click that selects only its own item arrived without its Shift (Wine takes the
    // keyboard state afresh when the focus moves): the pair is given again. Both are counted.
    for (int attempt = 0;; ++attempt) {
        const int before = SelectedCount();
        const int beforeMark = SelectionMark();
        if (!m_app.DeliverInput(
                "click on strip item " + std::to_string(first), [&] { return m_app.ClickAt(Window(), Centre(first)); },
                [&] { return only(first) || SelectedCount() != before || SelectionMark() != beforeMark; }, failure))
            return false;
        if (!WaitUntil([&] { return only(first); }, 5000)) {
            *failure = "a click on item " + std::to_string(first) + " left " + std::to_string(SelectedCount()) + " selected";
            return false;
        }
        if (first == last) return true;
        if (!m_app.DeliverInput(
                "Shift+click on strip item " + std::to_string(last), [&] { return ShiftClick(last); },
                [&] { return !only(first); }, failure))
            return false;
        if (WaitUntil(range, 5000)) return true;
        if (!only(last) || attempt == AppProcess::kMaxRepeats) {
            *failure = "a Shift+click on item " + std::to_string(last) + " left " + std::to_string(SelectedCount()) +
                       " selected";
            return false;
        }
        m_app.NoteRepeat("the Shift of a Shift+click on strip item " + std::to_string(last));
    }
}

}  // namespace apptest
