// MediaFixture: the files a media-library test puts into My Pictures and My Videos before the
// application starts (pictures of one colour, clips of the test camera's frames, damaged files,
// folders), removed again with the object, also those MediaFolders leaves (folders, names
// that do not begin with IMG or AVI). Writes pictures with GDI+ (started for its life).
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "TestMedia.h"

namespace apptest {

class MediaFixture {
public:
    MediaFixture() = default;
    ~MediaFixture();
    MediaFixture(const MediaFixture&) = delete;
    MediaFixture& operator=(const MediaFixture&) = delete;

    bool Ok() const { return m_ok && m_gdiplus.Ok(); }
    void Picture(const std::wstring& path, int w, int h, COLORREF colour);
    void Clip(const std::wstring& path, const testmedia::ClipSpec& spec);
    void Bytes(const std::wstring& path, const std::string& bytes);
    void Random(const std::wstring& path, size_t bytes);
    void Folder(const std::wstring& path);
    // Removed at the end (for files made some other way).
    void Remember(const std::wstring& path) { m_paths.push_back(path); }

private:
    void Check(bool ok, const std::wstring& path);

    testmedia::GdiplusSession m_gdiplus;
    std::vector<std::wstring> m_paths;
    bool m_ok = true;
};

}  // namespace apptest
