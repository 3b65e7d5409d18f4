// GetAreaCodeFrequency under a given system default locale. Wine takes a process's system
// locale from its Unix locale at start, so CTest runs this program once per locale with LC_ALL
// set, naming the locale id that should result (KAVREL_TEST_LCID, hex) and the frequency the
// library should give for it (KAVREL_TEST_FREQUENCY).
#include <gtest/gtest.h>

#include <cwchar>

#include "LibraryCaller.h"

using namespace kavrel_test;

namespace {

// -1 when the variable is missing.
long EnvironmentNumber(const wchar_t* name, int base) {
    wchar_t text[32] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, text, 32);
    if (length == 0 || length >= 32) return -1;
    return std::wcstol(text, nullptr, base);
}

}  // namespace

TEST(AreaCodeFrequencyTest, FollowsTheSystemDefaultLocale) {
    const long lcid = EnvironmentNumber(L"KAVREL_TEST_LCID", 16);
    const long expected = EnvironmentNumber(L"KAVREL_TEST_FREQUENCY", 10);
    if (lcid < 0 || expected < 0) GTEST_SKIP() << "run by CTest with a locale to test";
    ASSERT_EQ(static_cast<LCID>(lcid), ::GetSystemDefaultLCID()) << "the system locale was not set";

    LibraryCaller library;
    std::string why;
    ASSERT_TRUE(library.Ready(&why)) << why;
    int frequency = -1;
    EXPECT_EQ(1, library.GetAreaCodeFrequency(&frequency));
    EXPECT_EQ(expected, frequency);
}
