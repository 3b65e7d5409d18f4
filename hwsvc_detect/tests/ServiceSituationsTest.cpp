// The driver loader against Wine's service manager: which service the tool uses, what it leaves
// behind, UnloadDriver's results, four failed attempts, and the test log entries on drive X:.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "FileUtil.h"
#include "HwsvcTestBed.h"
#include "TempDir.h"
#include "TestLog.h"

using namespace hwsvc_test;
using testing_support::ConsoleRunResult;
using testing_support::Narrow;
using testing_support::TempDir;

namespace {

int CountOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

std::string FolderOf(const std::wstring& path) {
    return Narrow(path.substr(0, path.find_last_of(L'\\') + 1));
}

// Entries of the test log: [Log] then "key=value" lines; every key must carry a time T taken
// during the run.
struct LogEntry {
    unsigned long time;
    std::string rest;  // what follows T on the line
};

std::vector<LogEntry> ReadLogEntries(unsigned long from, unsigned long to) {
    std::string log = ReadTestLog();
    std::vector<std::string> lines = SplitLines(std::regex_replace(log, std::regex("\r\n"), "\n"));
    std::vector<LogEntry> entries;
    if (lines.empty()) return entries;
    EXPECT_EQ("[Log]", lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::smatch m;
        std::string line = lines[i];
        if (!std::regex_match(line, m, std::regex(R"((\d+)(0[123].*))"))) {
            ADD_FAILURE() << "test log line: " << line;
            continue;
        }
        // T is at least 10 digits until 2286; the step code follows it directly.
        std::string digits = m[1].str();
        unsigned long time = std::stoul(digits);
        EXPECT_GE(time, from) << line;
        EXPECT_LE(time, to) << line;
        entries.push_back({time, m[2].str()});
    }
    return entries;
}

class ServiceSituationTest : public HwsvcTest {
protected:
    void SetUp() override {
        HwsvcTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(L"X:\\")) << "drive X: missing (scripts/lib.sh)";
        SetBiosEntry(L"0236", L"AX=0004");  // GetVGA: 13003
    }
};

const char kDevice[] = "LoadDriver-DeviceName \\\\.\\hwsvc\n";

TEST_F(ServiceSituationTest, RunningHwsvcIsUsedAndLeftAlone) {
    ASSERT_TRUE(CreateKernelService(kFirstService, BuiltDriverPath()));
    ASSERT_TRUE(StartKernelService(kFirstService));
    ConsoleRunResult r = RunTool(L"/ST:GetVGA /debug");
    EXPECT_EQ(13003u, r.exitCode);
    EXPECT_EQ(std::string("DriverStart-End, dwStatus = 1056\n") + kDevice + "The result is 13003\n", ConsoleText(r));
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), ServiceState(kFirstService));
    EXPECT_EQ(0u, ServiceState(kDriverService));
}

TEST_F(ServiceSituationTest, PresentHwsvcSysIsUsedAndLeftAlone) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "stopped");
        ASSERT_TRUE(CreateKernelService(kDriverService, BuiltDriverPath()));
        if (running) {
            ASSERT_TRUE(StartKernelService(kDriverService));
        }
        ConsoleRunResult r = RunTool(L"/ST:GetVGA /debug");
        EXPECT_EQ(13003u, r.exitCode);
        EXPECT_EQ(std::string("DriverStart - OpenService fails, Driver hwsvc, error 1060\n"
                              "DriverStart-End, dwStatus = 1060\n"
                              "DriverStart-End, dwStatus = ") +
                      (running ? "1056" : "0") + "\n" + kDevice + "The result is 13003\n",
                  ConsoleText(r));
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), ServiceState(kDriverService));
        ASSERT_TRUE(RemoveService(kDriverService));
    }
}

// A "hwsvc" that cannot start is passed over for "hwsvc.sys".
TEST_F(ServiceSituationTest, UnusableHwsvcFallsBackToHwsvcSys) {
    ASSERT_TRUE(CreateKernelService(kFirstService, L"C:\\windows\\missing\\hwsvc.sys"));
    ASSERT_TRUE(CreateKernelService(kDriverService, BuiltDriverPath()));
    ConsoleRunResult r = RunTool(L"/ST:GetVGA /debug");
    EXPECT_EQ(13003u, r.exitCode);
    const std::string text = ConsoleText(r);
    EXPECT_NE(std::string::npos, text.find("DriverStart - StartService fails, Driver hwsvc, error ")) << text;
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), ServiceState(kFirstService));
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), ServiceState(kDriverService));
}

