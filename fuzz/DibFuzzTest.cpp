// CDib against damaged and hostile BMP files: headers with any sizes, bit counts, compressions
// and colour counts, offsets anywhere, short and long pixel data, run-length data that runs
// off, and random bytes. Each file is read, painted (one to one and stretched) and saved. The
// outcomes that must hold for every file: a read takes the whole file or leaves the object
// empty; painting changes no pixel outside the target rectangle; a save writes what it
// reports, and what it writes reads back as the same bitmap and saves to the same bytes.
// Wine's heap checking runs with it (CMake) and the heaps are validated after each step, so a
// write past one of CDib's blocks fails too.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "CDib.h"
#include "FuzzCaseNote.h"
#include "FuzzRandom.h"
#include "HeapCheck.h"
#include "PixelCanvas.h"

using namespace testing_support;

namespace {

const uint64_t kSeed = 20240617;
const int kCases = 600;

void Put16(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 2; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The fields of a BMP file, each one free to be set to anything.
struct BmpFields {
    uint32_t biSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bits = 24;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    uint32_t colours = 0;
    std::string table;   // colour table, or the masks of BI_BITFIELDS
    std::string pixels;
    bool exactOffset = true;
    uint32_t offBits = 0;   // when not exact
    bool exactSize = true;
    uint32_t bfSize = 0;    // when not exact
};

// Run-length data as an encoder might write it, with its escapes (end of line, end of bitmap,
// delta, absolute runs) at random, so the decoder is led anywhere in and out of the bitmap.
std::string RunLengthData(FuzzRandom& r) {
    std::string s;
    const int ops = r.Between(0, 40);
    for (int i = 0; i < ops; ++i) {
        switch (r.Below(5)) {
        case 0: s += std::string{static_cast<char>(r.Byte()), static_cast<char>(r.Byte())}; break;  // a run
        case 1: s += std::string("\0\0", 2); break;                                                  // end of line
        case 2: s += std::string("\0\1", 2); break;                                                  // end of bitmap
        case 3: s += std::string("\0\2", 2) + r.Bytes(2); break;                                     // delta
        default: {
            const uint8_t n = static_cast<uint8_t>(r.Between(3, 255));  // absolute run
            s += std::string{'\0', static_cast<char>(n)} + r.Bytes(r.OneIn(3) ? r.Below(n) : n);
            break;
        }
        }
    }
    return s;
}

// A small bitmap that is well formed: any of the usual formats, bottom-up or top-down.
BmpFields PlausibleBmp(FuzzRandom& r) {
    BmpFields f;
    const uint16_t bitCounts[] = {1, 4, 8, 16, 24, 32};
    f.bits = r.Pick(bitCounts);
    f.width = r.Between(1, 40);
    f.height = r.OneIn(4) ? -r.Between(1, 40) : r.Between(1, 40);
    const uint32_t headerSizes[] = {40, 40, 40, 108, 124};
    f.biSize = r.Pick(headerSizes);
    if (f.bits <= 8) {
        const uint32_t full = 1u << f.bits;
        f.colours = r.OneIn(2) ? 0 : r.Between(1, static_cast<int>(full));
        f.table = r.Bytes(4 * (f.colours ? f.colours : full));
    }
    if ((f.bits == 8 || f.bits == 4) && r.OneIn(3)) {
        f.compression = f.bits == 8 ? BI_RLE8 : BI_RLE4;
        f.pixels = RunLengthData(r);
        f.sizeImage = static_cast<uint32_t>(f.pixels.size());
        if (f.height < 0) f.height = -f.height;   // run-length bitmaps are bottom-up
        return f;
    }
    if ((f.bits == 16 || f.bits == 32) && r.OneIn(3)) {
        f.compression = BI_BITFIELDS;
        f.table = r.Bytes(12);
    }
    const uint64_t row = (static_cast<uint64_t>(f.width) * f.bits + 31) / 32 * 4;
    f.pixels = r.Bytes(static_cast<size_t>(row * static_cast<uint64_t>(f.height < 0 ? -f.height : f.height)));
    return f;
}

int32_t WildDimension(FuzzRandom& r) {
    const int32_t picks[] = {0, -1, 65536, 1000000, INT_MAX, INT_MIN};
    return r.OneIn(3) ? static_cast<int32_t>(r.Dword()) : r.Pick(picks);
}

// One field of the bitmap set to a value a damaged or hostile file might hold.
void DamageOneField(FuzzRandom& r, BmpFields& f) {
    switch (r.Below(12)) {
    case 0: f.biSize = r.OneIn(2) ? r.Dword() : r.Pick({0u, 12u, 39u, 41u, 64u, 2000u}); break;
    case 1: f.width = WildDimension(r); break;
    case 2: f.height = WildDimension(r); break;
    case 3: f.planes = r.Word(); break;
    case 4: f.bits = r.OneIn(2) ? r.Word() : r.Pick({uint16_t(0), uint16_t(2), uint16_t(3), uint16_t(48)}); break;
    case 5: f.compression = r.OneIn(3) ? r.Dword() : r.Below(7); break;
    case 6: f.sizeImage = r.OneIn(2) ? r.Dword() : r.Below(static_cast<uint32_t>(f.pixels.size() + 2)); break;
    case 7: f.colours = r.OneIn(2) ? r.Dword() : r.Pick({255u, 256u, 257u, 65536u, 0x40000000u}); break;
    case 8: f.table.resize(r.Below(1100)); break;
    case 9: f.pixels.resize(r.OneIn(2) ? r.Below(static_cast<uint32_t>(f.pixels.size() + 1)) : r.Below(4096)); break;
    case 10:
        f.exactOffset = false;
        f.offBits = r.OneIn(2) ? r.Dword() : r.Pick({0u, 13u, 14u, 54u, 0xFFFFFFFFu});
        break;
    default:
        f.exactSize = false;
        f.bfSize = r.Dword();
        break;
    }
}

std::string Serialise(const BmpFields& f) {
    std::string info(f.biSize >= 40 && f.biSize <= 256 ? f.biSize : 40, '\0');
    Put32(info, 0, f.biSize);
    Put32(info, 4, static_cast<uint32_t>(f.width));
    Put32(info, 8, static_cast<uint32_t>(f.height));
    Put16(info, 12, f.planes);
    Put16(info, 14, f.bits);
    Put32(info, 16, f.compression);
    Put32(info, 20, f.sizeImage);
    Put32(info, 32, f.colours);
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const uint32_t offBits = static_cast<uint32_t>(14 + info.size() + f.table.size());
    Put32(file, 2, f.exactSize ? offBits + static_cast<uint32_t>(f.pixels.size()) : f.bfSize);
    Put32(file, 10, f.exactOffset ? offBits : f.offBits);
    return file + info + f.table + f.pixels;
}

// A BMP file: mostly a well-formed one with a few fields damaged, now and then a truncated one,
// bytes flipped anywhere, or no bitmap at all.
std::string FuzzBmp(FuzzRandom& r) {
    if (r.OneIn(16)) return r.Bytes(r.Below(120));
    BmpFields fields = PlausibleBmp(r);
    for (int n = r.OneIn(4) ? 0 : r.Between(1, 2); n > 0; --n) DamageOneField(r, fields);
    std::string file = Serialise(fields);
    if (r.OneIn(8)) file.resize(r.Below(static_cast<uint32_t>(file.size() + 1)));
    if (r.OneIn(6)) {
        for (int n = r.Between(1, 4); n > 0 && !file.empty(); --n)
            file[r.Below(static_cast<uint32_t>(file.size()))] ^= static_cast<char>(r.Byte());
    }
    return file;
}

// Everything a memory file holds.
std::string Contents(CMemFile& file) {
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

DWORD ReadBytes(CDib& dib, std::string bytes) {
    CMemFile file(reinterpret_cast<BYTE*>(&bytes[0]), static_cast<UINT>(bytes.size()));
    return dib.Read(&file);
}

// Pixels of the canvas outside rc that no longer have the fill colour.
int ChangedOutside(const PixelCanvas& canvas, const RECT& rc, COLORREF fill) {
    int changed = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const POINT p = {x, y};
            if (!::PtInRect(&rc, p) && canvas.Pixel(x, y) != fill) ++changed;
        }
    return changed;
}

TEST(DibFuzzTest, DamagedFilesHaveDefinedOutcomes) {
    const uint64_t seed = FuzzSeed(kSeed);
    const int cases = FuzzCases(kCases);
    FuzzCaseNote note("DibFuzzTest", seed, cases);
    const COLORREF fill = RGB(1, 2, 3);
    PixelCanvas canvas(24, 24, fill);
    CDC* pDC = CDC::FromHandle(canvas.Dc());
    int painted = 0, saved = 0;

    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        const std::string bytes = FuzzBmp(r);

        CDib dib;
        const DWORD taken = ReadBytes(dib, bytes);
        ASSERT_TRUE(ProcessHeapsValid());
        if (taken == 0) {
            ASSERT_EQ(nullptr, dib.m_pInfo);
            ASSERT_EQ(nullptr, dib.m_pPixels);
            ASSERT_EQ(0, dib.Paint(pDC, CRect(0, 0, 4, 4), CRect(0, 0, 4, 4)));
            continue;
        }
        ASSERT_EQ(bytes.size(), taken);

        // One to one and stretched, from anywhere in the bitmap, into the middle of the canvas.
        const RECT target = {4, 4, 4 + r.Between(1, 16), 4 + r.Between(1, 16)};
        const int w = dib.GetWidth(), h = dib.GetHeight();
        const RECT whole = {0, 0, w, h};
        const RECT any = {r.Between(-3, 40), r.Between(-3, 40), r.Between(-3, 40), r.Between(-3, 40)};
        canvas.Fill(fill);
        if (dib.Paint(pDC, target, whole) != 0) ++painted;
        dib.Paint(pDC, target, any);
        dib.Paint(pDC, target, RECT{0, 0, target.right - target.left, target.bottom - target.top});
        ASSERT_EQ(0, ChangedOutside(canvas, target, fill));

        CMemFile out;
        const DWORD written = dib.Save(&out);
        ASSERT_TRUE(ProcessHeapsValid());
        if (written == 0) {
            ASSERT_EQ(0u, out.GetLength()) << "a refused save wrote something";
            ASSERT_EQ(nullptr, dib.SaveToGlobal());
            continue;
        }
        ++saved;
        const std::string first = Contents(out);
        ASSERT_EQ(written, first.size());
        CDib again;
        ASSERT_EQ(written, ReadBytes(again, first));
        ASSERT_EQ(w, again.GetWidth());
        ASSERT_EQ(h, again.GetHeight());
        CMemFile out2;
        ASSERT_EQ(written, again.Save(&out2));
        ASSERT_EQ(first, Contents(out2));
        ASSERT_TRUE(ProcessHeapsValid());
    }
    // The generator must reach the painting and saving paths, not only the refusals.
    EXPECT_GT(painted, cases / 20);
    EXPECT_GT(saved, cases / 20);
    std::printf("%d painted, %d saved\n", painted, saved);
}

}  // namespace
