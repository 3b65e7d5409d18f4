// The language module against damaged and hostile Lang.ini files and language values: random
// bytes, files in ANSI, UTF-8 and UTF-16, sections with empty, long and bracketed names, keys
// mapped twice, values empty or far longer than the module reads, lines ended every way. A
// child program (lang_fuzz_child) chooses the section from each file as the application does
// at start and prints what it got. What must hold for every file: the child ends by itself
// with every case reported; the language id comes from the configured value or, failing that,
// from the system default; the section and every text fit the module's 259 characters; a
// text is never empty, and with no section chosen it is its default; GetLangTextBuf gives what
// GetLangText gives; the heaps stay intact; and no file is written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleRun.h"
#include "FileUtil.h"
#include "FuzzCaseNote.h"
#include "FuzzRandom.h"
#include "RegistryBackup.h"
#include "TempDir.h"

using namespace testing_support;

namespace {

const uint64_t kSeed = 4104;
const int kCases = 80;

const wchar_t kGlimmoraKey[] = L"Software\\Kavrel\\Glimmora";
const wchar_t kNlsKey[] = L"System\\CurrentControlSet\\Control\\Nls\\Language";

// The texts the child reads, in the order it prints them after section and code.
const wchar_t* const kDefaults[] = {
    L"Error!",
    L"Disk is full and can't capture any image.",
    L"Disk is almost full and stop capture video.",
    L"Are you sure you want to delete this file?",
    L"No video capture device was detected on your system.",
    L"short",
    L"short",
};
const size_t kTexts = sizeof(kDefaults) / sizeof(kDefaults[0]);

std::string Printable(FuzzRandom& r, size_t n, const char* alphabet) {
    std::string s(n, ' ');
    const size_t m = std::char_traits<char>::length(alphabet);
    for (char& c : s) c = alphabet[r.Below(static_cast<uint32_t>(m))];
    return s;
}

std::string Name(FuzzRandom& r, const std::string& code) {
    switch (r.Below(12)) {
    case 0: return "English";
    case 1: return "Deutsch";
    case 2: return "Language";
    case 3: return "";
    case 4: return code;
    case 5: return " Deutsch ";
    case 6: return Printable(r, r.Pick({259u, 260u, 300u, 1000u}), "abcXYZ");
    case 7: return "De]utsch";
    case 8: return "[Deutsch";
    case 9: return "Deu=tsch";
    case 10: return r.Bytes(r.Between(1, 12));
    default: return Printable(r, r.Between(1, 20), "abcdefghijklmnopqrstuvwxyz0123456789 _-.");
    }
}

std::string Key(FuzzRandom& r, const std::string& code) {
    const char* const keys[] = {"Error", "FullDisk0", "FullDisk1", "DeleteFile", "NoVideoDev0", "Long", "0409"};
    switch (r.Below(6)) {
    case 0: return code;
    case 1: return Name(r, code);
    default: return r.Pick(keys);
    }
}

std::string Value(FuzzRandom& r, const std::string& code) {
    switch (r.Below(9)) {
    case 0: return "";
    case 1: return Name(r, code);
    case 2: return Printable(r, r.Pick({258u, 259u, 260u, 511u, 512u}), "Lm");
    case 3: return Printable(r, r.OneIn(4) ? 70000 : r.Between(300, 5000), "Huge value ");
    case 4: return "  \"quoted = value ; not a comment\"  ";
    case 5: return r.Bytes(r.Between(1, 40));
    default: return Printable(r, r.Between(1, 60), "abcdefghijklmnopqrstuvwxyz !?.,'");
    }
}

// A line of junk: any section header, key, comment, blank or bytes.
std::string NoiseLine(FuzzRandom& r, const std::string& code) {
    switch (r.Below(8)) {
    case 0: return "[Language]";
    case 1: return "[" + Name(r, code) + (r.OneIn(8) ? "" : "]");
    case 2: return ";" + Value(r, code);
    case 3: return "";
    case 4: return r.Bytes(r.Between(1, 30));
    default: return Key(r, code) + (r.OneIn(10) ? " = " : "=") + Value(r, code);
    }
}

// One Lang.ini: mostly a file that maps the language id to a section with texts, among junk
// lines, in one of the encodings the profile functions recognise, now and then with bytes
// flipped; else junk lines alone, or random bytes.
std::string FuzzLangIni(FuzzRandom& r, const std::string& code) {
    if (r.OneIn(10)) return r.Bytes(r.Below(3000));
    std::vector<std::string> lines;
    if (!r.OneIn(4)) {
        const std::string section = r.OneIn(2) ? "Deutsch" : Name(r, code);
        lines.push_back("[Language]");
        std::string key = code;
        if (r.OneIn(2)) {
            for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        lines.push_back(key + "=" + section);
        lines.push_back("[" + section + "]");
        const char* const keys[] = {"Error", "FullDisk0", "FullDisk1", "DeleteFile", "NoVideoDev0", "Long"};
        for (int n = r.Between(1, 6); n > 0; --n) lines.push_back(std::string(r.Pick(keys)) + "=" + Value(r, code));
    }
    for (int n = r.Between(0, 20); n > 0; --n)
        lines.insert(lines.begin() + r.Below(static_cast<uint32_t>(lines.size() + 1)), NoiseLine(r, code));

    const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n"};
    const char* end = r.Pick(ends);
    std::string text;
    for (const std::string& line : lines) text += line + (r.OneIn(10) ? r.Pick(ends) : end);
    if (r.OneIn(6)) {
        for (int n = r.Between(1, 6); n > 0 && !text.empty(); --n)
            text[r.Below(static_cast<uint32_t>(text.size()))] ^= static_cast<char>(r.Byte());
    }
    switch (r.Below(5)) {
    case 0: return "\xEF\xBB\xBF" + text;
    case 1: {
        // UTF-16 (little-endian, with its mark), one unit per byte; now and then an odd length.
        std::string wide = "\xFF\xFE";
        for (char c : text) wide += std::string{c, '\0'};
        if (r.OneIn(4)) wide += 'x';
        return wide;
    }
    default: return text;
    }
}

std::wstring FromHex(const std::string& field) {
    std::wstring text;
    if (field == "-") return text;
    for (size_t i = 0; i + 4 <= field.size(); i += 4)
        text += static_cast<wchar_t>(std::stoul(field.substr(i, 4), nullptr, 16));
    return text;
}

std::string ToHex(const std::string& bytes) {
    std::string hex;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof(two), "%02x", c);
        hex += two;
    }
    return hex;
}

