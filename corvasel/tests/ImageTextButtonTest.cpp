// CImageTextButton drawn into memory and on the screen: the picture chosen by pressed and
// hover state, the image numbering of SetBitmaps, resizing to a new picture, repaints on hover
// and leave, the pointer tracking, and the caption.
#include <gtest/gtest.h>

#include "CImageTextButton.h"
#include "ControlTestSupport.h"

using namespace testing_support;

namespace {

// Counts background erasures, then lets the button erase as usual.
class CountingImageTextButton : public CImageTextButton {
public:
    int erases = 0;

protected:
    BOOL OnEraseBkgnd(CDC* pDC) {
        ++erases;
        return CImageTextButton::OnEraseBkgnd(pDC);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingImageTextButton, CImageTextButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class ImageTextButtonTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Open()); }
    void TearDown() override { dlg.DestroyWindow(); }

    // Draws the button into a 90 x 30 canvas in the given item state.
    void Draw(PixelCanvas& canvas, UINT state) {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = IDC_RESOLUTION;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = canvas.Dc();
        dis.rcItem = {0, 0, 90, 30};
        button.DrawItem(&dis);
    }
    // The picture that a drawing in this state shows, as a resource id (0: none matches).
    UINT Shown(UINT state, std::initializer_list<int> candidates) {
        PixelCanvas canvas(90, 30, RGB(1, 2, 3));
        Draw(canvas, state);
        for (int id : candidates) {
            BitmapPixels picture = ResourcePixels(static_cast<UINT>(id));
            if (DifferingPixels(canvas, picture) == 0) return static_cast<UINT>(id);
        }
        return 0;
    }
    void Hover(bool on) {
        button.SendMessage(on ? WM_MOUSEHOVER : WM_MOUSELEAVE);
    }

    CountingImageTextButton button;
    ControlDialog dlg{[this](CDataExchange* pDX) { DDX_Control(pDX, IDC_RESOLUTION, button); }};
};

TEST_F(ImageTextButtonTest, ThreePicturesByPressedAndHoverState) {
    button.SetBitmaps(IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER);
    const auto all = {IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER};
    EXPECT_EQ(3, button.m_imageList.GetImageCount());
    EXPECT_EQ(static_cast<UINT>(IDB_RES_640X480), Shown(0, all));
    EXPECT_EQ(static_cast<UINT>(IDB_RES_640X480_PRESSED), Shown(ODS_SELECTED, all));
    EXPECT_EQ(static_cast<UINT>(IDB_RES_640X480), Shown(ODS_FOCUS | ODS_DISABLED, all));   // neither is drawn
    Hover(true);
    EXPECT_TRUE(button.m_bHover);
    EXPECT_EQ(static_cast<UINT>(IDB_RES_640X480_HOVER), Shown(0, all));
    EXPECT_EQ(static_cast<UINT>(IDB_RES_640X480_PRESSED), Shown(ODS_SELECTED, all));   // held down while hovered
    Hover(false);
    EXPECT_FALSE(button.m_bHover);
    EXPECT_EQ(static_cast<UINT>(IDB_RES_640X480), Shown(0, all));
}

TEST_F(ImageTextButtonTest, FewerPicturesFallBackByImageNumber) {
    const auto all = {IDB_RES_320X240, IDB_RES_320X240_PRESSED, IDB_RES_320X240_HOVER};
    button.SetBitmaps(IDB_RES_320X240, IDB_RES_320X240_PRESSED, 0);
    Hover(true);
    EXPECT_EQ(static_cast<UINT>(IDB_RES_320X240), Shown(0, all));   // no third image: hovering shows image 0

    // Pressed 0 with a hover picture: the hover picture is image 1, the pressed look.
    button.SetBitmaps(IDB_RES_320X240, 0, IDB_RES_320X240_HOVER);
    EXPECT_EQ(2, button.m_imageList.GetImageCount());
    EXPECT_EQ(static_cast<UINT>(IDB_RES_320X240_HOVER), Shown(ODS_SELECTED, all));
    EXPECT_EQ(static_cast<UINT>(IDB_RES_320X240), Shown(0, all));
}

TEST_F(ImageTextButtonTest, GearButtonShowsItsSecondPictureWhenPressed) {
    // A 40 x 30 button whose pressed picture differs shows which image a press draws.
    const auto all = {IDB_PROPERTIES, IDB_PROPERTIES_HOVER, IDB_SNAP};
    button.SetBitmaps(IDB_PROPERTIES, IDB_SNAP, IDB_PROPERTIES_HOVER);
    EXPECT_EQ(static_cast<UINT>(IDB_SNAP), Shown(ODS_SELECTED, all));
    EXPECT_EQ(static_cast<UINT>(IDB_PROPERTIES), Shown(0, all));

    // The application's gear (156, 156, 161): the gear again while held down, also when hovered.
    button.SetBitmaps(IDB_PROPERTIES, IDB_PROPERTIES, IDB_PROPERTIES_HOVER);
    Hover(true);
    EXPECT_EQ(static_cast<UINT>(IDB_PROPERTIES_HOVER), Shown(0, all));
    EXPECT_EQ(static_cast<UINT>(IDB_PROPERTIES), Shown(ODS_SELECTED, all));
}

