// Trace log behaviour, observed from outside: each case copies a child program into its own
// folder, gives it an ini file, runs it under a debug loop and reads what reached the
// debugger and the log file.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "DebugRun.h"
#include "FileUtil.h"
#include "TempDir.h"
#include <win/UniqueHandle.h>

using namespace testing_support;

namespace {

struct Flavour {
    const wchar_t* child;
    const wchar_t* ini;
    const wchar_t* log;
    const char* tag;
};
const Flavour kCorvasel = {L"trace_child_corvasel.exe", L"corvasel.ini", L"corvasel.log", "[corvasel] "};
const Flavour kPexa = {L"trace_child_pexa.exe", L"pexa.ini", L"pexa.log", "[pexa] "};

const char kStamp[] = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d\t)";

// A file of the case's set-up. Many cases expect what a missing file gives (level 0, no log),
// so a write that failed must fail the case rather than pass it.
void Put(const std::wstring& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << "set-up: " << Narrow(path);
    ASSERT_EQ(bytes, ReadFileBytes(path)) << "set-up: " << Narrow(path);
}

class TraceFolder {
public:
    explicit TraceFolder(const Flavour& f) : m_flavour(f), m_dir(L"trace") {
        EXPECT_TRUE(CopyFileTo(ExeFolder() + f.child, m_dir.File(f.child))) << "set-up: " << Narrow(f.child);
    }
    void SetIni(const std::string& text) { Put(m_dir.File(m_flavour.ini), text); }
    void SetLevel(int level) { SetIni("[DEBUG]\r\nLOG_LEVEL=" + std::to_string(level) + "\r\n"); }
    DebugRunResult Run(const std::wstring& args) {
        DebugRunResult r = RunUnderDebugger(L"\"" + m_dir.File(m_flavour.child) + L"\" " + args, m_dir.Path());
        EXPECT_TRUE(r.started);
        EXPECT_TRUE(r.finished) << "child did not end in time";
        return r;
    }
    std::wstring LogPath() const { return m_dir.File(m_flavour.log); }
    std::string Log() const { return ReadFileBytes(LogPath()); }
    const TempDir& Dir() const { return m_dir; }

private:
    Flavour m_flavour;
    TempDir m_dir;
};

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Tagged(const Flavour& f, const std::string& text) { return f.tag + text; }

}  // namespace

// --- level table -----------------------------------------------------------------------

