// The application against damaged input it reads at start: the camera's stored picture settings
// and the pictures and clips of its library. Each start takes many cases at once, from a fixed
// seed (FuzzRandom.h; GLIMMORA_FUZZ_SEED and GLIMMORA_FUZZ_CASES replay or lengthen a run).
// Runs under Wine's heap checking: the application's heaps are validated after it read them.
//
// What must hold for every start: the application starts and its window answers, it ends on a
// close request without a crash, and it writes nothing but what it owns:
// - settings: the camera's key holds, after the close, each picture setting as the camera has
//   it (a stored value the camera takes, else the camera's own value); every other value and
//   key under the settings root is unchanged;
// - media: the strip lists every file; a file that cannot be read shows a white thumbnail;
//   every file is still there with its bytes and no file is added to either folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include <win/ComInit.h>

#include "AppTestSupport.h"
#include "FuzzCaseNote.h"
#include "FuzzRandom.h"
#include "JpegEncoder.h"
#include "MainWindowControls.h"
#include "RegistryBackup.h"
#include "StressSupport.h"

using namespace apptest;

namespace {

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

void Put16(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 2; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    Put32(s, 0, v);
    return s;
}

void FlipBytes(FuzzRandom& r, std::string& bytes, int count) {
    for (int n = count; n > 0 && !bytes.empty(); --n)
        bytes[r.Below(static_cast<uint32_t>(bytes.size()))] ^= static_cast<char>(1 + r.Below(255));
}

// The application's end: on its own after a close request, with an exit code of its own (a
// crash ends a process with its exception's code, 0xC0000005 and the like).
void CloseAndExpectCleanEnd(AppProcess& app) {
    ASSERT_TRUE(app.Post(WM_CLOSE));
    ASSERT_TRUE(app.WaitForExit()) << "no end after WM_CLOSE";
    EXPECT_LT(app.ExitCode(), 0x100u);
}

// The application's heaps validated from inside its process while it runs, after it read the
// damaged input: under Wine's heap checking (HEAP_CHECK) a write past a block fails here, and
// CTest fails on the block's report.
void ExpectHeapsValid(AppProcess& app) {
    const std::optional<bool> heaps = RemoteHeapsValid(app.Handle());
    ASSERT_TRUE(heaps.has_value()) << "heap check did not run: " << RemoteHeapCheckFailure();
    EXPECT_TRUE(*heaps) << "a heap of the application is damaged";
}

// ---------------------------------------------------------------------------------------------
// Settings

struct RegValue {
    DWORD type = 0;
    std::string data;
    bool operator==(const RegValue& o) const { return type == o.type && data == o.data; }
};
// Key path below the root (lower case) -> value name (lower case) -> value.
using RegTree = std::map<std::wstring, std::map<std::wstring, RegValue>>;

void ReadTree(HKEY root, const std::wstring& path, const std::wstring& relative, RegTree& tree) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    auto& values = tree[Lower(relative)];
    std::vector<wchar_t> name(16384);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), type = 0, size = 0;
        if (::RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::string data(size, '\0');
        DWORD got = size;
        ::RegQueryValueExW(key, name.data(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &got);
        data.resize(got);
        values[Lower(std::wstring(name.data(), nameLength))] = RegValue{type, data};
    }
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name.data(), nameLength);
    }
    ::RegCloseKey(key);
    for (const std::wstring& sub : subkeys) ReadTree(root, path + L"\\" + sub, relative + L"\\" + sub, tree);
}

RegTree ReadSettingsTree() {
    RegTree tree;
    ReadTree(HKEY_CURRENT_USER, SettingsKey::kRoot, L"", tree);
    return tree;
}

const wchar_t kCameraHardware[] = L"Software\\Glimmora Testbed\\Hardware\\usb#vid_7b22&pid_1b13&mi_00#7&2e1199ef&0&0000";

// A stored picture setting, the test bed camera's range for it (docs/testbed-devices.md).
struct Setting {
    const wchar_t* name;
    LONG min, max, powerOn;
};
const Setting kSettings[] = {
    {L"Brightness", -64, 64, 8}, {L"Contrast", 0, 95, 32}, {L"Hue", -40, 40, 2},     {L"Saturation", 0, 100, 64},
    {L"Sharpness", 0, 7, 3},     {L"Gamma", 100, 300, 120}, {L"BackLight", 0, 2, 1}, {L"Gain", 0, 100, 16},
};
const Setting kFrequency = {L"PowerlineFrequency", 0, 2, 2};

