// The media library's file rules on real folders of the prefix: which names a scan lists and
// in what order, the number the next file takes, where a name's file lies, and the delete
// protocol (rename, remove, and what is kept when either fails).
#include <gtest/gtest.h>
#include <win/UniqueHandle.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileUtil.h"
#include "MediaDelete.h"
#include "MediaFiles.h"
#include "TempDir.h"

using namespace testing_support;

namespace {

std::wstring Folder(const TempDir& dir) {
    return dir.Path() + L"\\";
}

void Touch(const std::wstring& path, const std::string& content = "x") {
    ASSERT_TRUE(WriteFileBytes(path, content)) << Narrow(path);
}

std::vector<std::wstring> Names(const MediaFolderScan& scan) {
    std::vector<std::wstring> names;
    for (const CString& name : scan.names) names.emplace_back(static_cast<LPCWSTR>(name));
    return names;
}

// Names of everything in a folder, in enumeration order.
std::vector<std::wstring> Enumerate(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (data.cFileName[0] != L'.') names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

}  // namespace

// The folder scans and the application tests rely on this: under Wine a folder is enumerated
// in the order of its names compared without case, whatever the order in which the files were
// made (as upper case: "_" after the letters). So IMG0010.jpg never comes before IMG0003.jpg;
// IMG_0003.jpg comes after both.
TEST(MediaScan, WineEnumeratesAFolderInNameOrderWithoutCase) {
    TempDir dir(L"order");
    for (const wchar_t* name : {L"IMG0010.jpg", L"photo.jpg", L"img0001.jpg", L"IMG_0003.jpg", L"IMG0003.jpg"})
        Touch(dir.File(name));
    EXPECT_EQ((std::vector<std::wstring>{L"img0001.jpg", L"IMG0003.jpg", L"IMG0010.jpg", L"IMG_0003.jpg", L"photo.jpg"}),
              Enumerate(Folder(dir) + L"*.JPG"));
}

TEST(MediaScan, ListsPicturesThatBeginWithIMGAndTakesTheLastOfThemForTheNumber) {
    TempDir dir(L"pics");
    // img0001.jpg and photo.jpg come last and neither count nor give the number; the folder
    // and the other extensions are never listed.
    for (const wchar_t* name : {L"IMG0010.jpg", L"IMG_0003.jpg", L"img0001.jpg", L"photo.jpg", L"IMG0004.jpeg",
                                L"IMG0005.bmp", L"IMG0006.avi", L"IMG0007.JPG"})
        Touch(dir.File(name));
    ASSERT_TRUE(::CreateDirectoryW(dir.File(L"IMG0002.jpg").c_str(), nullptr));

    const MediaFolderScan scan = ScanMediaFolder(Folder(dir).c_str(), Folder(dir).c_str(), false);
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0007.JPG", L"IMG0010.jpg", L"IMG_0003.jpg"}), Names(scan));
    EXPECT_EQ(Folder(dir) + L"IMG_0003.jpg", std::wstring(scan.strLastPath));
    EXPECT_EQ(3, MediaFileNumber(scan.strLastPath));

    // A name as long as the file system allows (its full path longer than MAX_PATH) is listed;
    // compared without case as upper case, it comes before IMG_0003.jpg.
    const std::wstring longName = L"IMG" + std::wstring(248, L'z') + L".jpg";   // 255 characters
    ASSERT_TRUE(win::UniqueHandle(::CreateFileW(dir.File(longName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
    const MediaFolderScan again = ScanMediaFolder(Folder(dir).c_str(), Folder(dir).c_str(), false);
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0007.JPG", L"IMG0010.jpg", longName, L"IMG_0003.jpg"}), Names(again));
    EXPECT_EQ(3, MediaFileNumber(again.strLastPath));
}

TEST(MediaScan, ListsClipsThatBeginWithAVIWhateverTheCaseOfTheirExtension) {
    TempDir dir(L"clips");
    for (const wchar_t* name : {L"AVI0001.avi", L"AVI0002.AVI", L"avi0003.avi", L"IMG0004.avi", L"AVI0005.jpg",
                                L"AVI0006.avi.jpg"})
        Touch(dir.File(name));
    const MediaFolderScan scan = ScanMediaFolder(Folder(dir).c_str(), Folder(dir).c_str(), true);
    EXPECT_EQ((std::vector<std::wstring>{L"AVI0001.avi", L"AVI0002.AVI"}), Names(scan));
    EXPECT_EQ(2, MediaFileNumber(scan.strLastPath));
}

// A name is listed only when the library's own folder holds it; the number is still the last
// name's that begins with the prefix. A missing or empty folder lists nothing.
TEST(MediaScan, ListsOnlyNamesFoundAgainInTheNameFolder) {
    TempDir scanned(L"scanned");
    TempDir named(L"named");
    Touch(scanned.File(L"IMG0001.jpg"));
    Touch(scanned.File(L"IMG0002.jpg"));
    Touch(named.File(L"IMG0001.jpg"));
    const MediaFolderScan scan = ScanMediaFolder(Folder(scanned).c_str(), Folder(named).c_str(), false);
    EXPECT_EQ((std::vector<std::wstring>{L"IMG0001.jpg"}), Names(scan));
    EXPECT_EQ(Folder(named) + L"IMG0002.jpg", std::wstring(scan.strLastPath));

    EXPECT_TRUE(ScanMediaFolder(Folder(named).c_str(), Folder(named).c_str(), true).names.empty());
    const std::wstring missing = Folder(named) + L"missing\\";
    const MediaFolderScan none = ScanMediaFolder(missing.c_str(), missing.c_str(), false);
    EXPECT_TRUE(none.names.empty());
    EXPECT_TRUE(none.strLastPath.IsEmpty());
}

struct NumberCase {
    const wchar_t* path;
    int number;
};

TEST(MediaScan, TheNumberIsTheFourCharactersBeforeTheExtensionReadAsWtoiReadsThem) {
    const NumberCase cases[] = {
        {L"C:\\p\\IMG0042.jpg", 42},   {L"C:\\v\\AVI0042.avi", 42},  {L"C:\\p\\IMG12345.jpg", 2345},
        {L"C:\\p\\IMG_abc.jpg", 0},    {L"C:\\p\\IMG_0003.jpg", 3},  {L"C:\\p\\IMG0010.jpg", 10},
        {L"C:\\p\\IMG 7xy.jpg", 7},     {L"C:\\p\\IMG-012.jpg", -12}, {L"C:\\p\\IMG.jpg", 0},
        {L"C:\\p\\IMG9999.jpg", 9999}, {L"IMG.jpg", 0},              {L"", 0},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(c.number, MediaFileNumber(c.path)) << Narrow(c.path);
}

struct PathCase {
    const wchar_t* name;
    bool clip;
    const wchar_t* path;
    const wchar_t* temp;
};

TEST(MediaNames, KindFolderAndTemporaryNameFollowTheNameAsWritten) {
    const PathCase cases[] = {
        {L"AVI0003.avi", true, L"C:\\v\\AVI0003.avi", L"C:\\v\\_AVI0003.avi"},
        {L"AVI0001.AVI", false, L"C:\\p\\AVI0001.AVI", L"C:\\p\\AVI0001.AVI"},   // a picture: only IMG changes
        {L"IMG0001.avi.jpg", true, L"C:\\v\\IMG0001.avi.jpg", L"C:\\v\\IMG0001.avi.jpg"},
        {L"IMG0002.jpg", false, L"C:\\p\\IMG0002.jpg", L"C:\\p\\_IMG0002.jpg"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(c.clip, IsClipName(c.name)) << Narrow(c.name);
        const CString path = MediaFilePath(c.name, L"C:\\p\\", L"C:\\v\\");
        EXPECT_EQ(std::wstring(c.path), std::wstring(path));
        EXPECT_EQ(std::wstring(c.temp), std::wstring(DeletionTempPath(path, c.clip)));
    }
    // The replacement runs over the whole path, folders included, and keeps case.
    EXPECT_EQ(L"C:\\_AVI Clips\\Videos\\_AVI0003.avi",
              std::wstring(DeletionTempPath(L"C:\\AVI Clips\\Videos\\AVI0003.avi", true)));
    EXPECT_EQ(L"C:\\_IMG\\img\\_IMG0001.jpg", std::wstring(DeletionTempPath(L"C:\\IMG\\img\\IMG0001.jpg", false)));
}

class MediaDelete : public testing::Test {
protected:
    // Nothing of the folder is under a temporary name, and the listed files are there with
    // their contents.
    void ExpectOnly(const std::vector<std::wstring>& names) {
        std::vector<std::wstring> found = Enumerate(dir.Path() + L"\\*");
        std::sort(found.begin(), found.end());
        std::vector<std::wstring> expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, found);
    }
    TempDir dir{L"del"};
};

TEST_F(MediaDelete, RemovesPicturesAndClipsAlsoAtTheLengthLimit) {
    Touch(dir.File(L"IMG0001.jpg"));
    Touch(dir.File(L"AVI0001.avi"));
    EXPECT_TRUE(DeleteMediaFile(dir.File(L"IMG0001.jpg").c_str(), false));
    EXPECT_TRUE(DeleteMediaFile(dir.File(L"AVI0001.avi").c_str(), true));
    // The temporary name is one character too long for the file system: the renaming fails and
    // the file is removed under its own name.
    const std::wstring name = L"IMG" + std::wstring(248, L'x') + L".jpg";
    ASSERT_TRUE(win::UniqueHandle(::CreateFileW(dir.File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)));
    EXPECT_TRUE(DeleteMediaFile(dir.File(name).c_str(), false));
    ExpectOnly({});
}

// A read-only picture (renamed, not removed, renamed back) and one another program holds open
// (not even renamed) keep their names and contents; a missing file is not made up.
TEST_F(MediaDelete, WhatCannotBeRemovedKeepsItsNameAndContent) {
    Touch(dir.File(L"IMG0001.jpg"), "read-only");
    Touch(dir.File(L"IMG0002.jpg"), "held");
    ASSERT_TRUE(::SetFileAttributesW(dir.File(L"IMG0001.jpg").c_str(), FILE_ATTRIBUTE_READONLY));
    win::UniqueHandle held(::CreateFileW(dir.File(L"IMG0002.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(DeleteMediaFile(dir.File(L"IMG0001.jpg").c_str(), false));
    EXPECT_FALSE(DeleteMediaFile(dir.File(L"IMG0002.jpg").c_str(), false));
    EXPECT_FALSE(DeleteMediaFile(dir.File(L"IMG0003.jpg").c_str(), false));
    held.Reset();
    ExpectOnly({L"IMG0001.jpg", L"IMG0002.jpg"});
    EXPECT_EQ("read-only", ReadFileBytes(dir.File(L"IMG0001.jpg")));
    EXPECT_EQ("held", ReadFileBytes(dir.File(L"IMG0002.jpg")));
    ::SetFileAttributesW(dir.File(L"IMG0001.jpg").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The temporary path cannot be used: a file of the user's has that name (left alone, the
// picture is removed under its own name), or it names a folder "_AVI Clips" that does not exist
// (the clip is removed directly). When that folder exists, the clip passes through it and is
// removed there; the folder's own files stay.
TEST_F(MediaDelete, ATemporaryPathThatIsTakenOrLeadsElsewhereLosesNothing) {
    Touch(dir.File(L"IMG0001.jpg"), "picture");
    Touch(dir.File(L"_IMG0001.jpg"), "mine");
    EXPECT_TRUE(DeleteMediaFile(dir.File(L"IMG0001.jpg").c_str(), false));
    EXPECT_EQ("mine", ReadFileBytes(dir.File(L"_IMG0001.jpg")));

    const std::wstring clips = dir.File(L"AVI Clips");
    const std::wstring other = dir.File(L"_AVI Clips");
    ASSERT_TRUE(::CreateDirectoryW(clips.c_str(), nullptr));
    Touch(clips + L"\\AVI0003.avi");
    EXPECT_TRUE(DeleteMediaFile((clips + L"\\AVI0003.avi").c_str(), true));
    ExpectOnly({L"AVI Clips", L"_IMG0001.jpg"});

    ASSERT_TRUE(::CreateDirectoryW(other.c_str(), nullptr));
    Touch(clips + L"\\AVI0004.avi");
    Touch(other + L"\\AVI0003.avi", "other");
    EXPECT_TRUE(DeleteMediaFile((clips + L"\\AVI0004.avi").c_str(), true));
    EXPECT_TRUE(Enumerate(clips + L"\\*").empty());
    EXPECT_EQ((std::vector<std::wstring>{L"AVI0003.avi"}), Enumerate(other + L"\\*"));
    EXPECT_EQ("other", ReadFileBytes(other + L"\\AVI0003.avi"));
}
