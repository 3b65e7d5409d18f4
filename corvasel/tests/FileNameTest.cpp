// CFileName: splitting paths into their parts and testing whether a path exists.
#include <gtest/gtest.h>

#include <string>

#include "CFileName.h"
#include "FileUtil.h"
#include "TempDir.h"

using namespace testing_support;

namespace {

struct SplitCase {
    const char* name;
    const wchar_t* path;
    const wchar_t* title;
    const wchar_t* fileName;
    const wchar_t* directory;
};

const SplitCase kSplitCases[] = {
    {"driveFoldersAndExtension", L"D:\\a\\b\\c.txt", L"c", L"c.txt", L"D:\\a\\b\\"},
    {"noDot", L"D:\\a\\readme", L"readme", L"readme", L"D:\\a\\"},
    {"dotInFolderOnly", L"C:\\dir.x\\file", L"file", L"file", L"C:\\dir.x\\"},
    {"lastDotSplits", L"\\\\server\\share\\f.tar.gz", L"f.tar", L"f.tar.gz", L"\\\\server\\share\\"},
    {"forwardSlashes", L"C:/x/y.jpg", L"y", L"y.jpg", L"C:/x/"},
    {"nameOnly", L"IMG0001.jpg", L"IMG0001", L"IMG0001.jpg", L""},
    {"folderEndingInSeparator", L"C:\\Pics\\", L"", L"", L"C:\\Pics\\"},
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, PartsOfThePath) {
    const SplitCase& c = GetParam();
    CFileName name(c.path);
    EXPECT_STREQ(c.title, name.GetFileTitle().GetString());
    EXPECT_STREQ(c.fileName, name.GetFileName().GetString());
    EXPECT_STREQ(c.directory, name.GetDirectory().GetString());
}

INSTANTIATE_TEST_SUITE_P(Table, SplitTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

TEST(FileNameSplit, APartTooLongForItsArrayIsEmpty) {
    CFileName name(CString(L"C:\\dir\\") + CString(L'n', 300) + L".txt");
    EXPECT_STREQ(L".txt", name.GetFileName().GetString());
    EXPECT_STREQ(L"C:\\dir\\", name.GetDirectory().GetString());
    name.SetPath(L"E:\\x.y");
    EXPECT_STREQ(L"x", name.GetFileTitle().GetString());
}

TEST(FileNameExists, OneTrailingBackslashIsDropped) {
    TempDir dir(L"fname");
    WriteFileBytes(dir.File(L"IMG0001.jpg"), "x");
    EXPECT_TRUE(CFileName(dir.Path().c_str()).Exists());
    EXPECT_TRUE(CFileName((dir.Path() + L"\\").c_str()).Exists());
    EXPECT_FALSE(CFileName((dir.Path() + L"\\\\").c_str()).Exists());
    EXPECT_TRUE(CFileName(dir.File(L"IMG0001.jpg").c_str()).Exists());
    EXPECT_FALSE(CFileName(dir.File(L"IMG0002.jpg").c_str()).Exists());
    EXPECT_FALSE(CFileName(L"").Exists());
}

TEST(FileNameType, ShellTypeNameOfAFolder) {
    TempDir dir(L"fname");
    EXPECT_FALSE(CFileName(dir.Path().c_str()).GetTypeName().IsEmpty());
}

}  // namespace
