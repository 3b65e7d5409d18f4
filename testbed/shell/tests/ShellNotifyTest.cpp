// The shell stand-in for change notifications, installed as testbed_register installs it: a
// window registered as the capture application registers hears once of each file another
// program copies into or deletes from My Pictures and My Videos (also below them), in the
// shell's terms (SHCNE_CREATE, SHCNE_DELETE with the file's pidl), and of nothing else: not
// of changes elsewhere, not of its own process's changes, and of those it announces itself
// only once (through Wine's shell32).
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "FileUtil.h"
#include "ProcessRun.h"
#include "ShellChangeListener.h"
#include "ShellNotifyProtocol.h"
#include "ShellStandinRegistrar.h"
#include "TempDir.h"

using shelltest::ShellChangeListener;
using testing_support::RunToExit;

namespace {

// Upper bound for a notification to arrive; it takes the stand-in's quiet time (0.2 s) and a
// delivery: about 0.25 s after the other program ended, on a quiet machine.
const DWORD kArrivalTimeoutMs = 20000;
// How long a test listens for a message that must not come (a second one for one change
// would follow within the quiet time and a delivery).
const DWORD kListenMs = 1000;

std::wstring MediaFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring UniqueName(const wchar_t* extension) {
    static int counter = 0;
    return L"tbshell-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + extension;
}

// Another program changes the file: cmd.exe of the prefix.
DWORD Cmd(const std::wstring& command) { return RunToExit(L"cmd.exe /c " + command); }

// The service has the hook loaded by a thread of the program while it takes a message.
bool HookLoaded(ShellChangeListener* listener, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    while (!::GetModuleHandleW(shellnotify::kHookModule)) {
        if (::GetTickCount64() >= deadline) return false;
        listener->PumpFor(50);
    }
    return true;
}

class ShellNotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shellnotify::ShellStandinRegistrar::Installed()) << "the shell stand-ins are not installed";
        ASSERT_TRUE(m_listener.Registered()) << m_listener.Failure();
        // The service gives each program its hook a moment after it started; only then are
        // the program's own changes known as its own.
        ASSERT_TRUE(HookLoaded(&m_listener, kArrivalTimeoutMs)) << shellnotify::kHookModule << " was not loaded into the test";
        m_source = m_temp.File(L"source.bin");
        ASSERT_TRUE(testing_support::WriteFileBytes(m_source, std::string(1 << 20, 'x')));
    }

    void ExpectOne(UINT message, LONG event, const std::wstring& path) {
        ASSERT_TRUE(m_listener.WaitFor(1, kArrivalTimeoutMs)) << "no notification";
        m_listener.PumpFor(kListenMs);
        ASSERT_EQ(1u, m_listener.Notifications().size()) << "one change, one message";
        const ShellChangeListener::Notification& got = m_listener.Notifications()[0];
        EXPECT_EQ(message, got.message);
        EXPECT_EQ(event, got.event);
        EXPECT_EQ(0, ::lstrcmpiW(path.c_str(), got.path.c_str())) << testing_support::Narrow(got.path);
        m_listener.Clear();
    }

    void ExpectNone() {
        m_listener.PumpFor(kListenMs);
        EXPECT_TRUE(m_listener.Notifications().empty())
            << m_listener.Notifications().size() << " message(s), the first " << m_listener.Notifications()[0].message
            << " event " << m_listener.Notifications()[0].event << " for "
            << testing_support::Narrow(m_listener.Notifications()[0].path);
        m_listener.Clear();
    }

    ShellChangeListener m_listener;
    testing_support::TempDir m_temp{L"shell"};
    std::wstring m_source;
};

}  // namespace

TEST_F(ShellNotifyTest, EachCopyOrDeleteByAnotherProgramGivesItsFolderOneMessage) {
    // Nothing in the watched folders changes, a copy elsewhere included: no message.
    ASSERT_EQ(0u, Cmd(L"copy /y \"" + m_source + L"\" \"" + m_temp.File(L"elsewhere.jpg") + L"\""));
    ExpectNone();

    const struct {
        const char* name;
        int folder;
        const wchar_t* subfolder;
        const wchar_t* extension;
        UINT message;
    } cases[] = {
        {"My Pictures", CSIDL_MYPICTURES, nullptr, L".jpg", ShellChangeListener::kPicturesMessage},
        {"My Videos", CSIDL_MYVIDEO, nullptr, L".avi", ShellChangeListener::kVideosMessage},
        {"a folder in My Pictures", CSIDL_MYPICTURES, L"AVI Clips", L".jpg", ShellChangeListener::kPicturesMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring folder = MediaFolder(c.folder);
        if (c.subfolder) {
            folder += std::wstring(L"\\") + c.subfolder;
            ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        }
        const std::wstring target = folder + L"\\" + UniqueName(c.extension);
        ASSERT_EQ(0u, Cmd(L"copy /y \"" + m_source + L"\" \"" + target + L"\""));
        ExpectOne(c.message, SHCNE_CREATE, target);
        ASSERT_EQ(0u, Cmd(L"del \"" + target + L"\""));
        ExpectOne(c.message, SHCNE_DELETE, target);
        if (c.subfolder) ::RemoveDirectoryW(folder.c_str());
    }
}

TEST_F(ShellNotifyTest, ItsOwnChangesAreNotAnnouncedAgain) {
    const std::wstring path = MediaFolder(CSIDL_MYPICTURES) + L"\\" + UniqueName(L".jpg");
    const std::wstring renamed = MediaFolder(CSIDL_MYPICTURES) + L"\\" + UniqueName(L".jpg");
    ASSERT_TRUE(testing_support::WriteFileBytes(path, "own picture"));
    ExpectNone();

    // Announced by the process itself: Wine's shell32 delivers it, the stand-in adds nothing.
    ASSERT_TRUE(testing_support::WriteFileBytes(path, "own picture, changed"));
    ::SHChangeNotify(SHCNE_UPDATEITEM, SHCNF_PATHW, path.c_str(), nullptr);
    ExpectOne(ShellChangeListener::kPicturesMessage, SHCNE_UPDATEITEM, path);

    ASSERT_TRUE(::MoveFileW(path.c_str(), renamed.c_str()));
    ASSERT_TRUE(::DeleteFileW(renamed.c_str()));
    ExpectNone();
}
