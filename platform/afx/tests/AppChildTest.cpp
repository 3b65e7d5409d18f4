// The application object's life in a real GUI process (afx_app_child.exe): InitInstance
// returning FALSE skips the loop and ends through ExitInstance; TRUE runs the loop until
// WM_QUIT, whose code is the exit code; the default application name; and the capture
// application's flow of a modal main dialog inside InitInstance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DebugRun.h"
#include "FileUtil.h"

using namespace testing_support;

namespace {

DebugRunResult RunChild(const std::wstring& mode) {
    DebugRunResult r = RunUnderDebugger(L"\"" + ExeFolder() + L"afx_app_child.exe\" " + mode, ExeFolder());
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    return r;
}

bool Saw(const DebugRunResult& r, const std::wstring& text) {
    return std::find(r.debugStrings.begin(), r.debugStrings.end(), text) != r.debugStrings.end();
}

TEST(ApplicationObject, InitInstanceFalseEndsThroughExitInstanceWithoutALoop) {
    DebugRunResult r = RunChild(L"initfalse");
    EXPECT_EQ(0u, r.exitCode);   // 99 would mean the posted message was dispatched
    EXPECT_TRUE(Saw(r, L"ExitInstance hits=0"));
}

TEST(ApplicationObject, InitInstanceTrueRunsTheLoopUntilQuit) {
    DebugRunResult r = RunChild(L"run");
    EXPECT_EQ(3u, r.exitCode);
    EXPECT_TRUE(Saw(r, L"ExitInstance hits=0"));
}

TEST(ApplicationObject, NameDefaultsToTheExecutable) {
    DebugRunResult r = RunChild(L"appname");
    EXPECT_TRUE(Saw(r, L"AppName=afx_app_child"));
}

TEST(ApplicationObject, ModalMainDialogInsideInitInstance) {
    DebugRunResult r = RunChild(L"dialog");
    EXPECT_EQ(0u, r.exitCode);
    // The main window's end posts WM_QUIT; the registered message never reached the skipped map.
    EXPECT_TRUE(Saw(r, L"DoModal=1 quitPosted=1"));
    EXPECT_TRUE(Saw(r, L"ExitInstance hits=0"));
}

}  // namespace