// The language id the module must derive from a value of this type and these bytes, "" when
// it must not take one from it (a value longer than the 10 bytes it reads).
std::wstring ConfiguredCode(const std::string& data) {
    if (data.size() > 10) return L"";
    uint32_t n = 0;
    for (size_t i = 0; i < 4 && i < data.size(); ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    wchar_t code[16];
    std::swprintf(code, 16, L"%04x", n);
    return code;
}

// The system default language id as stored, "0409" when it cannot be read.
std::wstring DefaultCode() {
    wchar_t text[6] = {};
    DWORD size = 10;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kNlsKey, L"Default", RRF_RT_ANY | RRF_NOEXPAND, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return L"0409";
    return text;
}

// A language value for a case, as the child sets it: the registry type as 4 bytes, then the
// data; type FFFFFFFFh for no value. *data receives the data.
std::string FuzzLanguageValue(FuzzRandom& r, bool* present, std::string* data) {
    const DWORD types[] = {REG_DWORD, REG_BINARY, REG_SZ, REG_QWORD, REG_MULTI_SZ};
    const char* const codes[] = {"\x07\x04\0\0", "\x09\x04\0\0", "\x0C\x04\0\0"};
    *present = !r.OneIn(5);
    const DWORD type = *present ? r.Pick(types) : 0xFFFFFFFF;
    *data = !*present ? "" : r.OneIn(2) ? std::string(r.Pick(codes), 4) : r.Bytes(r.Between(0, 14));
    return std::string(reinterpret_cast<const char*>(&type), 4) + *data;
}

class LangIniFuzzTest : public testing::Test {
protected:
    LangIniFuzzTest() : m_language(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language") {}

    RegistryBackup m_language;
};

TEST_F(LangIniFuzzTest, DamagedFilesAndValuesHaveDefinedOutcomes) {
    const uint64_t seed = FuzzSeed(kSeed);
    const int cases = FuzzCases(kCases);
    FuzzCaseNote note("LangIniFuzzTest", seed, cases);
    const std::wstring defaultCode = DefaultCode();

    TempDir dir(L"langfuzz");
    ASSERT_TRUE(CopyFileTo(ExeFolder() + L"lang_fuzz_child.exe", dir.File(L"lang_fuzz_child.exe")));
    std::vector<std::wstring> configured;   // per case; empty: none to take
    std::vector<std::string> values;        // per case, for the messages
    for (int i = 0; i < cases; ++i) {
        FuzzRandom r = FuzzRandom::ForCase(seed, static_cast<uint64_t>(i));
        bool present = false;
        std::string data;
        const std::wstring base = dir.File(L"case" + std::to_wstring(i));
        ASSERT_TRUE(WriteFileBytes(base + L".val", FuzzLanguageValue(r, &present, &data)));
        configured.push_back(present ? ConfiguredCode(data) : L"");
        values.push_back(present ? "language value " + ToHex(data) : "no language value");
        const std::wstring code = configured.back().empty() ? defaultCode : configured.back();
        ASSERT_TRUE(WriteFileBytes(base + L".ini", FuzzLangIni(r, Narrow(code))));
    }
    const std::set<std::wstring> written = FilesIn(dir.Path());

    ConsoleRunResult result = RunConsole(
        L"\"" + dir.File(L"lang_fuzz_child.exe") + L"\" \"" + dir.Path() + L"\" " + std::to_wstring(cases), dir.Path());
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(0u, result.exitCode);
    EXPECT_EQ(written, FilesIn(dir.Path())) << "the module wrote a file";

    std::istringstream lines(result.output);
    std::string line;
    int reported = 0;
    // Cases that reached these outcomes: the generator must reach past the fallbacks.
    int ownSection = 0, noSection = 0, configuredId = 0, textsFromFile = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int index = -1;
        std::string section, codeText;
        fields >> index >> section >> codeText;
        note.SetCase(reported);
        SCOPED_TRACE(note.Where());
        ASSERT_EQ(reported, index) << line;
        SCOPED_TRACE(values[index]);
        ++reported;
        const std::wstring chosen = FromHex(section);
        const std::wstring id = FromHex(codeText);
        EXPECT_TRUE(id == defaultCode || (!configured[index].empty() && id == configured[index])) << Narrow(id);
        EXPECT_LE(chosen.size(), 259u);
        std::vector<std::string> rest;
        std::string field;
        while (fields >> field) rest.push_back(field);
        ASSERT_EQ(kTexts + 1, rest.size()) << line;
        EXPECT_EQ("heap-ok", rest.back());
        std::vector<std::wstring> texts;
        for (size_t t = 0; t < kTexts; ++t) texts.push_back(FromHex(rest[t]));
        for (size_t t = 0; t < kTexts; ++t) {
            EXPECT_FALSE(texts[t].empty()) << t;
            EXPECT_LE(texts[t].size(), 259u) << t;
            if (chosen.empty()) {
                EXPECT_EQ(kDefaults[t], texts[t]) << "no section, text " << t;
            }
        }
        EXPECT_EQ(texts[kTexts - 2], texts[kTexts - 1]) << "GetLangTextBuf differs from GetLangText";
        ownSection += !chosen.empty() && chosen != L"English";
        noSection += chosen.empty();
        configuredId += !configured[index].empty() && id == configured[index] && id != defaultCode;
        for (size_t t = 0; t < kTexts; ++t) textsFromFile += texts[t] != kDefaults[t];
    }
    std::printf("%d own sections, %d none, %d configured ids, %d texts from the files\n", ownSection, noSection,
                configuredId, textsFromFile);
    EXPECT_GT(ownSection, cases / 10);
    EXPECT_GT(configuredId, cases / 10);
    EXPECT_GT(textsFromFile, cases / 10);
    EXPECT_EQ(cases, reported) << "the child did not report every case";
}

}  // namespace
