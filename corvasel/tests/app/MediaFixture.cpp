#include "MediaFixture.h"

#include "FileUtil.h"

namespace apptest {

using namespace testing_support;

MediaFixture::~MediaFixture() {
    for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) {
        ::SetFileAttributesW(it->c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!::DeleteFileW(it->c_str())) ::RemoveDirectoryW(it->c_str());
    }
}

void MediaFixture::Check(bool ok, const std::wstring& path) {
    m_paths.push_back(path);
    if (!ok) m_ok = false;
}

void MediaFixture::Picture(const std::wstring& path, int w, int h, COLORREF colour) {
    Check(testmedia::WriteSolidJpeg(path, w, h, colour), path);
}

void MediaFixture::Clip(const std::wstring& path, const testmedia::ClipSpec& spec) {
    Check(testmedia::WritePatternClip(path, spec), path);
}

void MediaFixture::Bytes(const std::wstring& path, const std::string& bytes) {
    Check(WriteFileBytes(path, bytes), path);
}

void MediaFixture::Random(const std::wstring& path, size_t bytes) {
    Check(testmedia::WriteRandomFile(path, bytes, static_cast<uint32_t>(bytes)), path);
}

void MediaFixture::Folder(const std::wstring& path) {
    Check(::CreateDirectoryW(path.c_str(), nullptr) != FALSE, path);
}

}  // namespace apptest
