// The shell stand-in for the program that opens pictures and clips: ShellExecuteW "open" on a
// .jpg or .avi starts tbopen.exe, which records the path it was given.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileUtil.h"
#include "OpenHandlerLog.h"
#include "ShellStandinRegistrar.h"
#include "TempDir.h"

TEST(OpenHandlerTest, OpeningAPictureOrAClipRecordsItsPath) {
    ASSERT_TRUE(shellnotify::ShellStandinRegistrar::Installed()) << "the shell stand-ins are not installed";
    testing_support::TempDir temp(L"open handler");
    const std::vector<std::wstring> paths = {temp.File(L"IMG0001.jpg"), temp.File(L"Bild \x00e4 1.JPG"),
                                             temp.File(L"AVI0001.avi")};
    for (const std::wstring& path : paths) ASSERT_TRUE(testing_support::WriteFileBytes(path, "x"));

    shelltest::OpenHandlerLog log;
    const auto open = [](const std::wstring& path) {
        return reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    };
    EXPECT_EQ(SE_ERR_FNF, open(temp.File(L"IMG0002.jpg"))) << "a missing file opens nothing";
    for (const std::wstring& path : paths) EXPECT_GT(open(path), 32) << testing_support::Narrow(path);

    ASSERT_TRUE(log.WaitForLines(paths.size())) << "the handler recorded " << log.NewLines().size();
    std::vector<std::wstring> lines = log.NewLines(), expected = paths;
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, lines) << "each path once, as given (handlers may finish in any order)";
}