// What the application reads from a stored value: its bytes as a little-endian number (a
// shorter value padded with zeros, of any type); a longer or missing value counts as 0.
bool ReadAsNumber(const RegValue* value, LONG* number) {
    *number = 0;
    if (!value || value->data.size() > 4) return false;
    uint32_t n = 0;
    for (size_t i = 0; i < value->data.size(); ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    *number = static_cast<LONG>(n);
    return true;
}

std::string FuzzSettingData(FuzzRandom& r, const Setting& s) {
    const int64_t edges[] = {s.min, s.max, s.min - 1, s.max + 1, -1, 0, INT_MIN, INT_MAX, 0x100 + s.min, 0x10000};
    switch (r.Below(8)) {
    case 0: case 1: return Le32(static_cast<uint32_t>(r.Between(s.min, s.max)));
    case 2: case 3: return Le32(static_cast<uint32_t>(r.Pick(edges)));
    case 4: return r.Bytes(r.Below(4));                     // short, also empty
    case 5: return r.Bytes(5 + r.Below(12));                // long
    case 6: return r.OneIn(3) ? std::string(300000, '\x7F') : r.Bytes(r.Between(64, 4096));   // huge
    default: return r.Bytes(4);
    }
}

DWORD FuzzType(FuzzRandom& r) {
    const DWORD types[] = {REG_BINARY, REG_BINARY, REG_DWORD, REG_DWORD, REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ,
                           REG_QWORD, REG_NONE, REG_DWORD_BIG_ENDIAN, 0x7531};
    return r.Pick(types);
}

// A name as the registry takes it: the application's, in another case now and then.
std::wstring CaseVariant(FuzzRandom& r, std::wstring name) {
    if (r.OneIn(4)) for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    return name;
}

std::wstring JunkName(FuzzRandom& r) {
    switch (r.Below(5)) {
    case 0: return L"";   // the key's default value
    case 1: return std::wstring(r.Between(200, 2000), L'n');
    case 2: return L"Brightness ";
    case 3: return L"Gain\\Sub";
    default: return L"Junk" + std::to_wstring(r.Dword());
    }
}

bool SetValue(const std::wstring& key, const std::wstring& name, DWORD type, const std::string& data) {
    return SetRegistryValue(HKEY_CURRENT_USER, key, name, type, data.data(), static_cast<DWORD>(data.size()));
}

// One start's settings: the camera's key with fuzzed picture settings and junk values beside
// them, and keys of other cameras and values of the root that are not this camera's.
void WriteFuzzedSettings(FuzzRandom& r) {
    const std::wstring camera = SettingsKey::kDefaultCamera;
    // The key exists even when no value is written into it.
    ASSERT_TRUE(SetValue(camera, L"Junk", REG_NONE, ""));
    ASSERT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, camera, L"Junk"));
    std::vector<Setting> all(std::begin(kSettings), std::end(kSettings));
    all.push_back(kFrequency);
    for (const Setting& s : all) {
        if (r.OneIn(8)) continue;   // missing
        ASSERT_TRUE(SetValue(camera, CaseVariant(r, s.name), FuzzType(r), FuzzSettingData(r, s)));
    }
    for (int n = r.Between(0, 4); n > 0; --n) ASSERT_TRUE(SetValue(camera, JunkName(r), FuzzType(r), r.Bytes(r.Below(64))));
    const std::wstring root = SettingsKey::kRoot;
    const std::wstring others[] = {root + L"\\USB#VID_7B22&PID_1B13&MI_00#7&2E1199EF&0&0001#",
                                   root + L"\\USB#VID_7B22&PID_1B13&MI_00#7&2E1199EF&0&0000#\\Sub", root + L"\\x"};
    for (int n = r.Between(1, 3); n > 0; --n) {
        const std::wstring& key = r.Pick(others);
        ASSERT_TRUE(SetValue(key, CaseVariant(r, kSettings[r.Below(8)].name), FuzzType(r), r.Bytes(r.Below(9))));
    }
    ASSERT_TRUE(SetValue(root, L"Brightness", REG_BINARY, Le32(static_cast<uint32_t>(r.Dword()))));
}

