#include "AppFolder.h"

#include "FileUtil.h"

namespace testing_support {

AppFolder::AppFolder(const AppFiles& files) : m_files(files), m_dir(L"app") {
    if (m_dir.Path().empty()) {
        Fail(L"the folder could not be made");
        return;
    }
    std::wstring source = m_files.source.empty() ? ExeFolder() : m_files.source;
    if (!source.empty() && source.back() != L'\\') source += L'\\';
    if (!CopyIn(source + m_files.exe)) Fail(L"cannot copy " + source + m_files.exe);
    for (const std::wstring& name : m_files.companions)
        if (!CopyIn(source + name)) Fail(L"cannot copy " + source + name);
    if (m_files.logLevel != AppFiles::kNoIni && !SetLogLevel(m_files.logLevel)) Fail(L"cannot write " + IniPath());
}

void AppFolder::Fail(const std::wstring& what) {
    if (!m_error.empty()) m_error += L"; ";
    m_error += what;
}

bool AppFolder::SetLogLevel(int level) {
    m_logLevel = level;
    return WriteFile(m_files.ini, "[DEBUG]\r\nLOG_LEVEL=" + std::to_string(level) + "\r\n");
}

bool AppFolder::WriteFile(const std::wstring& name, const std::string& bytes) {
    return WriteFileBytes(File(name), bytes);
}

bool AppFolder::WriteText(const std::wstring& name, const std::wstring& text) {
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return WriteFileBytes(File(name), bytes);
}

bool AppFolder::CopyIn(const std::wstring& from, const std::wstring& name) {
    const std::wstring target = name.empty() ? from.substr(from.find_last_of(L"\\/") + 1) : name;
    return CopyFileTo(from, File(target));
}

bool AppFolder::Remove(const std::wstring& name) {
    const std::wstring path = File(name);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileW(path.c_str()) || !FileExists(path);
}

}  // namespace testing_support
