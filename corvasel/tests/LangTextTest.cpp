// Language texts, observed from a child program run next to the case's Lang.ini, with the
// language values of HKEY_LOCAL_MACHINE set for the case and put back afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DebugRun.h"
#include "FileUtil.h"
#include "RegistryBackup.h"
#include "TempDir.h"

using namespace testing_support;

namespace {

const wchar_t kGlimmoraKey[] = L"Software\\Kavrel\\Glimmora";
const wchar_t kNlsKey[] = L"System\\CurrentControlSet\\Control\\Nls\\Language";

enum class Language { None, NoKey, Dword, Binary };

struct LangCase {
    const char* name;
    Language kind;
    DWORD language;
    const wchar_t* systemDefault;   // NULL: leave the prefix's value
    const char* langIni;            // NULL: no Lang.ini
    const wchar_t* section;
    const wchar_t* code;
    std::map<std::wstring, std::wstring> texts;
};

const char kIni[] =
    "[Language]\r\n0407=Deutsch\r\n040C=Francais\r\n0409=EnglishUS\r\n"
    "[Deutsch]\r\nError=Fehler!\r\nFullDisk0=Platte voll\r\n"
    "[Francais]\r\nError=Erreur !\r\n"
    "[EnglishUS]\r\nError=Oops!\r\n"
    "[English]\r\nFullDisk1=\r\n";

const wchar_t kVideo[] = L"Disk is almost full and can't capture any video.";
const wchar_t kImage[] = L"Disk is full and can't capture any image.";

const LangCase kCases[] = {
    {"languageValue0407PicksDeutsch", Language::Dword, 0x0407, nullptr, kIni, L"Deutsch", L"0407",
     {{L"Error", L"Fehler!"}, {L"FullDisk0.video", L"Platte voll"}, {L"FullDisk0.image", L"Platte voll"}}},
    {"upperCaseKeyMatchesLowerCaseId", Language::Dword, 0x040C, nullptr, kIni, L"Francais", L"040c",
     {{L"Error", L"Erreur !"}, {L"FullDisk0.video", kVideo}, {L"FullDisk0.image", kImage}}},
    {"binaryValueReadAsNumber", Language::Binary, 0x0407, nullptr, kIni, L"Deutsch", L"0407",
     {{L"Error", L"Fehler!"}}},
    {"noLanguageValueUsesTheSystemDefault", Language::None, 0, L"0407", kIni, L"Deutsch", L"0407",
     {{L"Error", L"Fehler!"}}},
    {"noGlimmoraKeyUsesTheSystemDefault", Language::NoKey, 0, L"0409", kIni, L"EnglishUS", L"0409",
     {{L"Error", L"Oops!"}}},
    {"idWithoutEntryUsesEnglish", Language::Dword, 0x0411, nullptr, kIni, L"English", L"0411",
     {{L"Error", L"Error!"}, {L"FullDisk1", L"Disk is almost full and stop capture video."}}},
    {"missingLangIniGivesDefaults", Language::Dword, 0x0407, nullptr, nullptr, L"English", L"0407",
     {{L"Error", L"Error!"}, {L"FullDisk0.video", kVideo}, {L"FullDisk0.image", kImage},
      {L"NoVideoDev0", L"No video capture device was detected on your system."}}},
};

class LangTextTest : public testing::TestWithParam<LangCase> {
protected:
    LangTextTest()
        : m_language(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language"),
          m_default(HKEY_LOCAL_MACHINE, kNlsKey, L"Default"),
          m_dir(L"lang") {
        EXPECT_TRUE(CopyFileTo(ExeFolder() + L"lang_child.exe", m_dir.File(L"lang_child.exe")));
    }

    // The set-up is asserted: several cases expect the fallback (English, the built-in texts),
    // which a write that did not take would give as well.
    void SetLanguage(Language kind, DWORD language) {
        switch (kind) {
        case Language::NoKey:
            ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kGlimmoraKey));
            ASSERT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kGlimmoraKey));
            break;
        case Language::None:
            ASSERT_TRUE(SetRegistryDword(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Other", 1));   // the key, without the value
            DeleteRegistryValue(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language");
            ASSERT_TRUE(DeleteRegistryValue(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Other"));
            ASSERT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kGlimmoraKey));
            ASSERT_EQ(ERROR_FILE_NOT_FOUND, ::RegGetValueW(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language", RRF_RT_ANY,
                                                           nullptr, nullptr, nullptr));
            break;
        case Language::Dword:
            ASSERT_TRUE(SetRegistryDword(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language", language));
            break;
        case Language::Binary:
            ASSERT_TRUE(SetRegistryValue(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language", REG_BINARY, &language, 4));
            break;
        }
    }

    void PutLangIni(const std::string& text) {
        ASSERT_TRUE(WriteFileBytes(m_dir.File(L"Lang.ini"), text));
        ASSERT_EQ(text, ReadFileBytes(m_dir.File(L"Lang.ini")));
    }

    std::map<std::wstring, std::wstring> Run() {
        DebugRunResult r = RunUnderDebugger(L"\"" + m_dir.File(L"lang_child.exe") + L"\"", m_dir.Path());
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(0u, r.exitCode);
        std::map<std::wstring, std::wstring> out;
        for (const std::wstring& line : r.debugStrings) {
            size_t eq = line.find(L'=');
            if (eq != std::wstring::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return out;
    }

    RegistryBackup m_language;
    RegistryBackup m_default;
    TempDir m_dir;
};

TEST_P(LangTextTest, SectionChoiceAndTexts) {
    const LangCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(SetLanguage(c.kind, c.language));
    if (c.systemDefault) {
        ASSERT_TRUE(SetRegistryString(HKEY_LOCAL_MACHINE, kNlsKey, L"Default", c.systemDefault));
    }
    if (c.langIni) {
        ASSERT_NO_FATAL_FAILURE(PutLangIni(c.langIni));
    } else {
        ASSERT_FALSE(FileExists(m_dir.File(L"Lang.ini")));
    }

    auto out = Run();
    EXPECT_EQ(c.section, out[L"section"]);
    EXPECT_EQ(c.code, out[L"code"]);
    EXPECT_EQ(m_dir.File(L"Lang.ini"), out[L"file"]);
    EXPECT_EQ(L"Changed", out[L"remapped"]) << "the child's change of Lang.ini did not take";
    EXPECT_EQ(c.section, out[L"second"]) << "the section was chosen again";
    for (const auto& t : c.texts) EXPECT_EQ(t.second, out[t.first]) << std::string(t.first.begin(), t.first.end());
}

INSTANTIATE_TEST_SUITE_P(Table, LangTextTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LangCase>& i) { return std::string(i.param.name); });

class LangTextValues : public LangTextTest {};

TEST_F(LangTextValues, EmptyValueGivesTheDefaultAndLongTextsAreCut) {
    ASSERT_NO_FATAL_FAILURE(SetLanguage(Language::Dword, 0x0409));
    ASSERT_NO_FATAL_FAILURE(PutLangIni("[Language]\r\n[English]\r\nFullDisk1=\r\nLong=" + std::string(300, 'L') + "\r\n"));
    auto out = Run();
    EXPECT_EQ(L"English", out[L"section"]);
    EXPECT_EQ(L"Disk is almost full and stop capture video.", out[L"FullDisk1"]);
    EXPECT_EQ(L"259", out[L"LongLength"]);
    EXPECT_EQ(L"259", out[L"LongBufLength"]);
}

}  // namespace