const RegValue* Find(const std::map<std::wstring, RegValue>& values, const wchar_t* name) {
    auto it = values.find(Lower(name));
    return it == values.end() ? nullptr : &it->second;
}

TEST(SettingsFuzz, DamagedStoredSettingsAreTakenOrLeftToTheCamera) {
    const uint64_t seed = FuzzSeed(20260117);
    const int cases = FuzzCases(4);
    FuzzCaseNote note("SettingsFuzz", seed, cases);
    MediaFolders media;
    SettingsKey settings;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    const std::wstring cameraKey = Lower(std::wstring(SettingsKey::kDefaultCamera).substr(wcslen(SettingsKey::kRoot)));
    int taken = 0, leftToCamera = 0;

    for (int i = 0; i < cases; ++i) {
        note.SetCase(i);
        SCOPED_TRACE(note.Where());
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        // The camera at its power-on values, the settings root holding only this case's values.
        DeleteRegistryTree(HKEY_CURRENT_USER, kCameraHardware);
        DeleteRegistryTree(HKEY_CURRENT_USER, SettingsKey::kRoot);
        WriteFuzzedSettings(r);
        if (HasFatalFailure()) return;
        const RegTree before = ReadSettingsTree();
        ASSERT_EQ(1u, before.count(cameraKey));

        const int from = folder.Log().LineCount();
        auto app = StartApp(folder);
        ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
        ASSERT_TRUE(folder.Log().WaitFor("LoadImageSetting [OUT!!!]", kAppWaitMs, from));
        EXPECT_TRUE(app->WaitForIdle());
        EXPECT_EQ(0, app->Send(app->Control(IDC_THUMBNAIL_LIST), LVM_GETITEMCOUNT, 0, 0).value_or(-1));
        ExpectHeapsValid(*app);
        CloseAndExpectCleanEnd(*app);
        app.reset();

        RegTree after = ReadSettingsTree();
        // Every key but the camera's, and the camera's other values, as they were.
        for (const auto& key : before) {
            if (key.first == cameraKey) continue;
            EXPECT_TRUE(after.count(key.first) && after[key.first] == key.second) << Narrow(key.first);
        }
        EXPECT_EQ(before.size(), after.size()) << "a key was added or removed";
        const auto& was = before.at(cameraKey);
        const auto& now = after[cameraKey];
        std::vector<Setting> all(std::begin(kSettings), std::end(kSettings));
        all.push_back(kFrequency);
        for (const auto& value : was) {
            const bool own = std::any_of(all.begin(), all.end(), [&](const Setting& s) { return Lower(s.name) == value.first; });
            if (!own) {
                EXPECT_TRUE(Find(now, value.first.c_str()) && *Find(now, value.first.c_str()) == value.second)
                    << "value " << Narrow(value.first) << " changed";
            }
        }
        for (const auto& value : now) {
            const bool own = std::any_of(all.begin(), all.end(), [&](const Setting& s) { return Lower(s.name) == value.first; });
            EXPECT_TRUE(own || was.count(value.first)) << "value " << Narrow(value.first) << " added";
        }
        // The picture settings as the camera has them after the start: the stored number when
        // the camera took it, else the camera's power-on value.
        for (const Setting& s : all) {
            SCOPED_TRACE(Narrow(s.name));
            const RegValue* stored = Find(was, s.name);
            const RegValue* saved = Find(now, s.name);
            ASSERT_TRUE(saved);
            EXPECT_EQ(static_cast<DWORD>(REG_BINARY), saved->type);
            ASSERT_EQ(4u, saved->data.size());
            LONG number = 0, result = 0;
            bool readable = ReadAsNumber(stored, &number);
            ReadAsNumber(saved, &result);
            // Wine refuses a text-typed value of exactly 4 bytes (no room for its nul), which
            // then reads as a missing one; Windows gives its bytes.
            const bool textOfFour = stored && stored->data.size() == 4 &&
                                    (stored->type == REG_SZ || stored->type == REG_EXPAND_SZ || stored->type == REG_MULTI_SZ);
            if (&s == &all.back()) {
                // The power-line frequency: a number the camera takes is kept; one that cannot
                // be read is the camera's default or one derived from the locale.
                EXPECT_GE(result, s.min);
                EXPECT_LE(result, s.max);
                if (readable && !textOfFour && number >= s.min && number <= s.max) {
                    EXPECT_EQ(number, result);
                }
                continue;
            }
            auto outcome = [&](LONG read) { return read >= s.min && read <= s.max ? read : s.powerOn; };
            if (textOfFour && result == outcome(0)) {
                readable = false;
                number = 0;
            }
            const bool takes = number >= s.min && number <= s.max;
            EXPECT_EQ(outcome(number), result) << "stored " << number << (readable ? "" : " (unreadable)");
            (takes && readable ? taken : leftToCamera) += 1;
        }
    }
    DeleteRegistryTree(HKEY_CURRENT_USER, kCameraHardware);
    std::printf("%d settings taken, %d left to the camera\n", taken, leftToCamera);
    EXPECT_GT(taken, cases);
    EXPECT_GT(leftToCamera, cases);
}

