#include "HwsvcTestBed.h"

#include <cstdio>
#include <ctime>
#include <regex>

#include <win/UniqueServiceHandle.h>

#include "FileUtil.h"
#include "RegistryBackup.h"

using testing_support::ConsoleRunResult;

namespace hwsvc_test {

const wchar_t kFirstService[] = L"hwsvc";
const wchar_t kDriverService[] = L"hwsvc.sys";
const wchar_t kDecoyService[] = L"hwsvc_decoy";
const wchar_t kTestLogPath[] = L"X:\\jemHwsvcTestLog.ini";

namespace {

const wchar_t kTestBedParent[] = L"Software\\GlimmoraTestBed";
const wchar_t kTestBedKey[] = L"Software\\GlimmoraTestBed\\hwsvc";
const wchar_t kBiosKey[] = L"Software\\GlimmoraTestBed\\hwsvc\\Bios";

const DWORD kServiceWaitMs = 15000;

win::UniqueServiceHandle OpenManager() {
    return win::UniqueServiceHandle(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

win::UniqueServiceHandle OpenNamed(SC_HANDLE manager, const wchar_t* name) {
    return win::UniqueServiceHandle(::OpenServiceW(manager, name, SERVICE_ALL_ACCESS));
}

bool WaitForState(SC_HANDLE service, DWORD wanted) {
    const ULONGLONG deadline = ::GetTickCount64() + kServiceWaitMs;
    for (;;) {
        SERVICE_STATUS status = {};
        if (!::QueryServiceStatus(service, &status)) return false;
        if (status.dwCurrentState == wanted) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(20);
    }
}

DWORD ReadDwordValue(const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kTestBedKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return 0;
    return value;
}

}  // namespace

std::wstring BuiltDriverPath() {
    return testing_support::ExeFolder() + L"hwsvc.sys";
}

bool CreateKernelService(const wchar_t* name, const std::wstring& imagePath, const wchar_t* displayName) {
    win::UniqueServiceHandle manager = OpenManager();
    if (!manager) return false;
    win::UniqueServiceHandle service(::CreateServiceW(manager.Get(), name, displayName ? displayName : name,
                                                      SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START,
                                                      SERVICE_ERROR_NORMAL, imagePath.c_str(), nullptr, nullptr,
                                                      nullptr, nullptr, nullptr));
    return static_cast<bool>(service);
}

bool StartKernelService(const wchar_t* name) {
    win::UniqueServiceHandle manager = OpenManager();
    win::UniqueServiceHandle service = OpenNamed(manager.Get(), name);
    if (!service) return false;
    if (!::StartServiceW(service.Get(), 0, nullptr)) {
        // For the failure message: why the service manager refused, and what it saw of the driver.
        const DWORD error = ::GetLastError();
        SERVICE_STATUS status = {};
        ::QueryServiceStatus(service.Get(), &status);
        std::fprintf(stderr, "StartService(%ls) failed: error %lu, state %lu, exit code %lu\n", name, error,
                     status.dwCurrentState, status.dwWin32ExitCode);
        return false;
    }
    return WaitForState(service.Get(), SERVICE_RUNNING);
}

DWORD ServiceState(const wchar_t* name) {
    win::UniqueServiceHandle manager = OpenManager();
    win::UniqueServiceHandle service = OpenNamed(manager.Get(), name);
    SERVICE_STATUS status = {};
    if (!service || !::QueryServiceStatus(service.Get(), &status)) return 0;
    return status.dwCurrentState;
}

std::wstring ServiceImagePath(const wchar_t* name) {
    win::UniqueServiceHandle manager = OpenManager();
    win::UniqueServiceHandle service = OpenNamed(manager.Get(), name);
    if (!service) return std::wstring();
    DWORD needed = 0;
    ::QueryServiceConfigW(service.Get(), nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed ? needed : 1);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!::QueryServiceConfigW(service.Get(), config, needed, &needed) || !config->lpBinaryPathName)
        return std::wstring();
    return config->lpBinaryPathName;
}

bool RemoveService(const wchar_t* name) {
    win::UniqueServiceHandle manager = OpenManager();
    {
        win::UniqueServiceHandle service = OpenNamed(manager.Get(), name);
        if (!service) return ::GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST;
        SERVICE_STATUS status = {};
        if (::QueryServiceStatus(service.Get(), &status) && status.dwCurrentState != SERVICE_STOPPED) {
            ::ControlService(service.Get(), SERVICE_CONTROL_STOP, &status);
            WaitForState(service.Get(), SERVICE_STOPPED);
        }
        ::DeleteService(service.Get());
    }
    const ULONGLONG deadline = ::GetTickCount64() + kServiceWaitMs;
    for (;;) {
        win::UniqueServiceHandle service = OpenNamed(manager.Get(), name);
        if (!service && ::GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(20);
    }
}

void SetBiosEntry(const wchar_t* bxCode, const std::wstring& text) {
    SetBiosEntry(L"9610", bxCode, text);
}

void SetBiosEntry(const wchar_t* axCode, const wchar_t* bxCode, const std::wstring& text) {
    std::wstring name = std::wstring(axCode) + L"-" + bxCode;
    ASSERT_TRUE(testing_support::SetRegistryString(HKEY_LOCAL_MACHINE, kBiosKey, name, text)) << "test bed value";
}

void SetFailLoads(DWORD count) {
    ASSERT_TRUE(testing_support::SetRegistryDword(HKEY_LOCAL_MACHINE, kTestBedKey, L"FailLoads", count))
        << "test bed value";
}

DWORD RequestCount() {
    return ReadDwordValue(L"RequestCount");
}

DWORD LastIoControl() {
    return ReadDwordValue(L"LastIoControl");
}

bool LastRequest(BiosRegisterRecord* record) {
    DWORD size = sizeof(*record);
    return ::RegGetValueW(HKEY_LOCAL_MACHINE, kTestBedKey, L"LastRequest", RRF_RT_REG_BINARY, nullptr, record,
                          &size) == ERROR_SUCCESS &&
           size == sizeof(*record);
}

void ClearTestBedKey() {
    testing_support::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kTestBedKey);
    // Other test bed components may keep keys of their own there.
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTestBedParent);
}

std::string ReadTestLog() {
    return testing_support::ReadFileBytes(kTestLogPath);
}

void DeleteTestLog() {
    ::DeleteFileW(kTestLogPath);
}

std::wstring BuiltToolPath() {
    return testing_support::ExeFolder() + L"hwsvc_detect.exe";
}

ConsoleRunResult RunTool(const std::wstring& toolPath, const std::wstring& args, const std::wstring& currentDir) {
    std::wstring folder = toolPath.substr(0, toolPath.find_last_of(L'\\'));
    std::wstring commandLine = L"\"" + toolPath + L"\"";
    if (!args.empty()) commandLine += L" " + args;
    const std::wstring& dir = currentDir.empty() ? folder : currentDir;
    ConsoleRunResult r = testing_support::RunConsole(commandLine, dir);
    if (!r.started) {
        // Under a busy Wine, CreateProcess has (rarely) refused a start; the tool never ran, so
        // one more start tests the same thing.
        printf("note: the tool did not start (error %lu); starting it again\n", r.startError);
        r = testing_support::RunConsole(commandLine, dir);
    }
    EXPECT_TRUE(r.started) << "tool did not start, error " << r.startError;
    EXPECT_TRUE(r.finished) << "tool did not end in time";
    return r;
}

ConsoleRunResult RunTool(const std::wstring& args) {
    return RunTool(BuiltToolPath(), args);
}

std::string ConsoleText(const ConsoleRunResult& r) {
    return std::regex_replace(r.output, std::regex("\r\n"), "\n");
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

unsigned long NowLogTime() {
    return static_cast<unsigned long>(static_cast<unsigned long long>(_time64(nullptr)) & 0xFFFFFFFFull);
}

void CleanUpPrefix() {
    for (const wchar_t* name : {kFirstService, kDriverService, kDecoyService})
        EXPECT_TRUE(RemoveService(name)) << "service left behind: " << testing_support::Narrow(name);
    ClearTestBedKey();
    DeleteTestLog();
}

void HwsvcTest::SetUp() {
    CleanUpPrefix();
    ASSERT_TRUE(testing_support::FileExists(BuiltDriverPath())) << "hwsvc.sys is not built next to the tests";
}

void HwsvcTest::TearDown() {
    CleanUpPrefix();
}

void RunningDriverTest::SetUp() {
    HwsvcTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CreateKernelService(kFirstService, BuiltDriverPath()));
    ASSERT_TRUE(StartKernelService(kFirstService));
}

void OpenDeviceTest::SetUp() {
    RunningDriverTest::SetUp();
    if (HasFatalFailure()) return;
    m_device.Reset(
        ::CreateFileW(L"\\\\.\\hwsvc", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(m_device) << ::GetLastError();
}

void OpenDeviceTest::TearDown() {
    m_device.Reset();
    RunningDriverTest::TearDown();
}

}  // namespace hwsvc_test
