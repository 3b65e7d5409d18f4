// Start-ups that end with an error box: no camera the application supports, the down-scaler
// filter not registered, a camera that refuses its format; and the language of the box's texts
// from the Language value and Lang.ini, including values and files that make no sense.
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "AppTraceLines.h"
#include "RegistryBackup.h"

using namespace apptest;

namespace {

const wchar_t kLanguageKey[] = L"Software\\Kavrel\\Glimmora";
const wchar_t kNoDevice[] = L"No video capture device was detected on your system.";
const wchar_t kNotInstalled[] = L"Camera is not installed or camera is occupied by another user";
const wchar_t kNoDownScaler[] = L"Could not create Down Scaler (is pexa.ax registered?)";

// Presses OK on each expected box in turn, then waits for the end; the texts of the boxes seen.
void ExpectBoxesThenEnd(AppProcess& app, const std::vector<std::pair<std::wstring, std::wstring>>& boxes) {
    for (const auto& expected : boxes) {
        const MessageBoxInfo box = app.WaitForMessageBox();
        ASSERT_TRUE(box) << "no box \"" << Narrow(expected.second) << "\"";
        EXPECT_EQ(1u, app.MessageBoxes().size()) << "one box at a time";
        EXPECT_EQ(expected.first, box.caption);
        EXPECT_EQ(expected.second, box.text);
        ASSERT_EQ(1u, box.buttons.size());
        EXPECT_EQ(IDOK, box.buttons[0].id);
        EXPECT_TRUE(app.Running()) << "the box waits for the user";
        ASSERT_TRUE(app.PressButton(box, IDOK));
    }
    ASSERT_TRUE(app.WaitForExit()) << "the application ends after the last box";
    EXPECT_TRUE(app.MessageBoxes().empty());
}

struct FailureCase {
    const char* name;
    const wchar_t* scenario;   // testbed_register install arguments
    bool unregisterPexa;
    std::vector<std::pair<std::wstring, std::wstring>> boxes;   // caption, text
    const char* traceLine;     // a line the log must hold, or nullptr
};

class StartupFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailureTest, ErrorBoxesThenTheEndWithNothingSaved) {
    const FailureCase& c = GetParam();
    MediaFolders media;
    SettingsKey settings;
    Scenario scenario(c.scenario);
    ASSERT_TRUE(scenario.Ok());
    std::unique_ptr<PexaUnregistered> pexa;
    if (c.unregisterPexa) {
        pexa = std::make_unique<PexaUnregistered>();
        ASSERT_TRUE(pexa->Ok());
    }
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    AppProcess app(folder);
    ASSERT_TRUE(app.Started()) << Narrow(app.Error());
    ExpectBoxesThenEnd(app, c.boxes);
    const AppLog log = folder.Log();
    EXPECT_TRUE(log.Contains(kDestroyIn));
    EXPECT_FALSE(log.Contains("SaveImageSetting]")) << "nothing saved after a failed start";
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, SettingsKey::kRoot)) << "no settings key";
    if (c.traceLine) {
        EXPECT_TRUE(log.Contains(c.traceLine)) << log.Text();
    }
}

const FailureCase kFailureCases[] = {
    {"noCamera", L"--no-camera", false, {{L"Error!", kNoDevice}}, nullptr},
    {"onlyUnsupportedCameras", L"--camera u1 --camera u2 --camera u3", false, {{L"Error!", kNoDevice}}, nullptr},
    {"supportedCameraWithoutFriendlyName", L"--camera 4,nofriendlyname", false, {{L"Error!", kNoDevice}}, nullptr},
    {"downScalerNotRegistered", L"", true, {{L"Error!", kNoDownScaler}, {L"Error!", kNotInstalled}}, nullptr},
    {"cameraRefusesItsFormat", L"--camera 4,failsetformat", false, {{L"Error!", kNotInstalled}},
     "CCorvaselDlg::InitStillGraph 80004005: Cannot set format on camera device!!!"},
};
INSTANTIATE_TEST_SUITE_P(Table, StartupFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// --- language of the texts ---------------------------------------------------------------------

enum class Value { Dword, String, Binary };

struct LanguageCase {
    const char* name;
    Value kind;
    std::string data;      // the Language value's bytes
    std::string langIni;   // empty: the delivered Lang.ini
    std::wstring caption;
    std::wstring text;
};

std::string Le32(DWORD v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// Bytes that are no ini file at all, the same in every run.
std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    unsigned state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>((state >> 16) & 0xFF);
    }
    return bytes;
}

// An ANSI Lang.ini mapping 0407 to Deutsch with these lines in its Deutsch section.
std::string DeutschIni(const std::string& lines) {
    return "[Language]\r\n0407=Deutsch\r\n[Deutsch]\r\n" + lines;
}

const std::string kLongF(10000, 'F');
const std::string kLongN(10000, 'N');