// ---------------------------------------------------------------------------------------------
// Media files

// A small picture in one colour, as the library's pictures are: a baseline JPEG.
std::string ValidJpeg(int width, int height, COLORREF colour) {
    win::ComInit com;
    testbed::JpegEncoder encoder;
    if (FAILED(encoder.Initialize())) return "";
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < bgr.size(); i += 3) {
        bgr[i] = GetBValue(colour);
        bgr[i + 1] = GetGValue(colour);
        bgr[i + 2] = GetRValue(colour);
    }
    std::vector<uint8_t> out(65536);
    size_t written = 0;
    if (FAILED(encoder.Encode(bgr.data(), width, height, static_cast<size_t>(width) * 3, out.data(), out.size(), &written)))
        return "";
    return std::string(reinterpret_cast<const char*>(out.data()), written);
}

// Offsets of a JPEG's frame header (SOF) and the end of its headers (after the SOS segment).
struct JpegLayout {
    size_t sof = 0, headersEnd = 0;
};
JpegLayout Layout(const std::string& j) {
    JpegLayout l;
    size_t at = 2;
    while (at + 4 <= j.size() && static_cast<unsigned char>(j[at]) == 0xFF) {
        const unsigned char marker = static_cast<unsigned char>(j[at + 1]);
        const size_t length = (static_cast<unsigned char>(j[at + 2]) << 8) | static_cast<unsigned char>(j[at + 3]);
        if (marker >= 0xC0 && marker <= 0xC2) l.sof = at;
        at += 2 + length;
        if (marker == 0xDA) {
            l.headersEnd = at;
            break;
        }
    }
    return l;
}

std::string FuzzJpeg(FuzzRandom& r, const std::string& valid) {
    const JpegLayout l = Layout(valid);
    std::string j = valid;
    switch (r.Below(8)) {
    case 0: j.resize(r.Below(static_cast<uint32_t>(j.size()))); break;                          // truncated
    case 1: FlipBytes(r, j, r.Between(1, 8)); break;                                              // bits flipped
    case 2: {                                                                                     // huge or empty frame
        const uint16_t sizes[] = {0, 1, 16, 65535, 65535, 30000};
        const uint16_t h = r.Pick(sizes), w = r.Pick(sizes);
        j[l.sof + 5] = static_cast<char>(h >> 8), j[l.sof + 6] = static_cast<char>(h);
        j[l.sof + 7] = static_cast<char>(w >> 8), j[l.sof + 8] = static_cast<char>(w);
        j = j.substr(0, l.headersEnd) + r.Bytes(r.Below(4000)) + (r.OneIn(2) ? "\xFF\xD9" : "");
        break;
    }
    case 3: j = j.substr(0, l.headersEnd) + r.Bytes(r.Between(1, 5000)) + "\xFF\xD9"; break;   // junk body
    case 4: {                                                                                     // a segment's length
        const size_t at = r.OneIn(2) ? l.sof : 2;
        const uint16_t lengths[] = {0, 1, 2, 0xFFFF};
        const uint16_t v = r.Pick(lengths);
        j[at + 2] = static_cast<char>(v >> 8), j[at + 3] = static_cast<char>(v);
        break;
    }
    case 5: j = "\xFF\xD8" + r.Bytes(r.Below(2000)); break;                                        // a start, then junk
    case 6: j = std::string(r.Between(100000, 3000000), '\0'); break;                            // large and empty
    default: j = r.Bytes(r.Below(3000)); break;
    }
    return j;
}

