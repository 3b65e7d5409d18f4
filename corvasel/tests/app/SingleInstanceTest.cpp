// Only one instance of the application works at a time: a later start hands its command line
// to the first through the shared block and ends at once, leaving the running window alone.
#include <gtest/gtest.h>

#include <win/ComInit.h>
#include <win/UniqueHandle.h>

#include <algorithm>

#include "AppTestSupport.h"
#include "PreviewCheck.h"

using namespace apptest;

namespace {

const wchar_t kInstanceName[] = L"{49E4CD26-9489-4474-91B0-2A30F6CA3097}";
const SIZE_T kBlockSize = 4100;

// The size of the named file mapping as the system reports it, 0 when there is none.
ULONGLONG SharedBlockSize() {
    struct SectionBasicInformation {
        PVOID base;
        ULONG attributes;
        LARGE_INTEGER size;
    };
    using NtQuerySectionFn = LONG(WINAPI*)(HANDLE, int, PVOID, SIZE_T, SIZE_T*);
    const auto query = reinterpret_cast<NtQuerySectionFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySection")));
    win::UniqueHandle mapping(::OpenFileMappingW(SECTION_QUERY | FILE_MAP_READ, FALSE, kInstanceName));
    SectionBasicInformation info = {};
    if (!mapping || !query || query(mapping.Get(), 0, &info, sizeof(info), nullptr) != 0) return 0;
    return static_cast<ULONGLONG>(info.size.QuadPart);
}

struct SharedBlock {
    bool exists = false;
    DWORD threadId = 0;
    std::wstring commandLine;
};

SharedBlock ReadSharedBlock() {
    SharedBlock block;
    win::UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, kInstanceName));
    if (!mapping) return block;
    const BYTE* view = static_cast<const BYTE*>(::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, kBlockSize));
    if (!view) return block;
    block.exists = true;
    block.threadId = *reinterpret_cast<const DWORD*>(view);
    const wchar_t* text = reinterpret_cast<const wchar_t*>(view + 4);
    block.commandLine.assign(text, wcsnlen(text, 2048));
    ::UnmapViewOfFile(view);
    return block;
}

// A window of the test process in front, so a test sees whether a start takes the foreground.
class FrontWindow {
public:
    FrontWindow()
        : m_window(::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"front", WS_POPUP | WS_VISIBLE, 900, 700, 200, 100,
                                     nullptr, nullptr, nullptr, nullptr)) {
        ::SetForegroundWindow(m_window);
    }
    ~FrontWindow() { ::DestroyWindow(m_window); }
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;
    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

}  // namespace

// A first start at trace level 2 (its graph in the running object table), later starts with
// short and overlong command lines, then the next start after the first has closed.
TEST(SingleInstance, LaterStartsEndAtOnceAndLeaveTheFirstAlone) {
    MediaFolders media;
    SettingsKey settings;
    win::ComInit com(COINIT_MULTITHREADED);
    AppFiles files;
    files.logLevel = 2;
    AppFolder folder(files);
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto first = StartApp(folder);
    ASSERT_TRUE(first->MainWindow());
    ASSERT_TRUE(WaitForPreviewFrame(*first)) << "the first instance runs its preview";
    EXPECT_EQ(1u, RotGraphNames(first->Id()).size()) << "level 2 registers the graph";
    EXPECT_FALSE(folder.Log().Exists()) << "level 2 writes no log file";

    // Wine reports a section's size rounded up to whole pages (measured): 4100 bytes show as 8192.
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    const ULONGLONG page = system.dwPageSize;
    EXPECT_EQ((kBlockSize + page - 1) / page * page, SharedBlockSize());
    SharedBlock block = ReadSharedBlock();
    ASSERT_TRUE(block.exists);
    EXPECT_EQ(::GetWindowThreadProcessId(first->MainWindow(), nullptr), block.threadId);
    EXPECT_EQ(L"", block.commandLine);

    FrontWindow front;
    ASSERT_TRUE(WaitUntil([&] { return first->Desktop().Foreground() == front.Get(); }));
    const WindowInfo before = first->Info(first->MainWindow());

    const std::wstring longArguments(3000, L'a');
    for (const std::wstring& arguments : {std::wstring(L"/second \"start\" two"), longArguments}) {
        AppStart start;
        start.arguments = arguments;
        AppProcess later(folder, start);
        ASSERT_TRUE(later.Started()) << Narrow(later.Error());
        ASSERT_TRUE(later.WaitForExit()) << "a later start ends by itself";
        EXPECT_TRUE(later.TopLevelWindows().empty());
        const std::wstring expected = (L"\"" + folder.ExePath() + L"\" " + arguments).substr(0, 2047);
        block = ReadSharedBlock();
        EXPECT_EQ(expected, block.commandLine);
        EXPECT_EQ(::GetWindowThreadProcessId(first->MainWindow(), nullptr), block.threadId);
    }
    EXPECT_TRUE(first->WaitForIdle());
    const WindowInfo after = first->Info(first->MainWindow());
    EXPECT_TRUE(::EqualRect(&before.rect, &after.rect));
    EXPECT_EQ(before.style, after.style);
    EXPECT_EQ(front.Get(), first->Desktop().Foreground()) << "the running window did not come to the front";
    EXPECT_TRUE(first->Running());

    ASSERT_TRUE(first->Post(WM_CLOSE));
    ASSERT_TRUE(first->WaitForExit());
    EXPECT_FALSE(ReadSharedBlock().exists) << "the block goes with the first instance";
    EXPECT_TRUE(RotGraphNames(first->Id()).empty());
}

// Twenty starts at the same moment: exactly one becomes the first instance and shows its window;
// the other nineteen end.
TEST(SingleInstance, TwentyStartsAtOnceLeaveOneWindow) {
    MediaFolders media;
    SettingsKey settings;
    AppFiles files;
    files.logLevel = 0;
    AppFolder folder(files);
    ASSERT_TRUE(folder.Ok()) << Narrow(folder.Error());
    auto processes = AppProcess::StartTogether(folder, 20);
    for (const auto& p : processes) ASSERT_TRUE(p->Started()) << Narrow(p->Error());

    auto ended = [&] {
        return std::count_if(processes.begin(), processes.end(), [](const auto& p) { return !p->Running(); });
    };
    ASSERT_TRUE(WaitUntil([&] { return ended() == 19; })) << ended() << " ended";
    auto running = std::find_if(processes.begin(), processes.end(), [](const auto& p) { return p->Running(); });
    ASSERT_NE(processes.end(), running);
    AppProcess& winner = **running;
    ASSERT_TRUE(winner.WaitForMainWindow(kCorvaselCaption));
    EXPECT_EQ(::GetWindowThreadProcessId(winner.MainWindow(), nullptr), ReadSharedBlock().threadId);
    for (const auto& p : processes) {
        if (p.get() == &winner) continue;
        EXPECT_TRUE(p->TopLevelWindows().empty());
    }
    EXPECT_EQ(19, ended()) << "no later start outlived the first";
    ASSERT_TRUE(winner.Post(WM_CLOSE));
    EXPECT_TRUE(winner.WaitForExit());
}
