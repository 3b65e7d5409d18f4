// The drop-down's font height follows the display's horizontal dots per inch. Each case sets
// the prefix's LogPixels (put back afterwards) and runs a child program that reports the height
// its rows were drawn with.
#include <gtest/gtest.h>

#include <string>

#include "DebugRun.h"
#include "FileUtil.h"
#include "RegistryBackup.h"

using namespace testing_support;

namespace {

struct DpiCase {
    DWORD dpi;
    DWORD height;
};

class FontHeightTest : public testing::TestWithParam<DpiCase> {};

TEST_P(FontHeightTest, ByLogPixelsX) {
    RegistryBackup backup(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels");
    ASSERT_TRUE(SetRegistryDword(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", GetParam().dpi));
    DebugRunResult r = RunUnderDebugger(L"\"" + ExeFolder() + L"dpi_child.exe\"", ExeFolder());
    ASSERT_TRUE(r.finished);
    ASSERT_FALSE(r.debugStrings.empty());
    const std::wstring expected = L"dpi=" + std::to_wstring(GetParam().dpi) + L" match=" +
                                  std::to_wstring(GetParam().height) + L" distinct=1";
    EXPECT_EQ(expected, r.debugStrings.back());
    EXPECT_EQ(GetParam().height, r.exitCode);
}

const DpiCase kCases[] = {{95, 14}, {96, 16}, {119, 16}, {120, 15}, {169, 15}, {170, 14}};
INSTANTIATE_TEST_SUITE_P(Table, FontHeightTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DpiCase>& i) { return "dpi" + std::to_string(i.param.dpi); });

}  // namespace