// A clip as the library's: RIFF 'AVI ' with one uncompressed 24-bit video stream, frames in
// 'movi' and an 'idx1' index. Offsets of the fields a damaged file varies go to the caller.
struct AviLayout {
    size_t avihWidth = 0, strhScale = 0, strhLength = 0, strfWidth = 0, strfBits = 0, strfCompression = 0, movi = 0;
};
std::string ValidAvi(int width, int height, int frames, COLORREF colour, AviLayout* layout) {
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t frameSize = row * static_cast<uint32_t>(height);
    auto chunk = [](const char* id, const std::string& body) { return std::string(id, 4) + Le32(static_cast<uint32_t>(body.size())) + body; };
    auto list = [&](const char* type, const std::string& body) { return chunk("LIST", std::string(type, 4) + body); };

    std::string avih(56, '\0');
    Put32(avih, 0, 33333);
    Put32(avih, 12, 0x10);   // AVIF_HASINDEX
    Put32(avih, 16, static_cast<uint32_t>(frames));
    Put32(avih, 24, 1);
    Put32(avih, 28, frameSize);
    Put32(avih, 32, static_cast<uint32_t>(width));
    Put32(avih, 36, static_cast<uint32_t>(height));
    std::string strh(56, '\0');
    strh.replace(0, 4, "vids");
    strh.replace(4, 4, "DIB ");
    Put32(strh, 20, 1);        // dwScale
    Put32(strh, 24, 30);       // dwRate
    Put32(strh, 32, static_cast<uint32_t>(frames));
    Put32(strh, 36, frameSize);
    Put32(strh, 40, 0xFFFFFFFF);
    Put16(strh, 52, static_cast<uint32_t>(width));
    Put16(strh, 54, static_cast<uint32_t>(height));
    std::string strf(40, '\0');
    Put32(strf, 0, 40);
    Put32(strf, 4, static_cast<uint32_t>(width));
    Put32(strf, 8, static_cast<uint32_t>(height));
    Put16(strf, 12, 1);
    Put16(strf, 14, 24);
    Put32(strf, 20, frameSize);
    std::string pixel = {static_cast<char>(GetBValue(colour)), static_cast<char>(GetGValue(colour)), static_cast<char>(GetRValue(colour))};
    std::string line;
    for (int x = 0; x < width; ++x) line += pixel;
    line.resize(row, '\0');
    std::string frame;
    for (int y = 0; y < height; ++y) frame += line;
    std::string movi, idx1;
    for (int f = 0; f < frames; ++f) {
        idx1 += "00db" + Le32(0x10) + Le32(static_cast<uint32_t>(4 + movi.size())) + Le32(frameSize);
        movi += chunk("00db", frame);
    }
    const std::string strl = list("strl", chunk("strh", strh) + chunk("strf", strf));
    const std::string hdrl = list("hdrl", chunk("avih", avih) + strl);
    const std::string body = "AVI " + hdrl + list("movi", movi) + chunk("idx1", idx1);
    // Offsets from the file's start: RIFF(8) 'AVI '(4) LIST(8) 'hdrl'(4) avih(8) ...
    layout->avihWidth = 12 + 12 + 8 + 32;
    const size_t strl0 = 12 + 12 + 8 + 56;           // the strl LIST
    const size_t strh0 = strl0 + 12 + 8;             // strh's data
    layout->strhScale = strh0 + 20;
    layout->strhLength = strh0 + 32;
    const size_t strf0 = strh0 + 56 + 8;
    layout->strfWidth = strf0 + 4;
    layout->strfBits = strf0 + 14;
    layout->strfCompression = strf0 + 16;
    layout->movi = 12 + hdrl.size();
    return chunk("RIFF", body);
}