const LanguageCase kLanguageCases[] = {
    {"germanFromTheDeliveredLangIni", Value::Dword, Le32(0x0407), "", L"Fehler!",
     L"Auf Ihrem System wurde kein Videoaufnahmeger\u00e4t gefunden."},
    {"frenchFromTheDeliveredLangIni", Value::Dword, Le32(0x040C), "", L"Erreur !",
     L"Aucun p\u00e9riph\u00e9rique de capture vid\u00e9o n'a \u00e9t\u00e9 d\u00e9tect\u00e9 sur votre syst\u00e8me."},
    // Bad input, each with a defined outcome.
    {"langIniOfRandomBytes", Value::Dword, Le32(0x0407), RandomBytes(4096), L"Error!", kNoDevice},
    {"valuesOf10000CharactersAreCut", Value::Dword, Le32(0x0407),
     DeutschIni("Error=" + kLongF + "\r\nNoVideoDev0=" + kLongN + "\r\n"), std::wstring(259, L'F'),
     std::wstring(259, L'N')},
    {"sectionNameOf10000CharactersNamesNoSection", Value::Dword, Le32(0x0407),
     "[Language]\r\n0407=" + kLongF + "\r\n[Deutsch]\r\nError=Fehler!\r\n", L"Error!", kNoDevice},
    // The value's type is not examined: a text "0407" is read as the number 0x00340030.
    {"languageValueAsText", Value::String, std::string("0\0004\0000\0007\0\0\0", 10), "", L"Error!", kNoDevice},
    // Longer than the 10 bytes read: the system's default language (0409 in the prefix).
    {"languageValueTooLong", Value::Binary, Le32(0x0407) + std::string(8, '\0'), "", L"Error!", kNoDevice},
    // Shorter: read into zeroed bytes.
    {"languageValueOfTwoBytes", Value::Binary, std::string("\x07\x04", 2), "", L"Fehler!",
     L"Auf Ihrem System wurde kein Videoaufnahmeger\u00e4t gefunden."},
};

class StartupLanguageTest : public testing::TestWithParam<LanguageCase> {};

// With no camera, the first thing the application shows is its error box, in the language chosen.
TEST_P(StartupLanguageTest, ErrorBoxInTheChosenLanguage) {
    const LanguageCase& c = GetParam();
    RegistryBackup backup(HKEY_LOCAL_MACHINE, kLanguageKey, L"Language");
    const DWORD type = c.kind == Value::Dword ? REG_DWORD : c.kind == Value::String ? REG_SZ : REG_BINARY;
    ASSERT_TRUE(SetRegistryValue(HKEY_LOCAL_MACHINE, kLanguageKey, L"Language", type, c.data.data(),
                                 static_cast<DWORD>(c.data.size())));
    Scenario scenario(L"--no-camera");
    ASSERT_TRUE(scenario.Ok());
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    if (!c.langIni.empty()) {
        ASSERT_TRUE(folder.WriteFile(L"Lang.ini", c.langIni));
    }
    AppProcess app(folder);
    ASSERT_TRUE(app.Started()) << Narrow(app.Error());
    ExpectBoxesThenEnd(app, {{c.caption, c.text}});
}

INSTANTIATE_TEST_SUITE_P(Table, StartupLanguageTest, testing::ValuesIn(kLanguageCases),
                         [](const testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A display change rebuilds the preview; while its first attempt fails (the down scaler's
// registration gone: its error box is up, and the box's loop dispatches what arrives), a second
// display change does nothing; the next attempt, with the filter registered again, succeeds.
TEST(DisplayChange, RebuildRetriesAndASecondChangeMeanwhileDoesNothing) {
    MediaFolders media;
    SettingsKey settings;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();
    const AppLog log = folder.Log();
    const int from = log.LineCount();
    {
        PexaUnregistered pexa;
        ASSERT_TRUE(pexa.Ok());
        ASSERT_TRUE(app->Post(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024)));
        const MessageBoxInfo box = app->WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(kNoDownScaler, box.text);
        ASSERT_TRUE(app->Post(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024)));
        EXPECT_TRUE(log.WaitForCount(kDisplayChange, 2, kAppWaitMs, from));
        // pexa.ax registered again before the box is answered.
    }
    ASSERT_TRUE(app->PressButton(app->WaitForMessageBox(), IDOK));
    ASSERT_TRUE(log.WaitFor("CCorvaselDlg::WindowProc 0x0=InitStillGraph();   nTimeout=2", kAppWaitMs, from))
        << log.Text();
    ASSERT_TRUE(app->WaitForIdle());
    EXPECT_TRUE(log.Contains("CCorvaselDlg::WindowProc 0x80004005=InitStillGraph();   nTimeout=1", from));
    EXPECT_EQ(2, log.Count("InitStillGraph();   nTimeout=", from)) << "the second change rebuilt nothing";
    EXPECT_EQ(2, log.Count(kDisplayChange, from));
    EXPECT_TRUE(app->MessageBoxes().empty());
    ASSERT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
}

}  // namespace
