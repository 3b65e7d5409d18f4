// The artwork in the resource script: every bitmap the application loads is there, 24-bit, at
// the size its button, label or area has; hover pictures are a lighter, cyan-tinted form of
// their normal picture; the icon and the dialog templates exist.
#include <gtest/gtest.h>

#include <string>

#include "PixelCanvas.h"
#include "resource.h"

using testing_support::BitmapPixels;
using testing_support::ReadBitmapPixels;

namespace {

struct BitmapCase {
    int id;
    int width;
    int height;
};

const BitmapCase kBitmaps[] = {
    {IDB_SNAP, 40, 30}, {IDB_SNAP_HOVER, 40, 30}, {IDB_RECORD, 40, 30}, {IDB_RECORD_HOVER, 40, 30},
    {IDB_RECORDING, 40, 30}, {IDB_RECORD_DISABLED, 40, 30}, {IDB_DELETE, 40, 30}, {IDB_DELETE_HOVER, 40, 30},
    {IDB_PROPERTIES, 40, 30}, {IDB_PROPERTIES_HOVER, 40, 30},
    {IDB_RES_640X480, 90, 30}, {IDB_RES_640X480_HOVER, 90, 30}, {IDB_RES_640X480_PRESSED, 90, 30},
    {IDB_RES_320X240, 90, 30}, {IDB_RES_320X240_HOVER, 90, 30}, {IDB_RES_320X240_PRESSED, 90, 30},
    {IDB_RES_1280X800, 90, 30}, {IDB_RES_1280X800_HOVER, 90, 30},
    {IDB_RES_1280X1024, 90, 30}, {IDB_RES_1280X1024_HOVER, 90, 30},
    {IDB_RES_160X120, 90, 30}, {IDB_RES_160X120_HOVER, 90, 30}, {IDB_RES_160X120_PRESSED, 90, 30},
    {IDB_RES_176X144, 90, 30}, {IDB_RES_176X144_HOVER, 90, 30}, {IDB_RES_176X144_PRESSED, 90, 30},
    {IDB_RES_1280X720, 90, 30}, {IDB_RES_1280X720_HOVER, 90, 30}, {IDB_RES_1280X720_PRESSED, 90, 30},
    {IDB_PREVIEW_LARGE, 640, 480}, {IDB_PREVIEW_SMALL, 500, 375}, {IDB_LOGO, 80, 30}, {IDB_VIDEO_BADGE, 16, 16},
};

class BitmapResourceTest : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapResourceTest, TwentyFourBitAtItsSize) {
    const BitmapCase& c = GetParam();
    HRSRC res = ::FindResourceW(nullptr, MAKEINTRESOURCEW(c.id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    ASSERT_NE(nullptr, res) << c.id;
    const auto* info = static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(nullptr, res)));
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(24, info->biBitCount);
    EXPECT_EQ(c.width, info->biWidth);
    EXPECT_EQ(c.height, info->biHeight);
    HBITMAP bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
    EXPECT_NE(nullptr, bitmap);
    ::DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Table, BitmapResourceTest, testing::ValuesIn(kBitmaps),
                         [](const testing::TestParamInfo<BitmapCase>& i) { return std::to_string(i.param.id); });

BitmapPixels Load(int id) {
    HBITMAP bitmap = ::LoadBitmapW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    BitmapPixels pixels = ReadBitmapPixels(bitmap);
    ::DeleteObject(bitmap);
    return pixels;
}

// Mean of one colour channel over the face strip along the bottom of a picture.
double FaceMean(const BitmapPixels& p, int shift) {
    double sum = 0;
    int n = 0;
    for (int x = 3; x < p.width - 3; ++x) {
        sum += (p.At(x, p.height - 4) >> shift) & 0xFF;
        ++n;
    }
    return sum / n;
}

TEST(Artwork, HoverPicturesAreLighterAndCyanTinted) {
    const int pairs[][2] = {{IDB_SNAP, IDB_SNAP_HOVER},         {IDB_RECORD, IDB_RECORD_HOVER},
                            {IDB_DELETE, IDB_DELETE_HOVER},     {IDB_PROPERTIES, IDB_PROPERTIES_HOVER},
                            {IDB_RES_640X480, IDB_RES_640X480_HOVER}, {IDB_RES_1280X720, IDB_RES_1280X720_HOVER}};
    for (const auto& pair : pairs) {
        BitmapPixels normal = Load(pair[0]), hover = Load(pair[1]);
        ASSERT_FALSE(normal.pixels.empty());
        ASSERT_FALSE(hover.pixels.empty());
        const double nr = FaceMean(normal, 0), ng = FaceMean(normal, 8), nb = FaceMean(normal, 16);
        const double hr = FaceMean(hover, 0), hg = FaceMean(hover, 8), hb = FaceMean(hover, 16);
        EXPECT_GT(hg + hb, ng + nb) << pair[1];           // lighter in green and blue
        EXPECT_GT((hg + hb) / 2 - hr, (ng + nb) / 2 - nr) << pair[1];   // tinted towards cyan
    }
}

TEST(Artwork, TheLabelsDiffer) {
    BitmapPixels a = Load(IDB_RES_640X480), b = Load(IDB_RES_320X240), pressed = Load(IDB_RES_640X480_PRESSED);
    EXPECT_NE(a.pixels, b.pixels);
    EXPECT_NE(a.pixels, pressed.pixels);
}

TEST(Artwork, IconAndDialogTemplates) {
    HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    EXPECT_NE(nullptr, icon);
    HANDLE small = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0);
    EXPECT_NE(nullptr, small);
    if (small) ::DestroyIcon(static_cast<HICON>(small));
    for (int id : {IDD_CORVASEL_DIALOG, IDD_ABOUTBOX, IDD_IMAGE_DIRECTORY}) {
        EXPECT_NE(nullptr, ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5) /* RT_DIALOG */)) << id;
    }
    wchar_t text[64] = {};
    EXPECT_GT(::LoadStringW(nullptr, IDS_THUMBNAIL, text, 64), 0);
    EXPECT_STREQ(L"Thumbnail", text);
}

}  // namespace
