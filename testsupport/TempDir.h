// TempDir: a fresh, uniquely named folder under the prefix's temp folder, removed with all
// its content when the object goes.
#pragma once
#include <string>

namespace testing_support {

class TempDir {
public:
    explicit TempDir(const std::wstring& hint = L"t");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

// Removes a folder and everything below it; true when it is gone.
bool RemoveTree(const std::wstring& path);

}  // namespace testing_support
