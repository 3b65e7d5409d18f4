// CRegistryStore's readers against stored values of any type and size, as a damaged or hostile
// settings key holds them: empty, short, odd-sized, exact, long and huge data under names the
// application reads. What must hold for every value: ReadInt gives the data as a little-endian
// number when it has at most 4 bytes (shorter ones padded with zeros) and the default otherwise
// (under Wine also for a text-typed value of exactly 4 bytes);
// the fixed-size readers write no byte past their buffer and fail on a longer value; ReadString
// gives a text of at most 254 characters (its data up to the first nul) for a text type and the
// default for any other; ReadDouble gives the data as a number when it has at most 8 bytes and
// the default otherwise; ReadFont makes a font of exactly the stored LOGFONTW when the value is
// no longer than one and leaves the caller's font alone otherwise; nothing is written to the key; the
// heaps stay intact (Wine's heap checking, CMake).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>

#include "CRegistryStore.h"
#include "FuzzCaseNote.h"
#include "FuzzRandom.h"
#include "HeapCheck.h"
#include "RegistryBackup.h"

using namespace testing_support;

namespace {

const uint64_t kSeed = 20260317;
const int kCases = 400;

std::string FuzzData(FuzzRandom& r) {
    switch (r.Below(7)) {
    case 0: return "";
    case 1: return r.Bytes(r.Between(1, 3));
    case 2: return r.Bytes(4);
    case 3: return r.Bytes(r.Pick({5u, 8u, 9u, 12u, 13u, 16u, 17u, 92u, 93u}));
    case 4: return r.Bytes(r.Between(18, 600));
    case 5: {
        // A text, with or without its nul, of about the reader's limit.
        std::wstring text(r.Between(250, 258), L'a' + static_cast<wchar_t>(r.Below(26)));
        if (r.OneIn(3)) text[r.Below(static_cast<uint32_t>(text.size()))] = 0;
        std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        if (r.OneIn(2)) bytes += std::string(2, '\0');
        if (r.OneIn(4)) bytes.pop_back();   // odd size
        return bytes;
    }
    default: return r.Bytes(r.OneIn(4) ? 200000 : r.Between(1000, 5000));
    }
}

// The key's values, to prove that reading wrote nothing.
std::string KeySnapshot(const std::wstring& path) {
    std::string all;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return all;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        DWORD length = 64, type = 0, size = 0;
        if (::RegEnumValueW(key, i, name, &length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::string data(size, '\0');
        ::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size);
        all += std::string(reinterpret_cast<const char*>(name), length * 2) + "|" + std::to_string(type) + "|" + data + "\n";
    }
    ::RegCloseKey(key);
    return all;
}

TEST(RegistryStoreFuzzTest, StoredValuesOfAnyTypeAndSizeHaveDefinedReads) {
    const uint64_t seed = FuzzSeed(kSeed);
    const int cases = FuzzCases(kCases);
    FuzzCaseNote note("RegistryStoreFuzzTest", seed, cases);
    wchar_t name[64];
    _snwprintf(name, 64, L"Software\\GlimmoraTest\\StoreFuzz%lu", ::GetCurrentProcessId());
    name[63] = 0;
    const std::wstring path = name;
    DeleteRegistryTree(HKEY_CURRENT_USER, path);
    const DWORD types[] = {REG_BINARY, REG_DWORD, REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_QWORD, REG_NONE, 0x7531};
    int numbers = 0, texts = 0, fonts = 0;

    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        const DWORD type = r.Pick(types);
        const std::string data = FuzzData(r);
        ASSERT_TRUE(SetRegistryValue(HKEY_CURRENT_USER, path, L"V", type, data.data(), static_cast<DWORD>(data.size())));
        const std::string before = KeySnapshot(path);
        SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(data.size()) + " bytes");

        CRegistryStore store;
        ASSERT_TRUE(store.SetKey(path.c_str(), FALSE));
        // Wine refuses a text-typed value whose data fills the reader's buffer exactly (it
        // wants room for a nul) where Windows gives the data: either outcome then.
        const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
        auto exactText = [&](size_t size) { return text && data.size() == size; };
        const int n = store.ReadInt(L"V", 0x5A5A5A5A);
        if (exactText(4) && n == 0x5A5A5A5A) {
            ++numbers;
        } else if (data.size() <= 4) {
            uint32_t expected = 0;
            for (size_t b = 0; b < data.size(); ++b) expected |= static_cast<uint32_t>(static_cast<unsigned char>(data[b])) << (8 * b);
            EXPECT_EQ(static_cast<int>(expected), n);
            ++numbers;
        } else {
            EXPECT_EQ(0x5A5A5A5A, n);
        }