struct LevelCase {
    const char* name;
    bool writeIni;
    std::string ini;
    int level;
    bool debugger;
    bool file;
};

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelTest, LevelDecidesDebuggerAndFile) {
    const LevelCase& c = GetParam();
    for (const Flavour* f : {&kCorvasel, &kPexa}) {
        SCOPED_TRACE(testing_support::Narrow(f->child));
        TraceFolder folder(*f);
        if (c.writeIni) folder.SetIni(c.ini);
        DebugRunResult r = folder.Run(L"lines");
        EXPECT_EQ(static_cast<DWORD>(c.level), r.exitCode);

        std::vector<std::wstring> expected;
        if (c.debugger) {
            expected.push_back(Widen(Tagged(*f, "narrow text 42")));
            expected.push_back(Widen(Tagged(*f, " - wide text ansi 7")));
        }
        EXPECT_EQ(expected, r.debugStrings);

        EXPECT_EQ(c.file, FileExists(folder.LogPath()));
        if (c.file) {
            std::vector<std::string> lines = SplitLines(folder.Log());
            ASSERT_EQ(2u, lines.size());
            EXPECT_TRUE(std::regex_match(lines[0], std::regex(std::string(kStamp) + "\\[\\w+\\] narrow text 42")))
                << lines[0];
            EXPECT_EQ(Tagged(*f, "narrow text 42"), lines[0].substr(18));
            EXPECT_EQ(Tagged(*f, " - wide text ansi 7"), lines[1].substr(18));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogLevelTest,
    ::testing::Values(LevelCase{"level0", true, "[DEBUG]\r\nLOG_LEVEL=0\r\n", 0, false, false},
                      LevelCase{"level1", true, "[DEBUG]\r\nLOG_LEVEL=1\r\n", 1, false, false},
                      LevelCase{"level2", true, "[DEBUG]\r\nLOG_LEVEL=2\r\n", 2, true, false},
                      LevelCase{"level3", true, "[DEBUG]\r\nLOG_LEVEL=3\r\n", 3, true, true},
                      LevelCase{"level4", true, "[DEBUG]\r\nLOG_LEVEL=4\r\n", 4, true, false},
                      LevelCase{"level5", true, "[DEBUG]\r\nLOG_LEVEL=5\r\n", 5, true, false},
                      LevelCase{"missingIni", false, "", 0, false, false},
                      LevelCase{"missingKey", true, "[DEBUG]\r\nOTHER=3\r\n", 0, false, false},
                      LevelCase{"otherSection", true, "[TRACE]\r\nLOG_LEVEL=3\r\n", 0, false, false},
                      LevelCase{"nonNumeric", true, "[DEBUG]\r\nLOG_LEVEL=abc\r\n", 0, false, false}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(TraceLogTest, FlavoursIgnoreEachOthersIni) {
    TraceFolder folder(kCorvasel);
    Put(folder.Dir().File(L"pexa.ini"), "[DEBUG]\r\nLOG_LEVEL=3\r\n");
    DebugRunResult r = folder.Run(L"level");
    EXPECT_EQ(0u, r.exitCode);
}

// The plug-in's files lie next to the host executable, not next to the DLL.
TEST(TraceLogTest, PluginFilesFollowTheHostExecutable) {
    TraceFolder folder(kCorvasel);
    std::wstring sub = folder.Dir().File(L"plugin");
    ASSERT_TRUE(::CreateDirectoryW(sub.c_str(), nullptr));
    ASSERT_TRUE(CopyFileTo(ExeFolder() + L"trace_dll_pexa.dll", sub + L"\\trace_dll_pexa.dll"));
    Put(sub + L"\\pexa.ini", "[DEBUG]\r\nLOG_LEVEL=2\r\n");
    Put(folder.Dir().File(L"pexa.ini"), "[DEBUG]\r\nLOG_LEVEL=3\r\n");

    DebugRunResult r = folder.Run(L"dll \"" + sub + L"\\trace_dll_pexa.dll\"");
    EXPECT_EQ(3u, r.exitCode);
    EXPECT_EQ(std::vector<std::wstring>{L"[pexa] from dll 3"}, r.debugStrings);
    std::vector<std::string> lines = SplitLines(ReadFileBytes(folder.Dir().File(L"pexa.log")));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("[pexa] from dll 3", lines[0].substr(18));
    EXPECT_FALSE(FileExists(sub + L"\\pexa.log"));
}

// --- size test at start and rotation ------------------------------------------------------

TEST(LogStartTest, OversizedLogIsDeletedExactLimitIsKept) {
    struct Case {
        size_t size;
        bool kept;
    };
    for (Case c : {Case{512001, false}, Case{512000, true}}) {
        SCOPED_TRACE(c.size);
        TraceFolder folder(kCorvasel);
        folder.SetLevel(3);
        std::string old(c.size - 2, 'x');
        old += "\r\n";
        Put(folder.LogPath(), old);
        folder.Run(L"lines");
        std::string log = folder.Log();
        std::vector<std::string> lines = SplitLines(log);
        if (c.kept) {
            ASSERT_GT(log.size(), c.size);
            EXPECT_EQ(old, log.substr(0, c.size));
            ASSERT_EQ(3u, lines.size());
            EXPECT_EQ("[corvasel] narrow text 42", lines[1].substr(18));
        } else {
            ASSERT_EQ(2u, lines.size());
            EXPECT_EQ("[corvasel] narrow text 42", lines[0].substr(18));
        }
    }
}

TEST(LogRotateTest, GenerationsMoveUpAndTheOldestGoes) {
    struct Case {
        int generations;
        bool current, gen1, gen2;
        const char* gen1Text;
        const char* gen2Text;
    };
    const Case cases[] = {
        {1, false, true, true, "gen1", "gen2"},      // current deleted, numbered copies untouched
        {2, false, true, true, "current", "gen2"},   // gen 2 is outside a two-generation scheme
        {3, false, true, true, "current", "gen1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generations);
        TraceFolder folder(kCorvasel);
        const TempDir& d = folder.Dir();
        Put(d.File(L"rot.log"), "current");
        Put(d.File(L"rot.log01.log"), "gen1");
        Put(d.File(L"rot.log02.log"), "gen2");
        DebugRunResult r = folder.Run(L"rotate " + std::to_wstring(c.generations));
        EXPECT_EQ(0u, r.exitCode);
        EXPECT_EQ(c.current, FileExists(d.File(L"rot.log")));
        EXPECT_EQ(c.gen1Text, ReadFileBytes(d.File(L"rot.log01.log")));
        EXPECT_EQ(c.gen2Text, ReadFileBytes(d.File(L"rot.log02.log")));
        EXPECT_FALSE(FileExists(d.File(L"rot.log03.log")));
    }
}

TEST(LogRotateTest, ThreeGenerationsWithoutCopiesYet) {
    TraceFolder folder(kCorvasel);
    const TempDir& d = folder.Dir();
    Put(d.File(L"rot.log"), "current");
    folder.Run(L"rotate 3");
    EXPECT_FALSE(FileExists(d.File(L"rot.log")));
    EXPECT_EQ("current", ReadFileBytes(d.File(L"rot.log01.log")));
    EXPECT_FALSE(FileExists(d.File(L"rot.log02.log")));
}

// --- failures and limits --------------------------------------------------------------------

// The log cannot be opened (locked by another program, or a folder of that name): every line
// still reaches the debugger and the child ends normally without showing anything.
TEST(LogFailureTest, UnwritableLogStillFeedsTheDebugger) {
    for (bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "folder" : "locked");
        TraceFolder folder(kCorvasel);
        folder.SetLevel(3);
        win::UniqueHandle lock;
        if (asFolder) {
            ASSERT_TRUE(::CreateDirectoryW(folder.LogPath().c_str(), nullptr));
        } else {
            Put(folder.LogPath(), "keep");
            lock.Reset(::CreateFileW(folder.LogPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(lock.IsValid());
        }
        DebugRunResult r = folder.Run(L"lines");
        EXPECT_EQ(3u, r.exitCode);
        EXPECT_EQ(2u, r.debugStrings.size());
        lock.Reset();
        if (!asFolder) {
            EXPECT_EQ("keep", folder.Log());
        }
    }
}

TEST(LogLimitTest, LongMessagesAreCutAtTheBuffers) {
    TraceFolder folder(kCorvasel);
    folder.SetLevel(3);
    DebugRunResult r = folder.Run(L"long");
    EXPECT_EQ(3u, r.exitCode);
    ASSERT_EQ(3u, r.debugStrings.size());
    // Narrow: the tagged line holds 1999 characters.
    EXPECT_EQ(L"[corvasel] " + std::wstring(1999 - 11, L'a'), r.debugStrings[0]);
    // Wide: 1999 formatted characters behind "<tag> - ".
    EXPECT_EQ(L"[corvasel]  - " + std::wstring(1999, L'b'), r.debugStrings[1]);
    EXPECT_EQ(L"[corvasel] after", r.debugStrings[2]);

    std::vector<std::string> lines = SplitLines(folder.Log());
    ASSERT_EQ(3u, lines.size());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(1999u - 2, lines[i].size()) << i;  // whole line fits 1999 bytes
    EXPECT_EQ("[corvasel] " + std::string(1979 - 11, 'a'), lines[0].substr(18));
    EXPECT_EQ("[corvasel]  - " + std::string(1979 - 14, 'b'), lines[1].substr(18));
    EXPECT_EQ("[corvasel] after", lines[2].substr(18));
}

TEST(LogConcurrencyTest, TwoThreadsWriteWholeLines) {
    const int kPerThread = 400;
    TraceFolder folder(kCorvasel);
    folder.SetLevel(3);
    DebugRunResult r = folder.Run(L"threads " + std::to_wstring(kPerThread));
    EXPECT_EQ(3u, r.exitCode);
    std::vector<std::string> lines = SplitLines(folder.Log());
    ASSERT_EQ(2u * kPerThread, lines.size());
    int next[2] = {0, 0};
    const std::regex shape(std::string(kStamp) + R"(\[corvasel\] T([AB]) (\d{6}) ([AB]{300}))");
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        int t = m[1].str()[0] - 'A';
        EXPECT_EQ(std::string(300, m[1].str()[0]), m[3].str());
        EXPECT_EQ(next[t]++, std::stoi(m[2].str()));
    }
    EXPECT_EQ(kPerThread, next[0]);
    EXPECT_EQ(kPerThread, next[1]);
}
