// The image area that nothing in the application creates: it has its parent paint the strip's
// last clicked picture (a BMP from the picture folder) stretched over it, and only while the
// parent's strip holds items.
#include <gtest/gtest.h>

#include <afx/Afx.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "CImageArea.h"
#include "CSelectedImageOwner.h"
#include "FileUtil.h"
#include "SelectedImage.h"
#include "TempDir.h"
#include "TestDesktop.h"
#include "WindowInfo.h"
#include "media/ImageAreaTest.h"
#include "resource.h"

using namespace testing_support;

namespace {

// A dialog holding a strip and an image area, painting the way the main dialog does.
class AreaDialog : public CDialog, public CSelectedImageOwner {
public:
    AreaDialog() : CDialog(IDD_IMAGE_AREA_TEST) {}
    BOOL Open() { return Create(IDD_IMAGE_AREA_TEST); }
    void DrawSelectedImage() override {
        ++draws;
        painted = PaintBmpFile(SelectedImagePath(clicked, names, folder), &area);
    }

    CImageArea area;
    int draws = 0;
    bool painted = false;
    int clicked = -1;
    std::vector<CString> names;
    CString folder;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_IMAGE_AREA_TEST, area); }
};

// A 2 x 2 BMP file: top-left, top-right, bottom-left, bottom-right.
std::string Bmp2x2(COLORREF tl, COLORREF tr, COLORREF bl, COLORREF br) {
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = 2;
    ih.biHeight = 2;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = 16;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + 16;
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof(fh));
    bytes.append(reinterpret_cast<const char*>(&ih), sizeof(ih));
    const COLORREF rows[2][2] = {{bl, br}, {tl, tr}};   // bottom row first
    for (const auto& row : rows) {
        for (COLORREF c : row) {
            bytes.push_back(static_cast<char>(GetBValue(c)));
            bytes.push_back(static_cast<char>(GetGValue(c)));
            bytes.push_back(static_cast<char>(GetRValue(c)));
        }
        bytes.append(2, '\0');
    }
    return bytes;
}

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

void AddItem(HWND list, int k) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = k;
    WCHAR empty[1] = L"";
    item.pszText = empty;
    ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TEST(SelectedImagePath, ThePictureFolderAndTheNameOfAListedItemOnly) {
    const std::vector<CString> names = {L"AVI0001.avi", L"IMG0001.bmp"};
    EXPECT_EQ(L"C:\\p\\\\AVI0001.avi", std::wstring(SelectedImagePath(0, names, L"C:\\p\\")));
    EXPECT_EQ(L"C:\\p\\\\IMG0001.bmp", std::wstring(SelectedImagePath(1, names, L"C:\\p\\")));
    EXPECT_TRUE(SelectedImagePath(-1, names, L"C:\\p\\").IsEmpty());
    EXPECT_TRUE(SelectedImagePath(2, names, L"C:\\p\\").IsEmpty());
}

TEST(ImageArea, PaintsTheClickedItemsBitmapStretchedWhileTheStripHasItems) {
    TempDir dir(L"area");
    const COLORREF tl = RGB(200, 0, 0), tr = RGB(0, 200, 0), bl = RGB(0, 0, 200), br = RGB(200, 200, 0);
    ASSERT_TRUE(WriteFileBytes(dir.File(L"IMG0002.bmp"), Bmp2x2(tl, tr, bl, br)));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"IMG0001.jpg"), "not a bitmap"));

    AreaDialog dlg;
    ASSERT_TRUE(dlg.Open());
    dlg.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE);
    dlg.folder = dir.Path().c_str();
    dlg.names = {L"IMG0001.jpg", L"IMG0002.bmp"};
    dlg.clicked = 1;
    const HWND list = ::GetDlgItem(dlg.m_hWnd, IDC_THUMBNAIL_LIST);

    // An empty strip: the parent is not asked.
    dlg.area.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(0, dlg.draws);

    AddItem(list, 0);
    AddItem(list, 1);
    dlg.area.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_GE(dlg.draws, 1);
    EXPECT_TRUE(dlg.painted);
    const RECT client = ReadWindow(dlg.area.m_hWnd).client;
    const BitmapPixels shown = TestDesktop().Capture(client);
    ASSERT_GT(shown.width, 8);
    const int w = shown.width, h = shown.height;
    EXPECT_EQ(tl, shown.At(w / 4, h / 4));
    EXPECT_EQ(tr, shown.At(3 * w / 4, h / 4));
    EXPECT_EQ(bl, shown.At(w / 4, 3 * h / 4));
    EXPECT_EQ(br, shown.At(3 * w / 4, 3 * h / 4));

    // Not a bitmap, no item clicked, a missing file: nothing is painted.
    for (int clicked : {0, -1, 5}) {
        dlg.clicked = clicked;
        dlg.painted = true;
        dlg.area.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        EXPECT_FALSE(dlg.painted) << clicked;
    }
    EXPECT_FALSE(PaintBmpFile(dir.File(L"missing.bmp").c_str(), &dlg.area));
    dlg.DestroyWindow();
}
