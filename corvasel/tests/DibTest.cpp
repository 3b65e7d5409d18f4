// CDib: reading BMP files (and refusing what is not one), the palette of 8-bit bitmaps, the
// 78-byte save, painting one to one and stretched into memory checked by pixels, and the
// global-memory and archive paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CDib.h"
#include "FileUtil.h"
#include "PixelCanvas.h"
#include "TempDir.h"

using namespace testing_support;

namespace {

void Put16(std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A BMP file: file header, 40-byte info header, colour table bytes, pixel bytes.
std::string Bmp(int width, int height, int bits, const std::string& table, const std::string& pixels,
                unsigned clrUsed = 0) {
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<unsigned>(54 + table.size() + pixels.size()));
    Put32(s, 10, static_cast<unsigned>(54 + table.size()));
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<unsigned>(width));
    Put32(s, 22, static_cast<unsigned>(height));
    Put16(s, 26, 1);
    Put16(s, 28, static_cast<unsigned>(bits));
    Put32(s, 46, clrUsed);
    return s + table + pixels;
}

std::string Bgr(BYTE r, BYTE g, BYTE b) {
    return std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
}

// 3 x 2, 24-bit, bottom-up: bottom row red green blue, top row white black grey.
std::string Bmp24() {
    std::string bottom = Bgr(255, 0, 0) + Bgr(0, 255, 0) + Bgr(0, 0, 255) + std::string(3, '\0');
    std::string top = Bgr(255, 255, 255) + Bgr(0, 0, 0) + Bgr(128, 128, 128) + std::string(3, '\0');
    return Bmp(3, 2, 24, "", bottom + top);
}

// Bmp24 as Save writes it: biSizeImage filled in.
std::string SavedBmp24() {
    std::string b = Bmp24();
    Put32(b, 34, 24);
    return b;
}

class DibFiles : public testing::Test {
protected:
    DWORD ReadBytes(CDib& dib, const std::string& bytes) {
        const std::wstring path = dir.File(L"in.bmp");
        WriteFileBytes(path, bytes);
        CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        return dib.Read(&file);
    }
    TempDir dir{L"dib"};
};

TEST_F(DibFiles, RefusesWhatIsNotABitmapAndLeavesTheObjectEmpty) {
    std::string bmp = Bmp24();
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"notBM", "XM" + bmp.substr(2)},
        {"exactly14Bytes", bmp.substr(0, 14)},
        {"lengthEqualsOffset", bmp.substr(0, 54)},
        {"shortInfoHeader", bmp.substr(0, 30)},
        {"offsetInsideFileHeader", [&] {
             std::string b = bmp;
             Put32(b, 10, 6);
             return b;
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        CDib dib;
        ASSERT_EQ(78u, ReadBytes(dib, bmp)) << c.name;   // a good read first: a failed one must free it
        EXPECT_EQ(0u, ReadBytes(dib, c.bytes)) << c.name;
        EXPECT_EQ(nullptr, dib.m_pInfo) << c.name;
        EXPECT_EQ(nullptr, dib.m_pPixels) << c.name;
        EXPECT_EQ(0, dib.GetWidth()) << c.name;
    }
}

TEST_F(DibFiles, EightBitWithoutColourTableReadsWith256ZeroEntries) {
    CDib dib;
    std::string pixels = std::string("\x01\x02\0\0", 4) + std::string("\x03\x04\0\0", 4);
    EXPECT_EQ(62u, ReadBytes(dib, Bmp(2, 2, 8, "", pixels)));
    EXPECT_EQ(256, dib.GetColorCount());
    EXPECT_EQ(1024, dib.GetPaletteSize());
    ASSERT_NE(nullptr, dib.m_pPalette);
    EXPECT_EQ(256, dib.m_pPalette->GetEntryCount());
    PALETTEENTRY entries[256];
    memset(entries, 0xAB, sizeof(entries));
    ASSERT_EQ(256u, ::GetPaletteEntries(static_cast<HPALETTE>(dib.m_pPalette->m_hObject), 0, 256, entries));
    for (const PALETTEENTRY& e : entries) EXPECT_EQ(0, e.peRed | e.peGreen | e.peBlue | e.peFlags);
}

TEST_F(DibFiles, TrueColourHasNoPaletteUnlessTheHeaderCountsColours) {
    CDib dib;
    ASSERT_EQ(78u, ReadBytes(dib, Bmp24()));
    EXPECT_EQ(0, dib.GetColorCount());
    EXPECT_TRUE(dib.BuildPalette());
    EXPECT_EQ(nullptr, dib.m_pPalette);
    EXPECT_EQ(3, dib.GetWidth());
    EXPECT_EQ(2, dib.GetHeight());

    std::string table = Bgr(1, 2, 3) + '\0' + Bgr(4, 5, 6) + '\0';
    std::string pixels(24, '\0');
    CDib counted;
    ASSERT_GT(ReadBytes(counted, Bmp(3, 2, 24, table, pixels, 2)), 0u);
    EXPECT_EQ(2, counted.GetColorCount());
    ASSERT_NE(nullptr, counted.m_pPalette);
    PALETTEENTRY e[2] = {};
    ::GetPaletteEntries(static_cast<HPALETTE>(counted.m_pPalette->m_hObject), 0, 2, e);
    EXPECT_EQ(1, e[0].peRed);
    EXPECT_EQ(6, e[1].peBlue);
}

