// The library's binary interface as callers find it: glint_a.dll next to the test program (the
// build's bin folder, where corvasel.exe is built) is the camera function library, and each of
// its fourteen exports is found by name and by its ordinal.
#include <gtest/gtest.h>

#include "FileUtil.h"
#include "LibraryCaller.h"

using namespace kavrel_test;

TEST(ExportsTest, FourteenExportsByNameAndOrdinal) {
    for (const wchar_t* file : {L"glint_a.dll", L"KavrelFunDll.dll"}) {
        SCOPED_TRACE(testing_support::Narrow(file));
        LibraryCaller library(file);
        std::string why;
        ASSERT_TRUE(library.Ready(&why)) << why;
        for (WORD ordinal = 1; ordinal <= 14; ++ordinal) {
            const char* name = LibraryCaller::kExportNames[ordinal - 1];
            EXPECT_EQ(library.ByName(name), library.ByOrdinal(ordinal)) << name << " is not ordinal " << ordinal;
        }
        EXPECT_EQ(nullptr, library.ByOrdinal(15));
    }
}

TEST(ExportsTest, GlintIsTheCameraFunctionLibrary) {
    const std::string glint = testing_support::ReadFileBytes(testing_support::ExeFolder() + L"glint_a.dll");
    ASSERT_FALSE(glint.empty());
    EXPECT_TRUE(glint == testing_support::ReadFileBytes(testing_support::ExeFolder() + L"KavrelFunDll.dll"));
}
