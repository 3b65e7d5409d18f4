// Plain file helpers of the trace log library.
#include <gtest/gtest.h>

#include "FileUtil.h"
#include "LogFileFunctions.h"
#include "TempDir.h"

using namespace testing_support;

TEST(WriteFileFunctionsTest, OpenWriteCloseAndRefusals) {
    TempDir dir(L"wf");
    FILE* stream = nullptr;
    EXPECT_EQ(-1, WriteFile_Open(nullptr, dir.File(L"a.bin").c_str()));
    EXPECT_EQ(-1, WriteFile_Open(&stream, nullptr));
    EXPECT_EQ(-1, WriteFile_Open(&stream, dir.File(L"missing\\a.bin").c_str()));
    EXPECT_EQ(nullptr, stream);
    EXPECT_EQ(-1, WriteFile_Write(nullptr, "x", 1));
    EXPECT_EQ(-1, WriteFile_Close(nullptr));

    WriteFileBytes(dir.File(L"a.bin"), "old content");
    ASSERT_EQ(0, WriteFile_Open(&stream, dir.File(L"a.bin").c_str()));
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(0, WriteFile_Write(stream, "ab\0c", 4));
    EXPECT_EQ(0, WriteFile_Close(stream));
    EXPECT_EQ(std::string("ab\0c", 4), ReadFileBytes(dir.File(L"a.bin")));  // "w+" emptied it first
}

TEST(DeleteFolderFilesTest, DeletesFilesButNotSubfolders) {
    TempDir dir(L"df");
    WriteFileBytes(dir.File(L"one.txt"), "1");
    WriteFileBytes(dir.File(L"two"), "2");
    ASSERT_TRUE(::CreateDirectoryW(dir.File(L"sub").c_str(), nullptr));
    WriteFileBytes(dir.File(L"sub\\inner.txt"), "3");

    DeleteFolderFiles(dir.Path().c_str());
    EXPECT_FALSE(FileExists(dir.File(L"one.txt")));
    EXPECT_FALSE(FileExists(dir.File(L"two")));
    EXPECT_TRUE(FileExists(dir.File(L"sub\\inner.txt")));

    DeleteFolderFiles(dir.File(L"nonexistent").c_str());  // finds nothing, deletes nothing
    EXPECT_TRUE(FileExists(dir.File(L"sub\\inner.txt")));
}