std::string FuzzAvi(FuzzRandom& r, const std::string& valid, const AviLayout& l) {
    std::string a = valid;
    switch (r.Below(8)) {
    case 0: a.resize(r.Below(static_cast<uint32_t>(a.size()))); break;
    case 1: FlipBytes(r, a, r.Between(1, 8)); break;
    case 2: {                                                        // huge or no frame size
        const uint32_t sizes[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 65535, 100000, 30000, 0x80000000};
        const uint32_t w = r.Pick(sizes), h = r.OneIn(3) ? r.Dword() : r.Pick(sizes);
        Put32(a, l.strfWidth, w);
        Put32(a, l.strfWidth + 4, h);
        if (r.OneIn(2)) Put32(a, l.avihWidth, w), Put32(a, l.avihWidth + 4, h);
        break;
    }
    case 3: a = a.substr(0, l.movi) + r.Bytes(r.Below(20000)); break;   // headers, then junk
    case 4: {                                                           // rates, lengths, formats
        const uint32_t odd[] = {0, 1, 0xFFFFFFFF, 0x80000000};
        Put32(a, r.OneIn(2) ? l.strhScale : l.strhScale + 4, r.Pick(odd));
        if (r.OneIn(2)) Put32(a, l.strhLength, r.Pick(odd));
        if (r.OneIn(2)) Put16(a, l.strfBits, r.Pick({0u, 1u, 7u, 16u, 32u, 48u, 0xFFFFu}));
        if (r.OneIn(3)) Put32(a, l.strfCompression, r.OneIn(2) ? 0x32595559 /* YUY2 */ : r.Dword());
        break;
    }
    case 5: {                                                           // a chunk size anywhere
        const size_t sizes[] = {4, 16, 28, l.movi + 4, a.size() - 52};   // RIFF, hdrl, avih, movi, idx1
        Put32(a, r.Pick(sizes), r.OneIn(2) ? r.Dword() : r.Pick({0u, 1u, 0xFFFFFFFFu, 0x7FFFFFF8u}));
        break;
    }
    case 6: a = "RIFF" + Le32(r.Dword()) + "AVI " + r.Bytes(r.Below(3000)); break;
    default: a = r.Bytes(r.Below(3000)); break;
    }
    return a;
}

// Every file of both folders with its bytes.
std::map<std::wstring, std::string> FolderContents(const MediaFolders& media) {
    std::map<std::wstring, std::string> files;
    for (const std::wstring& folder : {media.Pictures(), media.Videos()})
        for (const std::wstring& name : MediaFolders::List(folder)) files[folder + name] = ReadFileBytes(folder + name);
    return files;
}

// The item's icon rectangle in the strip's client area, read through memory in the
// application's process (the message carries a pointer).
bool IconRect(AppProcess& app, HWND list, int item, RECT* rc) {
    void* remote = ::VirtualAllocEx(app.Handle(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    if (!remote) return false;
    RECT in = {LVIR_ICON, 0, 0, 0};
    bool ok = ::WriteProcessMemory(app.Handle(), remote, &in, sizeof(in), nullptr) &&
              app.Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote)).value_or(0) &&
              ::ReadProcessMemory(app.Handle(), remote, rc, sizeof(*rc), nullptr);
    ::VirtualFreeEx(app.Handle(), remote, 0, MEM_RELEASE);
    return ok;
}

// Pixels near the middle of an item's thumbnail (clear of the clip badge in its corner) that
// have the colour.
int MiddleCount(AppProcess& app, HWND list, int item, COLORREF colour, int tolerance, int* total) {
    RECT icon;
    if (!IconRect(app, list, item, &icon)) return -1;
    const RECT client = app.Info(list).client;
    const int cx = client.left + (icon.left + icon.right) / 2, cy = client.top + (icon.top + icon.bottom) / 2;
    const RECT middle = {cx - 16, cy - 10, cx + 16, cy + 10};
    const BitmapPixels pixels = app.Capture(middle);
    *total = pixels.width * pixels.height;
    return pixels.Count(colour, tolerance);
}

struct MediaCase {
    std::wstring path;
    enum Expect { kAny, kWhite, kColour } expect = kAny;
    COLORREF colour = 0;
};

