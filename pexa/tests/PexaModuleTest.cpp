// The module pexa.ax as a host loads it: exports by number, class objects, object counting
// (live class objects included), aggregation, the trace level re-read by every new filter
// object, and an entry and an exit line for every operation the filter runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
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
    EXPECT_TRUE(FileExists(dir.File(L"still.bmp")));

    // Every operation that wrote its entry line wrote as many exit lines, on every way out.
    std::map<std::wstring, int> open;  // [IN] lines less [OUT] lines
    for (const std::wstring& line : r.debugStrings) {
        const std::wstring tag = L"[pexa] ";
        if (line.compare(0, tag.size(), tag) != 0) continue;
        const size_t in = line.find(L"[IN]"), out = line.find(L"[OUT]");
        if (in != std::wstring::npos) ++open[line.substr(tag.size(), in - tag.size())];
        if (out != std::wstring::npos) --open[line.substr(tag.size(), out - tag.size())];
    }
    const wchar_t* reached[] = {L"CDownScalerFilter::NonDelegatingQueryInterface", L"CDownScalerFilter::GetPin",
                                L"CDownScalerFilter::GetPages", L"CDownScalerFilter::put_CropImage",
                                L"CDownScalerFilter::get_CropImage", L"CDownScalerFilter::put_DropFrames",
                                L"CDownScalerFilter::CheckInputType", L"CDownScalerFilter::CheckTransform",
                                L"CDownScalerFilter::CanPerformDownScaler", L"CDownScalerFilter::GetMediaType",
                                L"CDownScalerFilter::DecideBufferSize", L"CDownScalerFilter::Receive",
                                L"CDownScalerFilter::CopyAndDeliver", L"CDownScalerFilter::InitializeOutputSample",
                                L"CDownScalerFilter::put_MediaType", L"CDownScalerFilter::get_MediaType",
                                L"CDownScalerFilter::get_UpstreamPin", L"CDownScalerFilter::get_State",
                                L"CDownScalerFilter::CaptureStillImage", L"CaptureImageToFile",
                                L"CDownScalerInputPin::GetAllocator"};
    for (const wchar_t* name : reached) EXPECT_TRUE(open.count(name)) << Narrow(name) << " wrote no entry line";
    for (const auto& entry : open) {
        if (entry.first == L"CDownScalerFilter::FixOverlayPitch") continue;  // an entry line alone, by design
        EXPECT_EQ(0, entry.second) << Narrow(entry.first) << ": entry and exit lines differ";
    }
}

TEST(PexaModuleTest, VersionResourceNamesTheFilter) {
    const std::wstring module = ExeFolder() + L"pexa.ax";
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(module.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(::GetFileVersionInfoW(module.c_str(), 0, size, &block[0]));
    struct {
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {{L"FileDescription", L"Kavrel Down Scaler DirectShow Filter"},
                 {L"ProductName", L"Kavrel Down Scaler DirectShow Filter"},
                 {L"FileVersion", L"1, 0, 0, 6"},
                 {L"ProductVersion", L"1, 0, 0, 6"},
                 {L"InternalName", L"pexa.ax"}};
    for (const auto& c : cases) {
        wchar_t* text = nullptr;
        UINT len = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + c.name;
        ASSERT_TRUE(::VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &len)) << Narrow(c.name);
        EXPECT_EQ(std::wstring(c.value), std::wstring(text)) << Narrow(c.name);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(MAKELONG(0, 1), static_cast<LONG>(fixed->dwFileVersionMS));
    EXPECT_EQ(MAKELONG(6, 0), static_cast<LONG>(fixed->dwFileVersionLS));
}