// Neither service: the tool installs "hwsvc.sys" from its own folder, uses it, and removes it.
// The path that GetServiceName prints follows the current directory, not the tool's folder.
TEST_F(ServiceSituationTest, NeitherPresentIsInstalledUsedAndRemoved) {
    TempDir cwd(L"hwcwd");
    ConsoleRunResult r = RunTool(BuiltToolPath(), L"/ST:GetVGA /debug", cwd.Path());
    EXPECT_EQ(13003u, r.exitCode);
    const std::string nameLine =
        "GetServiceName Path " + Narrow(cwd.File(L"hwsvc.sys")) + ", Driver hwsvc.sys, DeviceName \\\\.\\hwsvc\n";
    EXPECT_EQ("DriverStart - OpenService fails, Driver hwsvc, error 1060\n"
              "DriverStart-End, dwStatus = 1060\n"
              "DriverStart - OpenService fails, Driver hwsvc.sys, error 1060\n"
              "DriverStart-End, dwStatus = 1060\n" +
                  nameLine + "DriverStart-End, dwStatus = 0\n" + kDevice + "UnloadDriver by myself\n" + nameLine +
                  "The result is 13003\n",
              ConsoleText(r));
    EXPECT_EQ(1u, RequestCount());
    EXPECT_EQ(0u, ServiceState(kDriverService));
    EXPECT_EQ("", ReadTestLog());
}

// Whatever the command's answer, a run that installed the service removes it.
TEST_F(ServiceSituationTest, InstalledServiceIsRemovedWhateverTheAnswer) {
    struct Case {
        const wchar_t* args;
        const wchar_t* entry;
        DWORD exitCode;
    };
    const Case cases[] = {
        {L"/ST:GetVGA", L"AX=0004", 13003},
        {L"/ST:GetVGA", L"AX=0004 Fail=1", 99999},
        {L"/ST:EnBT", nullptr, 0},
        {L"/ST:NoSuchCommand", nullptr, 90002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.args));
        if (c.entry) SetBiosEntry(L"0236", c.entry);
        EXPECT_EQ(c.exitCode, RunTool(c.args).exitCode);
        EXPECT_EQ(0u, ServiceState(kDriverService));
    }
}

// "hwsvc.sys" present but failing its first start: the install answers 1073, which counts as
// installed, the second start works, and the run removes the service as its own.
TEST_F(ServiceSituationTest, ExistingServiceOnInstallCountsAsInstalled) {
    ASSERT_TRUE(CreateKernelService(kDriverService, BuiltDriverPath()));
    SetFailLoads(1);
    ConsoleRunResult r = RunTool(L"/ST:GetVGA /debug");
    EXPECT_EQ(13003u, r.exitCode);
    std::string text = ConsoleText(r);
    EXPECT_NE(std::string::npos, text.find("DriverStart - StartService fails, Driver hwsvc.sys, error ")) << text;
    EXPECT_NE(std::string::npos, text.find("CreateService Error 1073, Driver hwsvc.sys, Path " +
                                           FolderOf(BuiltToolPath()) + "hwsvc.sys\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("UnloadDriver by myself\n")) << text;
    EXPECT_EQ(0u, ServiceState(kDriverService));
    EXPECT_EQ("", ReadTestLog());
}

// No driver file next to the tool: four attempts, each logged as entry 03, then 90004. The
// service that the first attempt installed stays; nothing is unloaded.
TEST_F(ServiceSituationTest, DriverThatCannotLoadGives90004AfterFourAttempts) {
    TempDir folder(L"hwtool");
    ASSERT_TRUE(testing_support::CopyFileTo(BuiltToolPath(), folder.File(L"hwsvc_detect.exe")));
    unsigned long from = NowLogTime();
    ConsoleRunResult r = RunTool(folder.File(L"hwsvc_detect.exe"), L"/ST:GetVGA /debug");
    unsigned long to = NowLogTime();
    EXPECT_EQ(90004u, r.exitCode);

    std::string text = ConsoleText(r);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(LoadDriver-DriverStart dwStatus=(\d+)\n)"))) << text;
    const std::string status = m[1].str();
    EXPECT_NE("0", status);
    EXPECT_EQ(4, CountOf(text, "LoadDriver-DriverStart dwStatus=" + status + "\n")) << text;
    EXPECT_EQ(3, CountOf(text, "CreateService Error 1073, Driver hwsvc.sys, Path ")) << text;
    EXPECT_EQ(0, CountOf(text, "UnloadDriver")) << text;
    EXPECT_EQ(0, CountOf(text, "The result is")) << text;

    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), ServiceState(kDriverService));
    EXPECT_EQ(folder.File(L"hwsvc.sys"), ServiceImagePath(kDriverService));

    std::vector<LogEntry> entries = ReadLogEntries(from, to);
    // One line per second at least; entries of one second share their key.
    ASSERT_FALSE(entries.empty());
    EXPECT_LE(entries.size(), 4u);
    for (const LogEntry& e : entries) EXPECT_EQ("03 dwStatus=" + status + "=DriverStart", e.rest);
}

