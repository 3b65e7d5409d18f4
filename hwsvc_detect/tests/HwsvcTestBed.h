// What the hwsvc_detect tests share: the prefix's services "hwsvc" and "hwsvc.sys", the stand-in
// driver's test bed key (simulated BIOS table, load failures, the record of the last request),
// the test log on drive X:, and runs of the real tool. Every program using these holds the
// CTest lock "hwsvc"; HwsvcTest's SetUp and TearDown leave the prefix as they found it.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleRun.h"
#include "HwsvcDevice.h"
#include <win/UniqueHandle.h>

namespace hwsvc_test {

extern const wchar_t kFirstService[];   // "hwsvc"
extern const wchar_t kDriverService[];  // "hwsvc.sys"
extern const wchar_t kDecoyService[];   // holds the display name "hwsvc.sys" under another name
extern const wchar_t kTestLogPath[];    // X:\jemHwsvcTestLog.ini

// --- services ---------------------------------------------------------------------------
// The driver built next to the tests.
std::wstring BuiltDriverPath();
bool CreateKernelService(const wchar_t* name, const std::wstring& imagePath, const wchar_t* displayName = nullptr);
bool StartKernelService(const wchar_t* name);
// SERVICE_RUNNING, SERVICE_STOPPED...; 0 when the service does not exist.
DWORD ServiceState(const wchar_t* name);
// The service's image path as the service manager holds it; empty when missing.
std::wstring ServiceImagePath(const wchar_t* name);
// Stops (when running) and deletes; waits until it is gone. True when it is gone.
bool RemoveService(const wchar_t* name);

// --- the driver's test bed key -----------------------------------------------------------
// Answer of the simulated BIOS for AX 9610h and bxCode (for example L"0236"), as an entry text
// such as L"AX=0001 BX=0003".
void SetBiosEntry(const wchar_t* bxCode, const std::wstring& text);
void SetBiosEntry(const wchar_t* axCode, const wchar_t* bxCode, const std::wstring& text);
// The next `count` loads of the driver fail.
void SetFailLoads(DWORD count);
DWORD RequestCount();
DWORD LastIoControl();
// The last request record as the driver received it; false when there was none.
bool LastRequest(BiosRegisterRecord* record);
void ClearTestBedKey();

// --- the test log ------------------------------------------------------------------------
std::string ReadTestLog();  // empty when missing
void DeleteTestLog();

// --- the tool ------------------------------------------------------------------------------
std::wstring BuiltToolPath();
// Runs a tool with arguments; currentDir empty: the tool's folder.
testing_support::ConsoleRunResult RunTool(const std::wstring& toolPath, const std::wstring& args,
                                          const std::wstring& currentDir = L"");
// The built tool, next to the built driver.
testing_support::ConsoleRunResult RunTool(const std::wstring& args);
// The tool's console text with Windows line ends turned into "\n".
std::string ConsoleText(const testing_support::ConsoleRunResult& r);

std::vector<std::string> SplitLines(const std::string& text);  // at "\n"; the last piece may be partial

// Seconds since 1970, low 32 bits, as the test log's keys hold them.
unsigned long NowLogTime();

// Removes every service, key value and file the tool and the tests may have left.
void CleanUpPrefix();

// Base fixture: a clean prefix before and after each test.
class HwsvcTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The driver already runs as the service "hwsvc", which the tool uses as it finds it.
class RunningDriverTest : public HwsvcTest {
protected:
    void SetUp() override;
};

// The running driver, with its device opened by the test itself.
class OpenDeviceTest : public RunningDriverTest {
protected:
    void SetUp() override;
    void TearDown() override;

    win::UniqueHandle m_device;
};

}  // namespace hwsvc_test
