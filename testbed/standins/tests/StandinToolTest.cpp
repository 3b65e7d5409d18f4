// The test bed's registration tool installs the stand-ins with the devices: by default with
// VMR-9 unavailable, with --vmr9 keeping it, with --no-standins leaving Wine's own pieces; its
// uninstall removes them. The prefix is left as it was found.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>

#include <win/ComInit.h>
#include <win/UniqueHandle.h>

#include "FileUtil.h"
#include "StandinRegistrar.h"

using Microsoft::WRL::ComPtr;

namespace {

int RunTool(const std::wstring& arguments) {
    std::wstring command = L"\"" + testing_support::ExeFolder() + L"testbed_register.exe\" " + arguments;
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &process))
        return -1;
    win::UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    if (::WaitForSingleObject(processHandle.Get(), 60000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(processHandle.Get(), &code);
    return static_cast<int>(code);
}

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
        ASSERT_EQ(0, RunTool(c.arguments));
        EXPECT_EQ(c.standins, standins::StandinRegistrar::Installed());
        EXPECT_EQ(c.vmr9, Vmr9Available());
    }
    EXPECT_EQ(1, RunTool(L"install --vmr9 --no-standins")) << "contradicting options";
    EXPECT_EQ(0, RunTool(wasInstalled ? L"install" : L"install --no-standins")) << "back as it was";
}