        // The fixed-size readers, each with a guard behind its buffer.
        for (const size_t size : {size_t(8), size_t(16)}) {
            BYTE buffer[32];
            std::memset(buffer, 0xCC, sizeof(buffer));
            const BOOL ok = size == 8 ? store.ReadBinary8(L"V", buffer) : store.ReadBinary16(L"V", buffer);
            if (!exactText(size)) {
                EXPECT_EQ(data.size() <= size, ok != FALSE) << size;
            }
            for (size_t b = size; b < sizeof(buffer); ++b) ASSERT_EQ(0xCC, buffer[b]) << "written past " << size;
        }
        CRegistryStore::Binary12 fallback;
        std::memset(fallback.bytes, 0xEE, sizeof(fallback.bytes));
        const CRegistryStore::Binary12 twelve = store.ReadBinary12(L"V", fallback);
        const bool refused = std::memcmp(twelve.bytes, fallback.bytes, 12) == 0;
        if (data.size() > 12) {
            EXPECT_TRUE(refused);
        } else if (!(exactText(12) && refused)) {
            EXPECT_EQ(0, std::memcmp(twelve.bytes, data.data(), data.size()));
        }

        const CString read = store.ReadString(L"V", L"default");
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            EXPECT_STREQ(L"default", read.GetString());
        } else {
            EXPECT_LE(read.GetLength(), 254);
            if (data.size() <= 254 * 2) {
                std::wstring stored(data.size() / 2, L'\0');
                std::memcpy(&stored[0], data.data(), stored.size() * 2);
                EXPECT_STREQ(stored.c_str(), read.GetString());
            }
            ++texts;
        }

        // ReadDouble: the data padded with zeros to 8 bytes, or the default; compared bit for
        // bit, since random bytes are often a NaN.
        const double fallbackDouble = 0.5;
        const double d = store.ReadDouble(L"V", fallbackDouble);
        const bool doubleRefused = std::memcmp(&d, &fallbackDouble, sizeof(d)) == 0;
        if (data.size() > 8) {
            EXPECT_TRUE(doubleRefused) << "a value longer than 8 bytes";
        } else if (!(exactText(8) && doubleRefused)) {
            unsigned char expected[8] = {};
            std::memcpy(expected, data.data(), data.size());
            EXPECT_EQ(0, std::memcmp(&d, expected, sizeof(d))) << "ReadDouble of " << data.size() << " bytes";
        }

        // ReadFont: a value of at most a LOGFONTW becomes a font made from exactly those bytes
        // (padded with zeros, the face name cut to its 32 characters); a longer one fails and
        // leaves the caller's font alone.
        CFont font;
        LOGFONTW tahoma = {};
        tahoma.lfHeight = -12;
        std::wcscpy(tahoma.lfFaceName, L"Tahoma");
        ASSERT_TRUE(font.CreateFontIndirect(&tahoma));
        const HGDIOBJ before_font = font.GetSafeHandle();
        const BOOL fontRead = store.ReadFont(L"V", &font);
        if (data.size() > sizeof(LOGFONTW)) {
            EXPECT_FALSE(fontRead);
        }
        if (fontRead) {
            LOGFONTW expected = {};
            std::memcpy(&expected, data.data(), std::min(data.size(), sizeof(expected)));
            expected.lfFaceName[LF_FACESIZE - 1] = 0;
            LOGFONTW made = {};
            ASSERT_EQ(static_cast<int>(sizeof(made)), ::GetObjectW(font.GetSafeHandle(), sizeof(made), &made));
            // Wine's fonts take their orientation from the escapement; every other number is kept.
            made.lfOrientation = expected.lfOrientation;
            EXPECT_EQ(0, std::memcmp(&expected, &made, offsetof(LOGFONTW, lfFaceName))) << "the font's numbers";
            EXPECT_STREQ(expected.lfFaceName, made.lfFaceName) << "the font's face";
            ++fonts;
        } else if (!exactText(sizeof(LOGFONTW))) {
            EXPECT_GT(data.size(), sizeof(LOGFONTW)) << "a value that fits was refused";
            EXPECT_EQ(before_font, font.GetSafeHandle()) << "a refused read changed the font";
        }
        ASSERT_TRUE(ProcessHeapsValid());
        EXPECT_EQ(before, KeySnapshot(path)) << "a read wrote to the key";
    }
    DeleteRegistryTree(HKEY_CURRENT_USER, path);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\GlimmoraTest");   // only when empty
    std::printf("%d numbers, %d texts, %d fonts\n", numbers, texts, fonts);
    EXPECT_GT(numbers, cases / 10);
    EXPECT_GT(texts, cases / 10);
    EXPECT_GT(fonts, cases / 10);
}

}  // namespace
