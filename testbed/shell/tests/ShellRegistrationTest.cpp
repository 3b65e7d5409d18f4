// The shell stand-ins installed and removed with the test bed (testbed_register): install
// starts the notification service and makes tbopen.exe the "open" program of .jpg and .avi;
// uninstall and install --no-standins stop and delete the service and give the extensions back
// what they named before (or nothing), leaving an association someone else made since alone.
// The prefix is left as it was found.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include <win/UniqueServiceHandle.h>

#include "FileUtil.h"
#include "OpenHandlerContract.h"
#include "RegistryBackup.h"
#include "ShellNotifyProtocol.h"
#include "ShellStandinRegistrar.h"
#include "TestbedTestSupport.h"

using shellnotify::ShellStandinRegistrar;
using testbed_test::RunRegistrationTool;

namespace {

const wchar_t kMissing[] = L"(none)";

// The default value of HKCR\<key>, or kMissing.
std::wstring ClassesDefault(const std::wstring& key) {
    wchar_t value[MAX_PATH] = {};
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return kMissing;
    return value;
}

DWORD ServiceState() {
    win::UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    win::UniqueServiceHandle service(
        manager ? ::OpenServiceW(manager.Get(), shellnotify::kServiceName, SERVICE_QUERY_STATUS) : nullptr);
    SERVICE_STATUS status = {};
    if (!service || !::QueryServiceStatus(service.Get(), &status)) return 0;
    return status.dwCurrentState;
}

void ExpectRemoved() {
    EXPECT_FALSE(ShellStandinRegistrar::Installed());
    EXPECT_EQ(0u, ServiceState());
    EXPECT_EQ(kMissing, ClassesDefault(std::wstring(ShellStandinRegistrar::kJpegProgId) + L"\\shell\\open\\command"));
    EXPECT_EQ(kMissing, ClassesDefault(std::wstring(ShellStandinRegistrar::kAviProgId) + L"\\shell\\open\\command"));
    EXPECT_FALSE(testing_support::RegistryKeyExists(HKEY_CURRENT_USER, shellnotify::kOpenHandlerKey));
}

}  // namespace

TEST(ShellRegistrationTest, InstallAndRemovalGiveThePrefixBackWhatItHad) {
    const bool wasInstalled = ShellStandinRegistrar::Installed();
    ASSERT_EQ(0, RunRegistrationTool(L"uninstall"));
    ExpectRemoved();
    {
        // The prefix as it is without the stand-ins; put back at the end of this scope.
        testing_support::RegistryBackup jpeg(HKEY_CLASSES_ROOT, L".jpg", L""), avi(HKEY_CLASSES_ROOT, L".avi", L"");
        const std::wstring aviBefore = ClassesDefault(L".avi");
        ASSERT_TRUE(testing_support::SetRegistryString(HKEY_CLASSES_ROOT, L".jpg", L"", L"Test.PictureViewer"));

        ASSERT_EQ(0, RunRegistrationTool(L"install"));
        EXPECT_TRUE(ShellStandinRegistrar::Installed());
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), ServiceState());
        EXPECT_EQ(ShellStandinRegistrar::kJpegProgId, ClassesDefault(L".jpg"));
        EXPECT_EQ(ShellStandinRegistrar::kAviProgId, ClassesDefault(L".avi"));
        const std::wstring command =
            L"\"" + testing_support::ExeFolder() + shellnotify::kOpenHandlerProgram + L"\" \"%1\"";
        EXPECT_EQ(command, ClassesDefault(std::wstring(ShellStandinRegistrar::kJpegProgId) + L"\\shell\\open\\command"));
        EXPECT_EQ(command, ClassesDefault(std::wstring(ShellStandinRegistrar::kAviProgId) + L"\\shell\\open\\command"));
        ASSERT_EQ(0, RunRegistrationTool(L"install")) << "installing twice";
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), ServiceState());

        ASSERT_EQ(0, RunRegistrationTool(L"uninstall"));
        ExpectRemoved();
        EXPECT_EQ(L"Test.PictureViewer", ClassesDefault(L".jpg"));
        EXPECT_EQ(aviBefore, ClassesDefault(L".avi"));

        // An association changed after the install stays; --no-standins removes the rest.
        ASSERT_EQ(0, RunRegistrationTool(L"install"));
        ASSERT_TRUE(testing_support::SetRegistryString(HKEY_CLASSES_ROOT, L".avi", L"", L"Test.ClipPlayer"));
        ASSERT_EQ(0, RunRegistrationTool(L"install --no-standins"));
        ExpectRemoved();
        EXPECT_EQ(L"Test.PictureViewer", ClassesDefault(L".jpg"));
        EXPECT_EQ(L"Test.ClipPlayer", ClassesDefault(L".avi"));
    }
    if (wasInstalled) {
        EXPECT_EQ(0, RunRegistrationTool(L"install")) << "back as it was";
    }
}
