// CBitmapButton's choice of bitmap by item state and its loading rules, and CImageList
// drawing, checked by pixels drawn into memory.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include "PixelCanvas.h"
#include "res/AfxTestResource.h"

using testing_support::PixelCanvas;

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);
const COLORREF kGrey = RGB(50, 50, 50);

class ButtonDialog : public CDialog {
public:
    ButtonDialog() : CDialog(IDD_TEST) {}
    CBitmapButton m_button;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_OWNERDRAW, m_button); }
};

class BitmapButtonDraw : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_TEST)); }
    void TearDown() override { dlg.DestroyWindow(); }
    COLORREF Draw(UINT state) {
        PixelCanvas canvas(20, 20, kGrey);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.hwndItem = dlg.m_button.m_hWnd;
        dis.hDC = canvas.Dc();
        dis.itemState = state;
        dis.rcItem = {2, 2, 10, 8};
        dlg.m_button.DrawItem(&dis);
        EXPECT_EQ(kGrey, canvas.Pixel(1, 1));   // nothing outside the item rectangle
        return canvas.Pixel(5, 5);
    }
    ButtonDialog dlg;
};

TEST_F(BitmapButtonDraw, ChoosesTheBitmapByState) {
    ASSERT_TRUE(dlg.m_button.LoadBitmaps(IDB_UP, IDB_SEL, IDB_FOCUS, IDB_DISABLED));
    EXPECT_EQ(kRed, Draw(0));
    EXPECT_EQ(kGreen, Draw(ODS_SELECTED));
    EXPECT_EQ(kGreen, Draw(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(kBlue, Draw(ODS_FOCUS));
    EXPECT_EQ(kBlue, Draw(ODS_FOCUS | ODS_DISABLED));
    EXPECT_EQ(kYellow, Draw(ODS_DISABLED));
}

TEST_F(BitmapButtonDraw, ReloadingReplacesAllFourBitmaps) {
    ASSERT_TRUE(dlg.m_button.LoadBitmaps(IDB_UP, IDB_SEL, IDB_FOCUS, IDB_DISABLED));
    ASSERT_TRUE(dlg.m_button.LoadBitmaps(IDB_SEL));
    EXPECT_EQ(nullptr, dlg.m_button.m_bitmapSel.m_hObject);
    EXPECT_EQ(kGreen, Draw(ODS_SELECTED));   // the up bitmap stands in
    EXPECT_EQ(kGreen, Draw(ODS_FOCUS));
}

TEST_F(BitmapButtonDraw, MissingBitmapsAreReportedAndDrawNothing) {
    EXPECT_FALSE(dlg.m_button.LoadBitmaps(IDB_UP, IDB_MISSING));
    EXPECT_NE(nullptr, dlg.m_button.m_bitmap.m_hObject);
    EXPECT_EQ(kRed, Draw(ODS_SELECTED));

    EXPECT_FALSE(dlg.m_button.LoadBitmaps(IDB_MISSING, IDB_SEL));
    EXPECT_EQ(nullptr, dlg.m_button.m_bitmap.m_hObject);
    EXPECT_EQ(nullptr, dlg.m_button.m_bitmapSel.m_hObject);
    EXPECT_EQ(kGrey, Draw(0));
}

TEST_F(BitmapButtonDraw, SizeToContentTakesTheUpBitmapsSize) {
    ASSERT_TRUE(dlg.m_button.LoadBitmaps(IDB_UP));
    dlg.m_button.SizeToContent();
    CRect rc;
    dlg.m_button.GetWindowRect(&rc);
    EXPECT_EQ(8, rc.Width());
    EXPECT_EQ(6, rc.Height());
}

TEST(ImageListDraw, AddedBitmapsDrawByIndex) {
    CImageList list;
    ASSERT_TRUE(list.Create(8, 6, ILC_COLORDDB, 1, 2));
    CBitmap up, sel;
    ASSERT_TRUE(up.LoadBitmap(IDB_UP));
    ASSERT_TRUE(sel.LoadBitmap(IDB_SEL));
    EXPECT_EQ(0, list.Add(&up, static_cast<CBitmap*>(nullptr)));
    EXPECT_EQ(1, list.Add(&sel, static_cast<CBitmap*>(nullptr)));
    EXPECT_EQ(2, list.GetImageCount());

    PixelCanvas canvas(20, 20, kGrey);
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    EXPECT_TRUE(list.DrawIndirect(pDC, 1, CPoint(3, 3), CSize(8, 6), CPoint(0, 0)));
    EXPECT_EQ(kGreen, canvas.Pixel(3, 3));
    EXPECT_EQ(kGreen, canvas.Pixel(10, 8));
    EXPECT_EQ(kGrey, canvas.Pixel(11, 9));
    EXPECT_TRUE(list.DeleteImageList());
    EXPECT_EQ(0, list.GetImageCount());
}

}  // namespace
