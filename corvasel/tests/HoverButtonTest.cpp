// MyBitmapButton: the hover pictures loaded by control id and state byte on a mouse move, the
// repaint with erasing, the run-time class, and the hovered button as drawn on the screen.
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "MyBitmapButton.h"

using namespace testing_support;

namespace {

class CountingHoverButton : public MyBitmapButton {
public:
    int erases = 0;

protected:
    BOOL OnEraseBkgnd(CDC* pDC) {
        ++erases;
        return MyBitmapButton::OnEraseBkgnd(pDC);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingHoverButton, MyBitmapButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

const int kIds[] = {IDC_SNAP, IDC_RECORD, IDC_DELIMG, IDC_PROPERTIES, IDC_RESOLUTION, IDC_UNKNOWN_BUTTON};

class HoverButtons : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Open()); }
    void TearDown() override { dlg.DestroyWindow(); }
    CountingHoverButton& Button(int id) {
        for (int i = 0; i < 6; ++i)
            if (kIds[i] == id) return buttons[i];
        return buttons[0];
    }
    void MouseMove(CountingHoverButton& b) { b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)); }

    CountingHoverButton buttons[6];
    ControlDialog dlg{[this](CDataExchange* pDX) {
        for (int i = 0; i < 6; ++i) DDX_Control(pDX, kIds[i], buttons[i]);
    }};
};

struct HoverCase {
    const char* name;
    int id;
    BYTE stateBefore;
    UINT up;     // 0: nothing loaded (the marker picture stays)
    UINT down;
    BYTE stateAfter;
};

const UINT kMarker = IDB_LOGO;

const HoverCase kHoverCases[] = {
    {"snapAnyState", IDC_SNAP, 5, IDB_SNAP_HOVER, IDB_SNAP, 1},
    {"recordNormal", IDC_RECORD, 0, IDB_RECORD_HOVER, IDB_RECORD, 1},
    {"recordRecording", IDC_RECORD, 2, IDB_RECORDING, 0, 2},
    {"recordHovered", IDC_RECORD, 1, 0, 0, 1},
    {"deleteAnyState", IDC_DELIMG, 1, IDB_DELETE_HOVER, IDB_DELETE, 1},
    {"propertiesAnyState", IDC_PROPERTIES, 0, IDB_PROPERTIES_HOVER, IDB_PROPERTIES, 1},
    {"resolution640", IDC_RESOLUTION, 0, IDB_RES_640X480_HOVER, IDB_RES_640X480, 1},
    {"resolution320", IDC_RESOLUTION, 2, IDB_RES_320X240_HOVER, IDB_RES_320X240, 3},
    {"resolution1280x800", IDC_RESOLUTION, 4, IDB_RES_1280X800_HOVER, IDB_RES_1280X800, 5},
    {"resolution1280x1024", IDC_RESOLUTION, 6, IDB_RES_1280X1024_HOVER, IDB_RES_1280X1024, 7},
    {"resolution160", IDC_RESOLUTION, 8, IDB_RES_160X120_HOVER, IDB_RES_160X120, 9},
    {"resolution176", IDC_RESOLUTION, 10, IDB_RES_176X144_HOVER, IDB_RES_176X144, 11},
    {"resolution720", IDC_RESOLUTION, 12, IDB_RES_1280X720_HOVER, IDB_RES_1280X720, 13},
    {"resolutionOddState", IDC_RESOLUTION, 3, 0, 0, 3},
    {"unknownId", IDC_UNKNOWN_BUTTON, 0, 0, 0, 0},
};

class HoverTable : public HoverButtons, public testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTable, MouseMoveLoadsTheHoverPictures) {
    const HoverCase& c = GetParam();
    CountingHoverButton& b = Button(c.id);
    ASSERT_TRUE(b.LoadBitmaps(kMarker));
    b.m_nHoverState = c.stateBefore;
    MouseMove(b);
    EXPECT_EQ(c.stateAfter, b.m_nHoverState);
    EXPECT_EQ(ResourcePixels(c.up ? c.up : kMarker).pixels, ObjectPixels(b.m_bitmap).pixels);
    if (c.down) {
        EXPECT_EQ(ResourcePixels(c.down).pixels, ObjectPixels(b.m_bitmapSel).pixels);
    } else if (c.up) {
        EXPECT_EQ(nullptr, b.m_bitmapSel.m_hObject);
    }
    EXPECT_EQ(nullptr, b.m_bitmapFocus.m_hObject);
    EXPECT_EQ(nullptr, b.m_bitmapDisabled.m_hObject);
}

INSTANTIATE_TEST_SUITE_P(Table, HoverTable, testing::ValuesIn(kHoverCases),
                         [](const testing::TestParamInfo<HoverCase>& i) { return std::string(i.param.name); });

TEST_F(HoverButtons, EveryMouseMoveRepaintsWithErasing) {
    for (int id : {IDC_SNAP, IDC_UNKNOWN_BUTTON}) {
        CountingHoverButton& b = Button(id);
        b.LoadBitmaps(IDB_SNAP);
        b.UpdateWindow();
        const int before = b.erases;
        MouseMove(b);
        EXPECT_TRUE(::GetUpdateRect(b.m_hWnd, nullptr, FALSE)) << id;
        b.UpdateWindow();
        EXPECT_EQ(before + 1, b.erases) << id;
    }
}

TEST_F(HoverButtons, RunTimeClassOfItsOwn) {
    EXPECT_STREQ("MyBitmapButton", RUNTIME_CLASS(MyBitmapButton)->m_lpszClassName);
    EXPECT_TRUE(Button(IDC_SNAP).IsKindOf(RUNTIME_CLASS(CBitmapButton)));
    EXPECT_EQ(0, MyBitmapButton().m_nHoverState);
}

TEST_F(HoverButtons, HoveredSnapshotButtonOnTheScreen) {
    CountingHoverButton& b = Button(IDC_SNAP);
    b.LoadBitmaps(IDB_SNAP);
    b.SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    MouseMove(b);
    b.UpdateWindow();
    PumpMessages(50);

    // Read back what the window shows.
    PixelCanvas canvas(40, 30);
    HDC screen = ::GetDC(b.m_hWnd);
    ::BitBlt(canvas.Dc(), 0, 0, 40, 30, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(b.m_hWnd, screen);
    EXPECT_EQ(0, DifferingPixels(canvas, ResourcePixels(IDB_SNAP_HOVER)));

    // The owner's way back: the normal picture alone, state 0.
    b.LoadBitmaps(IDB_SNAP);
    b.m_nHoverState = 0;
    b.Invalidate(TRUE);
    b.UpdateWindow();
    PumpMessages(50);
    screen = ::GetDC(b.m_hWnd);
    ::BitBlt(canvas.Dc(), 0, 0, 40, 30, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(b.m_hWnd, screen);
    EXPECT_EQ(0, DifferingPixels(canvas, ResourcePixels(IDB_SNAP)));
}

}  // namespace