TEST_F(DibFiles, SaveWritesTheSeventyEightByteFile) {
    CDib dib;
    ASSERT_EQ(78u, ReadBytes(dib, Bmp24()));
    const std::wstring out = dir.File(L"out.bmp");
    {
        CFile file(out.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(78u, dib.Save(&file));
    }
    const std::string bytes = ReadFileBytes(out);
    ASSERT_EQ(78u, bytes.size());
    EXPECT_EQ(SavedBmp24(), bytes);   // bfSize 78, bfOffBits 54, rows of 12 bytes
    EXPECT_EQ(24u, dib.m_pInfo->biSizeImage);

    CDib empty;
    CFile file(dir.File(L"empty.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(0u, empty.Save(&file));
}

TEST_F(DibFiles, PaintsOneToOneAndStretched) {
    CDib dib;
    ASSERT_EQ(78u, ReadBytes(dib, Bmp24()));
    PixelCanvas canvas(10, 6, RGB(7, 7, 7));
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    EXPECT_EQ(2, dib.Paint(pDC, CRect(1, 1, 4, 3), CRect(0, 0, 3, 2)));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(1, 1));   // top row first on the screen
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(2, 1));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(3, 1));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(1, 2));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(3, 2));
    EXPECT_EQ(RGB(7, 7, 7), canvas.Pixel(4, 2));
    EXPECT_EQ(RGB(7, 7, 7), canvas.Pixel(0, 0));

    canvas.Fill(RGB(7, 7, 7));
    EXPECT_NE(0, dib.Paint(pDC, CRect(0, 0, 6, 2), CRect(0, 0, 3, 2)));   // twice as wide
    const COLORREF top[6] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),
                             RGB(0, 0, 0),       RGB(128, 128, 128), RGB(128, 128, 128)};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(top[x], canvas.Pixel(x, 0)) << x;
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(3, 1));
    EXPECT_EQ(RGB(7, 7, 7), canvas.Pixel(6, 0));

    CDib empty;
    EXPECT_EQ(0, empty.Paint(pDC, CRect(0, 0, 3, 2), CRect(0, 0, 3, 2)));
}

TEST_F(DibFiles, HeaderClaimingMorePixelsThanTheFileHoldsIsNeitherPaintedNorSaved) {
    CDib dib;
    ASSERT_GT(ReadBytes(dib, Bmp(1000, 1000, 24, "", std::string(12, '\x55'))), 0u);
    PixelCanvas canvas(4, 4, RGB(7, 7, 7));
    EXPECT_EQ(0, dib.Paint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4)));
    EXPECT_EQ(RGB(7, 7, 7), canvas.Pixel(0, 0));
    CFile file(dir.File(L"big.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(0u, dib.Save(&file));

    CDib tableTooLong;
    ASSERT_GT(ReadBytes(tableTooLong, Bmp(1, 1, 8, "", std::string(4, '\0'), 100000)), 0u);
    EXPECT_EQ(nullptr, tableTooLong.m_pPalette);
    EXPECT_FALSE(tableTooLong.BuildPalette());
    EXPECT_EQ(0, tableTooLong.Paint(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 1, 1), CRect(0, 0, 1, 1)));
}

TEST_F(DibFiles, GlobalMemoryAndArchiveRoundTrips) {
    CDib dib;
    ASSERT_EQ(78u, ReadBytes(dib, Bmp24()));
    HGLOBAL h = dib.SaveToGlobal();
    ASSERT_NE(nullptr, h);
    CDib copy;
    EXPECT_GE(copy.ReadFromGlobal(h), 78u);   // the block may be longer than the file
    EXPECT_NE(0u, ::GlobalSize(h));          // the caller keeps its handle
    ::GlobalFree(h);
    EXPECT_EQ(3, copy.GetWidth());
    EXPECT_EQ(0, memcmp(dib.m_pPixels, copy.m_pPixels, 24));
    EXPECT_EQ(nullptr, CDib().SaveToGlobal());

    const std::wstring path = dir.File(L"archived.bmp");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        dib.Serialize(ar);
    }
    EXPECT_EQ(SavedBmp24(), ReadFileBytes(path));
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CDib loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(2, loaded.GetHeight());
    EXPECT_TRUE(loaded.IsKindOf(RUNTIME_CLASS(CDib)));
    EXPECT_STREQ("CDib", loaded.GetRuntimeClass()->m_lpszClassName);
}

}  // namespace
