// TraceScope: the entry line and, on every way out that is not dismissed, the exit line; never an
// exit line whose entry line was not written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TraceScope.h"

namespace {

class TraceScopeTest : public testing::Test {
protected:
    void SetUp() override {
        m_nOldLevel = g_nLogLevel;
        wchar_t name[64];
        _snwprintf(name, 64, L"TraceScopeTest%lu.log", ::GetCurrentProcessId());
        name[63] = 0;
        g_LogFile.Init(name, 1, 3);
        Clear();
    }
    void TearDown() override {
        Clear();
        g_LogFile.Init(g_szTraceLogName, 1, 3);
        g_nLogLevel = m_nOldLevel;
    }
    void Clear() {
        g_LogFile.Close();
        ::DeleteFileW(g_LogFile.GetPath());
    }
    // The texts of the log's lines, without date, time and tag.
    std::vector<std::string> Texts() {
        g_LogFile.Close();
        std::ifstream file(g_LogFile.GetPath(), std::ios::binary);
        std::vector<std::string> texts;
        const std::string tag = g_szTraceTag;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t at = line.find('\t' + tag);
            texts.push_back(at == std::string::npos ? line : line.substr(at + 1 + tag.size()));
        }
        return texts;
    }

    int m_nOldLevel = 0;
};

struct Case {
    const char* what;
    int level;
    std::function<void()> body;
    std::vector<std::string> lines;
};

TEST_F(TraceScopeTest, WritesItsLinesOnEveryWayOut) {
    const Case cases[] = {
        {"to the end", 3, [] { TraceScope trace("F"); }, {"F[IN]", "F[OUT]"}},
        {"an exception passing through", 3,
         [] {
             try {
                 TraceScope trace("F");
                 throw 1;
             } catch (int) {
             }
         },
         {"F[IN]", "F[OUT]"}},
        {"a dismissed road", 3,
         [] {
             TraceScope trace("F");
             trace.Dismiss();
         },
         {"F[IN]"}},
        {"lines of its own", 3, [] { TraceScope trace("F [IN]", "F [OUT]"); }, {"F [IN]", "F [OUT]"}},
        {"an entry line of the function's own", 3,
         [] {
             TraceLog("F[IN] n=%d", 7);
             TraceScope trace(nullptr, "F[OUT]");
         },
         {"F[IN] n=7", "F[OUT]"}},
        {"the level read after the entry", 0,
         [] {
             TraceScope trace("F");
             g_nLogLevel = 3;
         },
         {}},
    };
    for (const Case& c : cases) {
        Clear();
        g_nLogLevel = c.level;
        c.body();
        EXPECT_EQ(c.lines, Texts()) << c.what;
    }
}

}  // namespace
