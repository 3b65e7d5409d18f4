// CFile, CFileException, CFileFind, CSharedFile and CArchive: results and the exceptions the
// application catches when it renames and removes files.
#include <gtest/gtest.h>

#include <afx/Afx.h>

#include <set>
#include <string>

#include "FileUtil.h"
#include "TempDir.h"

using namespace testing_support;

namespace {

// Runs f and returns the CFileException* it raised (the caller deletes it), or NULL.
template <typename F>
CFileException* Raised(F f) {
    try {
        f();
    } catch (CFileException* e) {
        return e;
    }
    return nullptr;
}

TEST(CFileOpen, FailureIsReportedInTheCallersException) {
    TempDir dir(L"afxfile");
    CFile file;
    CFileException e;
    const std::wstring missing = dir.File(L"missing.bin");
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(CFileException::fileNotFound, e.m_cause);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, e.m_lOsError);
    EXPECT_STREQ(missing.c_str(), e.m_strFileName.GetString());
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);
}

TEST(CFileOpen, ConstructorRaisesOnFailure) {
    TempDir dir(L"afxfile");
    const std::wstring path = dir.File(L"nofolder\\x.bin");
    CFileException* e = Raised([&] { CFile f(path.c_str(), CFile::modeRead); });
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(CFileException::badPath, e->m_cause);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    e->Delete();
}

TEST(CFileIo, WriteReadLengthAndSeek) {
    TempDir dir(L"afxfile");
    const std::wstring path = dir.File(L"data.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(11u, f.GetLength());
        f.Close();
    }
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    char buf[32] = {};
    EXPECT_EQ(5u, f.Read(buf, 5));
    EXPECT_EQ(std::string("hello"), std::string(buf, 5));
    EXPECT_EQ(6u, f.Seek(6, CFile::begin));
    EXPECT_EQ(5u, f.Read(buf, 32));   // short read at the end
    EXPECT_EQ(std::string("world"), std::string(buf, 5));
    EXPECT_EQ(0u, f.Read(buf, 32));
    EXPECT_EQ(11u, f.GetLength());
}

TEST(CFileIo, CreateTruncatesUnlessNoTruncate) {
    TempDir dir(L"afxfile");
    const std::wstring path = dir.File(L"keep.bin");
    WriteFileBytes(path, "0123456789");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(10u, f.GetLength());
    }
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(0u, f.GetLength());
    }
}

TEST(CFileStatic, RemoveAndRenameRaiseCFileException) {
    TempDir dir(L"afxfile");
    const std::wstring a = dir.File(L"a.jpg"), b = dir.File(L"b.jpg"), missing = dir.File(L"none.jpg");
    WriteFileBytes(a, "A");
    WriteFileBytes(b, "B");

    CFileException* e = Raised([&] { CFile::Remove(missing.c_str()); });
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
    EXPECT_STREQ(missing.c_str(), e->m_strFileName.GetString());
    e->Delete();

    e = Raised([&] { CFile::Rename(missing.c_str(), dir.File(L"c.jpg").c_str()); });
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
    e->Delete();

    e = Raised([&] { CFile::Rename(a.c_str(), b.c_str()); });   // the target exists
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(CFileException::accessDenied, e->m_cause);
    e->Delete();
    EXPECT_EQ("B", ReadFileBytes(b));

    EXPECT_EQ(nullptr, Raised([&] { CFile::Rename(a.c_str(), dir.File(L"_a.jpg").c_str()); }));
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(nullptr, Raised([&] { CFile::Remove(dir.File(L"_a.jpg").c_str()); }));
    EXPECT_FALSE(FileExists(dir.File(L"_a.jpg")));
}

TEST(CFileStatic, RemovingAReadOnlyFileIsRefused) {
    TempDir dir(L"afxfile");
    const std::wstring ro = dir.File(L"IMG0001.jpg");
    WriteFileBytes(ro, "picture");
    ASSERT_TRUE(::SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    CFileException* e = Raised([&] { CFile::Remove(ro.c_str()); });
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(CFileException::accessDenied, e->m_cause);
    e->Delete();
    EXPECT_TRUE(FileExists(ro));
    ::SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(CFileFindWalk, LastMatchComesWithFalse) {
    TempDir dir(L"afxfind");
    for (const wchar_t* n : {L"IMG0001.jpg", L"IMG0002.JPG", L"notes.txt"}) WriteFileBytes(dir.File(n), "x");

    CFileFind ff;
    BOOL more = ff.FindFile((dir.Path() + L"\\*.JPG").c_str());
    ASSERT_TRUE(more);
    std::set<std::wstring> names;
    int calls = 0;
    while (more) {
        more = ff.FindNextFile();
        ++calls;
        names.insert(ff.GetFileName().GetString());
        EXPECT_STREQ((dir.Path() + L"\\" + ff.GetFileName().GetString()).c_str(), ff.GetFilePath().GetString());
    }
    EXPECT_EQ(2, calls);
    EXPECT_EQ((std::set<std::wstring>{L"IMG0001.jpg", L"IMG0002.JPG"}), names);
}

TEST(CFileFindWalk, OneExactPathAndNoMatch) {
    TempDir dir(L"afxfind");
    WriteFileBytes(dir.File(L"AVI0001.avi"), "x");
    CFileFind ff;
    ASSERT_TRUE(ff.FindFile(dir.File(L"AVI0001.avi").c_str()));
    EXPECT_FALSE(ff.FindNextFile());
    EXPECT_STREQ(L"AVI0001.avi", ff.GetFileName().GetString());
    EXPECT_EQ(1u, ff.GetLength());

    CFileFind none;
    EXPECT_FALSE(none.FindFile(dir.File(L"*.avi2").c_str()));
    EXPECT_FALSE(none.FindNextFile());
    EXPECT_TRUE(none.GetFileName().IsEmpty());
}

TEST(CSharedFileMemory, DetachHandsOverTheBytes) {
    CSharedFile file(GMEM_MOVEABLE, 4096);
    file.Write("abcdef", 6);
    EXPECT_EQ(6u, file.GetLength());
    HGLOBAL h = file.Detach();
    ASSERT_NE(nullptr, h);
    EXPECT_GE(::GlobalSize(h), 6u);
    EXPECT_EQ(0, memcmp(::GlobalLock(h), "abcdef", 6));
    ::GlobalUnlock(h);
    EXPECT_EQ(0u, file.GetLength());

    CSharedFile reader(GMEM_MOVEABLE, 4096);
    reader.SetHandle(h, FALSE);
    char buf[6] = {};
    EXPECT_EQ(6u, reader.Read(buf, 6));
    EXPECT_EQ(0, memcmp(buf, "abcdef", 6));
    // A block that may not grow refuses a write past its end.
    reader.SeekToEnd();
    bool raised = false;
    try {
        reader.Write("more", 4);
    } catch (CMemoryException* e) {
        raised = true;
        e->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(h, reader.Detach());   // the caller keeps its block
    ::GlobalFree(h);
}

TEST(CArchiveDirection, ModeAndFile) {
    CSharedFile file;
    CArchive store(&file, CArchive::store);
    EXPECT_TRUE(store.IsStoring());
    EXPECT_FALSE(store.IsLoading());
    EXPECT_EQ(&file, store.GetFile());
    store.Write("xy", 2);
    EXPECT_EQ(2u, file.GetLength());
    CArchive load(&file, CArchive::load);
    EXPECT_TRUE(load.IsLoading());
}

}  // namespace