// One start with a folder full of damaged pictures (and clips): every item listed, each known
// unreadable one white, the good ones drawn, every file untouched.
void RunMediaStart(FuzzCaseNote& note, uint64_t seed, int start, int pictures, int clips) {
    SCOPED_TRACE("start " + std::to_string(start));
    MediaFolders media;
    SettingsKey settings;
    const COLORREF red = RGB(200, 40, 40), green = RGB(40, 160, 40);
    const std::string jpeg = ValidJpeg(64, 48, red);
    ASSERT_FALSE(jpeg.empty());
    AviLayout layout;
    const std::string avi = ValidAvi(32, 24, 3, green, &layout);

    // The strip lists clips first, then pictures, each by name: the fixed cases come first so
    // that they are the ones in view.
    std::vector<MediaCase> cases;
    auto add = [&](const std::wstring& path, const std::string& bytes, MediaCase::Expect expect, COLORREF colour = 0) {
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        cases.push_back({path, expect, colour});
    };
    wchar_t name[16];
    int number = 1;
    auto next = [&](const wchar_t* format) {
        std::swprintf(name, 16, format, number);
        number += 1 + (number % 5 == 0);   // a gap now and then
        return std::wstring(name);
    };
    if (clips > 0) {
        add(media.Video(next(L"AVI%04d.avi")), avi, MediaCase::kColour, green);
        add(media.Video(next(L"AVI%04d.avi")), "", MediaCase::kWhite);
        add(media.Video(next(L"AVI%04d.avi")), "not a clip", MediaCase::kWhite);
    }
    add(media.Picture(next(L"IMG%04d.jpg")), jpeg, MediaCase::kColour, red);
    add(media.Picture(next(L"IMG%04d.jpg")), "", MediaCase::kWhite);
    add(media.Picture(next(L"IMG%04d.jpg")), "\xFF\xD8\xFF\xD9", MediaCase::kWhite);
    for (int i = 0; i < clips; ++i) {
        note.SetCase(start * 1000 + i);
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(start * 1000 + i));
        add(media.Video(next(L"AVI%04d.avi")), FuzzAvi(r, avi, layout), MediaCase::kAny);
    }
    for (int i = 0; i < pictures; ++i) {
        note.SetCase(start * 1000 + 500 + i);
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(start * 1000 + 500 + i));
        add(media.Picture(next(i % 7 == 3 ? L"IMG%04d.JPG" : L"IMG%04d.jpg")), FuzzJpeg(r, jpeg), MediaCase::kAny);
    }
    if (::testing::Test::HasFatalFailure()) return;
    // In the strip's order: clips, then pictures, each sorted by name.
    std::stable_sort(cases.begin(), cases.end(), [&](const MediaCase& a, const MediaCase& b) {
        const bool av = a.path.compare(0, media.Videos().size(), media.Videos()) == 0;
        const bool bv = b.path.compare(0, media.Videos().size(), media.Videos()) == 0;
        if (av != bv) return av;
        return Lower(a.path) < Lower(b.path);
    });
    const auto before = FolderContents(media);
    const int total = static_cast<int>(cases.size());

    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const HWND list = app->Control(IDC_THUMBNAIL_LIST);
    EXPECT_TRUE(WaitUntil([&] { return app->Send(list, LVM_GETITEMCOUNT, 0, 0).value_or(-1) == total; }))
        << app->Send(list, LVM_GETITEMCOUNT, 0, 0).value_or(-1) << " items of " << total;
    EXPECT_TRUE(app->WaitForIdle());
    // The worker has decoded every file once the strip lists them all.
    ExpectHeapsValid(*app);

    // The items in view: the fixed cases have a known outcome.
    for (int k = 0; k < total && k < 5; ++k) {
        if (cases[k].expect == MediaCase::kAny) continue;
        SCOPED_TRACE(Narrow(cases[k].path));
        const COLORREF colour = cases[k].expect == MediaCase::kWhite ? RGB(255, 255, 255) : cases[k].colour;
        int count = 0, area = 0;
        EXPECT_TRUE(WaitUntil([&] {
            count = MiddleCount(*app, list, k, colour, 24, &area);
            return area > 0 && count == area;
        })) << count << " of " << area << " pixels of the expected colour";
    }
    EXPECT_EQ(before, FolderContents(media)) << "a file was changed, added or removed";
    CloseAndExpectCleanEnd(*app);
    app.reset();
    EXPECT_EQ(before, FolderContents(media)) << "a file was changed, added or removed";
    const RegTree keys = ReadSettingsTree();
    for (const auto& key : keys)
        EXPECT_TRUE(key.first.empty() || key.first == Lower(std::wstring(SettingsKey::kDefaultCamera).substr(wcslen(SettingsKey::kRoot))))
            << Narrow(key.first);
}

TEST(MediaFuzz, DamagedPicturesAndClipsAreListedAndLeftAlone) {
    const uint64_t seed = FuzzSeed(20260217);
    const int cases = FuzzCases(36);
    FuzzCaseNote note("MediaFuzz", seed, cases);
    // First pictures alone (they are then in view), then clips and pictures together.
    RunMediaStart(note, seed, 0, cases / 2, 0);
    RunMediaStart(note, seed, 1, cases / 4, cases / 4);
}

}  // namespace
