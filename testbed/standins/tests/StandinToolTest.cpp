// The test bed's registration tool installs the stand-ins with the devices: by default with
// VMR-9 unavailable, with --vmr9 keeping it, with --no-standins leaving Wine's own pieces; its
// uninstall removes them. The prefix is left as it was found.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>

#include <win/ComInit.h>

#include "FileUtil.h"
#include "StandinRegistrar.h"
#include "TestbedTestSupport.h"

using Microsoft::WRL::ComPtr;
using testbed_test::RunRegistrationTool;

namespace {

bool Vmr9Available() {
    ComPtr<IBaseFilter> vmr;
    return SUCCEEDED(::CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&vmr)));
}

}  // namespace

TEST(StandinToolTest, InstallOptionsChooseBetweenStandInsAndWinesPieces) {
    win::ComInit com;
    const bool wasInstalled = standins::StandinRegistrar::Installed();
    const struct {
        const wchar_t* arguments;
        bool standins;
        bool vmr9;
    } cases[] = {
        {L"install", true, false},
        {L"install --vmr9", true, true},
        {L"install --no-standins", false, true},
        {L"install", true, false},
        {L"uninstall", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing_support::Narrow(c.arguments));
        ASSERT_EQ(0, RunRegistrationTool(c.arguments));
        EXPECT_EQ(c.standins, standins::StandinRegistrar::Installed());
        EXPECT_EQ(c.vmr9, Vmr9Available());
    }
    EXPECT_EQ(1, RunRegistrationTool(L"install --vmr9 --no-standins")) << "contradicting options";
    EXPECT_EQ(0, RunRegistrationTool(wasInstalled ? L"install" : L"install --no-standins")) << "back as it was";
}
