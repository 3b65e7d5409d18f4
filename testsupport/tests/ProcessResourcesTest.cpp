// The resource counts of another process (ProcessResources.h) against resource_child.exe, which
// makes and frees a known number of each kind between two counts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FileUtil.h"
#include "ProcessResources.h"
#include "ProcessRun.h"

using namespace testing_support;

namespace {

struct Counts {
    std::optional<DWORD> handles, gdi;
    std::optional<SIZE_T> privateBytes;
    DWORD windows = 0;
    std::optional<std::map<std::wstring, DWORD>> types;
};

Counts Read(const PROCESS_INFORMATION& child) {
    return Counts{KernelHandleCount(child.dwProcessId), GdiObjectCount(child.hProcess),
                  PrivateCommitBytes(child.hProcess),    WindowCount(child.dwProcessId),
                  KernelHandleTypes(child.dwProcessId)};
}

long Growth(const std::map<std::wstring, DWORD>& before, const std::map<std::wstring, DWORD>& after,
            const std::wstring& type) {
    const auto was = before.find(type), is = after.find(type);
    return static_cast<long>(is == after.end() ? 0 : is->second) - static_cast<long>(was == before.end() ? 0 : was->second);
}

}  // namespace

TEST(ProcessResources, CountsFollowWhatTheProcessMakesAndFrees) {
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId());
    const std::wstring goName = L"resource_child_go_" + tag, doneName = L"resource_child_done_" + tag;
    win::UniqueHandle go(::CreateEventW(nullptr, TRUE, FALSE, goName.c_str()));
    win::UniqueHandle done(::CreateEventW(nullptr, TRUE, FALSE, doneName.c_str()));
    ASSERT_TRUE(go && done);
    win::UniqueHandle job = CreateKillOnCloseJob();
    ASSERT_TRUE(job);
    std::wstring command = L"\"" + ExeFolder() + L"resource_child.exe\" " + goName + L" " + doneName;
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                 &startup, &child));
    win::UniqueHandle process(child.hProcess), thread(child.hThread);
    ASSERT_TRUE(::AssignProcessToJobObject(job.Get(), child.hProcess));
    ::ResumeThread(child.hThread);
    // Its first window is there once it waits for "go".
    for (int i = 0; i < 200 && WindowCount(child.dwProcessId) == 0; ++i) ::Sleep(50);
    ::Sleep(500);

    const Counts before = Read(child);
    // This process's own handles made meanwhile are not the child's.
    win::UniqueHandle own[3];
    for (win::UniqueHandle& event : own) event.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_TRUE(::SetEvent(go.Get()));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(done.Get(), 60000));
    const Counts after = Read(child);

    ASSERT_TRUE(before.handles && after.handles && before.gdi && after.gdi && before.privateBytes && after.privateBytes);
    EXPECT_EQ(7, static_cast<long>(*after.handles) - static_cast<long>(*before.handles));
    EXPECT_EQ(4, static_cast<long>(*after.gdi) - static_cast<long>(*before.gdi));
    EXPECT_EQ(4 << 20, static_cast<long long>(*after.privateBytes) - static_cast<long long>(*before.privateBytes));
    EXPECT_GE(before.windows, 1u);
    EXPECT_EQ(3, static_cast<long>(after.windows) - static_cast<long>(before.windows));

    ASSERT_TRUE(before.types && after.types);
    // Only what the child made meanwhile, each under its own type.
    std::map<std::wstring, long> expected = {{L"Event", 5}, {L"Key", 2}};
    for (const auto& type : *after.types) expected.emplace(type.first, 0);
    for (const auto& type : *before.types) expected.emplace(type.first, 0);
    for (const auto& type : expected)
        EXPECT_EQ(type.second, Growth(*before.types, *after.types, type.first)) << Narrow(type.first);
}
