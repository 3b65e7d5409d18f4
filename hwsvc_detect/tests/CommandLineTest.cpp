// The tool's command line: usage, the command argument and "/debug" with their edge cases,
// and commands that are not in the table.
#include <gtest/gtest.h>

#include <string>

#include "FileUtil.h"
#include "HwsvcTestBed.h"

using namespace hwsvc_test;
using testing_support::ConsoleRunResult;
using testing_support::Narrow;

namespace {

TEST_F(HwsvcTest, NoArgumentsPrintUsageWithoutTouchingTheDriver) {
    ConsoleRunResult r = RunTool(L"");
    EXPECT_EQ(90001u, r.exitCode);
    EXPECT_EQ("Usage: \n"
              "  hwsvc_detect.exe /ST:GetVGA\n"
              "  hwsvc_detect.exe /ST:GetVGA /debug\n",
              ConsoleText(r));
    EXPECT_EQ(0u, ServiceState(kDriverService));
    EXPECT_EQ(0u, RequestCount());
}

// Nothing runnable on the command line: the driver is loaded (and, installed by this run,
// removed again) before the message; no request reaches it.
TEST_F(HwsvcTest, CommandNotInTheTableGives90002) {
    for (const wchar_t* args : {L"/ST:", L"/ST:Foo", L"/ST:GetVGAx", L"/ST:Get", L"/ST", L"/S", L"ST:GetVGA",
                                L"/debugx", L"-debug", L"/ST: GetVGA", L"\"/ST:GetVGA \"", L"/ST:GetVGA /ST:"}) {
        SCOPED_TRACE(Narrow(args));
        ConsoleRunResult r = RunTool(args);
        EXPECT_EQ(90002u, r.exitCode);
        EXPECT_EQ("ERROR_COMMAND_NOT_SUPPORT\n", ConsoleText(r));
        EXPECT_EQ(0u, RequestCount());
        EXPECT_EQ(0u, ServiceState(kDriverService));
    }
}

TEST_F(HwsvcTest, DebugAloneShowsTheLoaderThen90002) {
    for (const wchar_t* args : {L"/debug", L"/DEBUG"}) {
        SCOPED_TRACE(Narrow(args));
        ConsoleRunResult r = RunTool(args);
        EXPECT_EQ(90002u, r.exitCode);
        const std::string nameLine = "GetServiceName Path " + Narrow(testing_support::ExeFolder()) +
                                     "hwsvc.sys, Driver hwsvc.sys, DeviceName \\\\.\\hwsvc\n";
        EXPECT_EQ("DriverStart - OpenService fails, Driver hwsvc, error 1060\n"
                  "DriverStart-End, dwStatus = 1060\n"
                  "DriverStart - OpenService fails, Driver hwsvc.sys, error 1060\n"
                  "DriverStart-End, dwStatus = 1060\n" +
                      nameLine +
                      "DriverStart-End, dwStatus = 0\n"
                      "LoadDriver-DeviceName \\\\.\\hwsvc\n"
                      "ERROR_COMMAND_NOT_SUPPORT\n"
                      "UnloadDriver by myself\n" +
                      nameLine + "The result is 90002\n",
                  ConsoleText(r));
        EXPECT_EQ(0u, ServiceState(kDriverService));
    }
}

// Which command runs and whether debug is on, with GetVGA answering 13003 and GetBT 11001.
TEST_F(RunningDriverTest, ArgumentParsing) {
    SetBiosEntry(L"0236", L"AX=0004");
    SetBiosEntry(L"0234", L"AX=0001");
    struct Case {
        const wchar_t* args;
        DWORD exitCode;
        bool debug;
    };
    const Case cases[] = {
        {L"/st:getvga", 13003, false},
        {L"/sT:GETBT", 11001, false},
        {L"/ST:GetVGA /ST:GetBT", 11001, false},
        {L"/ST:GetBT /ST:GetVGA", 13003, false},
        {L"/ST:GetVGA extra words", 13003, false},
        {L"/ST:GetVGA /debug", 13003, true},
        {L"/DEBUG /ST:GetVGA", 13003, true},
        {L"/Debug /ST:GetVGA /debug", 13003, true},
        {L"/debugx /ST:GetVGA", 13003, false},
        {L"-debug /ST:GetVGA", 13003, false},
        {L"/debu /ST:GetVGA", 13003, false},
        {L"/ST:/debug", 90002, false},  // the command "/debug", not the switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.args));
        ConsoleRunResult r = RunTool(c.args);
        EXPECT_EQ(c.exitCode, r.exitCode);
        std::string text = ConsoleText(r);
        EXPECT_EQ(c.debug, text.find("The result is " + std::to_string(c.exitCode) + "\n") != std::string::npos)
            << text;
    }
}

}  // namespace
