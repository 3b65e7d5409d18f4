// The capture application's thumbnail strip (IDC_THUMBNAIL_LIST) as the media library's tests see and
// use it: item count and states through list-view messages that carry no pointers, each item's
// 80 x 60 thumbnail from the screen, and clicks on an item. Items lie in one row at an 86-pixel
// pitch; the first thumbnail's place in the strip is found on the screen (the first pixel that
// is not the strip's grey), so only the first seven items, the ones in view, can be looked at.
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "AppProcess.h"

namespace apptest {

using namespace testing_support;

class StripView {
public:
    static constexpr int kVisibleItems = 7;

    explicit StripView(AppProcess& app) : m_app(app) {}

    HWND Window() const;
    int Count() const;
    int SelectedCount() const;
    bool Selected(int k) const;
    int SelectionMark() const;
    // Waits until the strip holds `count` items.
    bool WaitForCount(int count, DWORD timeoutMs = kAppWaitMs) const;

    // The thumbnail of item k (k < kVisibleItems) as the screen shows it; empty when the
    // strip's first thumbnail cannot be found.
    BitmapPixels Thumbnail(int k);
    // Item k's icon rectangle in the strip's client area as the list has it now (scrolled
    // items lie partly or wholly outside the client area); false when it cannot be read.
    bool IconRect(int k, RECT* rc) const;
    // The part of item k's icon rectangle that the screen shows (inside the strip's client area
    // and the dialog's), from the screen; empty when none is shown.
    BitmapPixels ShownPart(int k) const;
    // Clicks at the centre of item k's thumbnail, once or twice, given through
    // AppProcess::DeliverInput (false, the reason printed, when never arrived); and once with
    // Shift held, given once (SelectRange judges it).
    bool Click(int k);
    bool DoubleClick(int k);
    bool ShiftClick(int k);
    // Selects items first to last with a click and a Shift+click, as a person would, and waits
    // until the strip shows exactly that range. A click that changed nothing never arrived and is
    // given again (AppProcess::DeliverInput counts it); false with *failure when a click left
    // another selection or never arrived.
    bool SelectRange(int first, int last, std::string* failure);

    // For a failure message: where the items are seen (the non-grey runs of the strip's middle
    // row) and the place and pitch the view assumes.
    std::string Layout();

private:
    bool DeliverClick(const std::string& what, int k, int clicks);
    int Pitch();
    bool FindOrigin();
    POINT Centre(int k);

    AppProcess& m_app;
    POINT m_origin = {-1, -1};   // the first thumbnail's top-left in the strip's client area
    int m_pitch = 0;             // the items' spacing, once the list has answered
};

}  // namespace apptest
