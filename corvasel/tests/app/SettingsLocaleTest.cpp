// The power-line frequency of a camera's first start follows the system's locale. Wine takes
// the locale from the Unix locale a process starts with, and the application keeps its
// parent's, so CTest runs this program once per locale with LC_ALL set, naming the locale id
// that should result (CORVASEL_TEST_LCID, hex) and the frequency (CORVASEL_TEST_FREQUENCY).
#include <gtest/gtest.h>

#include <cwchar>

#include "AppTestSupport.h"
#include "CameraSettingsSupport.h"
#include "RegistryHardwareState.h"

using namespace apptest;

namespace {

// -1 when the variable is missing.
long EnvironmentNumber(const wchar_t* name, int base) {
    wchar_t text[32] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, text, 32);
    if (length == 0 || length >= 32) return -1;
    return std::wcstol(text, nullptr, base);
}

}  // namespace

TEST(SettingsLocale, FirstStartStoresAndAppliesTheLocalesFrequency) {
    const long lcid = EnvironmentNumber(L"CORVASEL_TEST_LCID", 16);
    const long expected = EnvironmentNumber(L"CORVASEL_TEST_FREQUENCY", 10);
    if (lcid < 0 || expected < 0) GTEST_SKIP() << "run by CTest with a locale to test";
    ASSERT_EQ(static_cast<LCID>(lcid), ::GetSystemDefaultLCID()) << "the system locale was not set";

    ASSERT_TRUE(testbed::RegistryHardwareState::ResetAll());
    SettingsKey settings;
    MediaFolders media;
    const TestCamera camera;
    AppFolder folder;
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto app = StartApp(folder);
    ASSERT_TRUE(app->MainWindow()) << folder.Log().Text();

    const RawValue stored = camera.Setting(kPowerlineName);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), stored.type);
    EXPECT_EQ(expected, stored.Long());
    EXPECT_EQ(expected, camera.Hardware(kPowerline));
    EXPECT_TRUE(app->Post(WM_CLOSE));
    EXPECT_TRUE(app->WaitForExit());
    EXPECT_EQ(expected, camera.Setting(kPowerlineName).Long());
    testbed::RegistryHardwareState::ResetAll();
}
