// The module pexa.ax as a host loads it: exports by number, class objects, object counting,
// aggregation and the trace level re-read by every new filter object.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "DebugRun.h"
#include "FileUtil.h"
#include "TempDir.h"

using namespace testing_support;

TEST(PexaModuleTest, ClassObjectsCountingAndTraceLevelPerObject) {
    TempDir dir(L"module");
    ASSERT_TRUE(CopyFileTo(ExeFolder() + L"pexa_module_child.exe", dir.File(L"pexa_module_child.exe")));
    DebugRunResult r = RunUnderDebugger(L"\"" + dir.File(L"pexa_module_child.exe") + L"\" \"" + ExeFolder() +
                                        L"pexa.ax\"", dir.Path());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(0u, r.exitCode) << "first failed check of the child";

    // Only the second filter was made at level 2; the first and the aggregated one at level 0.
    const std::wstring starts =
        L"[pexa] CDownScalerFilter::CreateInstance ================== Filter Starts ======================";
    EXPECT_EQ(1, std::count(r.debugStrings.begin(), r.debugStrings.end(), starts));
    EXPECT_EQ(1, std::count(r.debugStrings.begin(), r.debugStrings.end(),
                            std::wstring(L"[pexa] CDownScalerFilter::put_CropImage m_bEnableCropImage=1")));
    EXPECT_FALSE(FileExists(dir.File(L"pexa.log"))) << "level 2 writes no log file";
}