TEST_F(ImageTextButtonTest, ANewPictureResizesTheButtonAtItsPlace) {
    CRect before;
    button.GetWindowRect(&before);
    button.SetBitmaps(IDB_RES_1280X1024, IDB_RES_1280X1024, IDB_RES_1280X1024_HOVER);
    PixelCanvas canvas(90, 30);
    Draw(canvas, 0);
    CRect after;
    button.GetWindowRect(&after);
    EXPECT_EQ(90, after.Width());
    EXPECT_EQ(30, after.Height());
    EXPECT_EQ(before.TopLeft(), after.TopLeft());

    button.SetBitmaps(IDB_SNAP, 0, 0);   // replaces all images
    EXPECT_EQ(1, button.m_imageList.GetImageCount());
    Draw(canvas, 0);
    button.GetWindowRect(&after);
    EXPECT_EQ(40, after.Width());
    EXPECT_EQ(30, after.Height());
    EXPECT_EQ(before.TopLeft(), after.TopLeft());
}

TEST_F(ImageTextButtonTest, WithoutPicturesAPressedFrameIsDrawn) {
    button.SetBitmaps(4242, 0, 0);   // no such bitmap
    EXPECT_FALSE(button.m_bImagesLoaded);
    PixelCanvas canvas(90, 30, RGB(1, 2, 3));
    Draw(canvas, 0);
    const RECT item = {0, 0, 90, 30};
    EXPECT_TRUE(::EqualRect(&button.m_rcImage, &item));
    EXPECT_NE(RGB(1, 2, 3), canvas.Pixel(45, 15));   // the frame's face
}

TEST_F(ImageTextButtonTest, HoverRepaintsWithEraseOnlyOnChangeAndLeaveWithout) {
    button.SetBitmaps(IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER);
    button.UpdateWindow();
    const int erasesBefore = button.erases;

    Hover(true);
    EXPECT_TRUE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));
    button.UpdateWindow();
    EXPECT_EQ(erasesBefore + 1, button.erases);

    Hover(true);   // already hovered: nothing to repaint
    EXPECT_FALSE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));

    Hover(false);
    EXPECT_TRUE(::GetUpdateRect(button.m_hWnd, nullptr, FALSE));
    button.UpdateWindow();
    EXPECT_EQ(erasesBefore + 1, button.erases);   // repainted without erasing
}

TEST_F(ImageTextButtonTest, FocusAndEnablingRepaintWithErasing) {
    button.SetBitmaps(IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER);
    button.UpdateWindow();
    int erases = button.erases;
    button.SetFocus();
    button.UpdateWindow();
    EXPECT_GT(button.erases, erases);
    erases = button.erases;
    button.EnableWindow(FALSE);
    button.UpdateWindow();
    EXPECT_GT(button.erases, erases);
}

TEST_F(ImageTextButtonTest, PointerTrackingSetsAndClearsTheHoverFlag) {
    button.SetBitmaps(IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER);
    CRect rc;
    button.GetWindowRect(&rc);
    POINT saved;
    ::GetCursorPos(&saved);
    ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    CPoint client = rc.CenterPoint();
    button.ScreenToClient(&client);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    for (int i = 0; i < 100 && !button.m_bHover; ++i) PumpMessages(20);
    EXPECT_TRUE(button.m_bHover);

    ::SetCursorPos(rc.right + 200, rc.bottom + 200);
    for (int i = 0; i < 100 && button.m_bHover; ++i) PumpMessages(20);
    EXPECT_FALSE(button.m_bHover);
    ::SetCursorPos(saved.x, saved.y);
}

TEST_F(ImageTextButtonTest, CaptionInItsColoursOverThePicture) {
    button.SetBitmaps(IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER);
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    button.SetTextColors(red, green);
    button.SetTextFont(L"Arial", 16);
    PixelCanvas canvas(90, 30);
    const RECT all = {0, 0, 90, 30};
    Draw(canvas, 0);
    EXPECT_EQ(0, canvas.CountColour(all, red));   // no caption yet

    button.SetText(L"WWW");
    Draw(canvas, 0);
    EXPECT_GT(canvas.CountColour(all, red), 10);
    Hover(true);
    Draw(canvas, 0);
    EXPECT_GT(canvas.CountColour(all, green), 10);
    Hover(false);

    button.SetTextPos(2, 2);   // placed at a point instead of by the format
    Draw(canvas, 0);
    EXPECT_GT(canvas.CountColour(RECT{0, 0, 20, 20}, red), 5);
    EXPECT_EQ(0, canvas.CountColour(RECT{60, 0, 90, 30}, red));
}

}  // namespace