// The install itself fails (another service already holds the display name "hwsvc.sys"):
// entry 02, with or without "/debug"; its debug line has no line end.
TEST_F(ServiceSituationTest, FailedInstallIsEntry02) {
    ASSERT_TRUE(CreateKernelService(kDecoyService, L"C:\\windows\\missing\\decoy.sys", L"hwsvc.sys"));
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "/debug" : "quiet");
        DeleteTestLog();
        unsigned long from = NowLogTime();
        ConsoleRunResult r = RunTool(debug ? L"/ST:GetVGA /debug" : L"/ST:GetVGA");
        unsigned long to = NowLogTime();
        EXPECT_EQ(90004u, r.exitCode);
        std::string text = ConsoleText(r);
        if (debug) {
            EXPECT_EQ(3, CountOf(text, "LoadDriver-DriverInstall dwStatus=1078DriverStart - OpenService fails, "
                                       "Driver hwsvc, error 1060\n"))
                << text;
            EXPECT_EQ("LoadDriver-DriverInstall dwStatus=1078", text.substr(text.rfind('\n') + 1));
        } else {
            EXPECT_EQ("", text);
        }
        EXPECT_EQ(0u, ServiceState(kDriverService));
        std::vector<LogEntry> entries = ReadLogEntries(from, to);
        ASSERT_FALSE(entries.empty());
        for (const LogEntry& e : entries) EXPECT_EQ("02 dwStatus=1078=DriverInstall", e.rest);
    }
}

// Wine's service manager grants every caller SC_MANAGER_ALL_ACCESS, so the tool's entry 01
// cannot be caused from outside; its writer is checked on its own.
TEST_F(ServiceSituationTest, OpenSCManagerEntry01) {
    unsigned long from = NowLogTime();
    TestLogOpenSCManagerFailed();
    unsigned long to = NowLogTime();
    std::vector<LogEntry> entries = ReadLogEntries(from, to);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("01=OpenSCManager", entries[0].rest);
}

// --- UnloadDriver ---------------------------------------------------------------------------

TEST_F(ServiceSituationTest, UnloadDriverAfterInstallingUnloadsOnce) {
    ConsoleRunResult r = RunTool(L"/ST:UnloadDriver /debug");
    EXPECT_EQ(0u, r.exitCode);
    std::string text = ConsoleText(r);
    EXPECT_EQ(0, CountOf(text, "UnloadDriver by myself")) << text;
    EXPECT_EQ(0, CountOf(text, "Can't")) << text;
    EXPECT_NE(std::string::npos, text.find("The result is 0\n")) << text;
    EXPECT_EQ(0u, ServiceState(kDriverService));
}

TEST_F(ServiceSituationTest, UnloadDriverStopsAndDeletesAPresentHwsvcSys) {
    ASSERT_TRUE(CreateKernelService(kDriverService, BuiltDriverPath()));
    ConsoleRunResult r = RunTool(L"/ST:UnloadDriver");
    EXPECT_EQ(0u, r.exitCode);
    EXPECT_EQ("", ConsoleText(r));
    EXPECT_EQ(0u, ServiceState(kDriverService));
}

// Reached through "hwsvc", UnloadDriver still works on "hwsvc.sys": missing (1060) or installed
// but stopped (1062). The error is printed (without "/debug" too) and returned.
TEST_F(ServiceSituationTest, UnloadDriverReportsTheStopError) {
    ASSERT_TRUE(CreateKernelService(kFirstService, BuiltDriverPath()));
    ASSERT_TRUE(StartKernelService(kFirstService));
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "hwsvc.sys stopped" : "no hwsvc.sys");
        if (installed) {
            ASSERT_TRUE(CreateKernelService(kDriverService, BuiltDriverPath()));
        }
        const DWORD error = installed ? ERROR_SERVICE_NOT_ACTIVE : ERROR_SERVICE_DOES_NOT_EXIST;
        ConsoleRunResult r = RunTool(L"/ST:UnloadDriver");
        EXPECT_EQ(error, r.exitCode);
        EXPECT_EQ("Can't ControlService() in order to stop driver: " + std::to_string(error) + "\n", ConsoleText(r));
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), ServiceState(kFirstService));
        EXPECT_EQ(installed ? static_cast<DWORD>(SERVICE_STOPPED) : 0u, ServiceState(kDriverService));
    }
}

}  // namespace
