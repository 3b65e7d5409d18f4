// AppFolder: a fresh folder from which a test starts a program under test, because the program
// reads its ini files and writes its log next to itself. By default it holds corvasel.exe with
// glint_a.dll and Lang.ini copied from the build's bin folder and a corvasel.ini at log level 3;
// a test may change, add or leave out any file before it starts the program. The folder and
// everything in it go when the object goes (after the program has ended: AppProcess objects
// must be destroyed first).
//
// Threads: one test thread.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "AppLog.h"
#include "TempDir.h"

namespace testing_support {

// What goes into the folder.
struct AppFiles {
    static const int kNoIni = -1;

    std::wstring exe = L"corvasel.exe";
    std::wstring ini = L"corvasel.ini";   // [DEBUG] LOG_LEVEL
    std::wstring log = L"corvasel.log";   // written next to the program at level 3
    std::vector<std::wstring> companions = {L"glint_a.dll", L"Lang.ini"};  // copied beside it
    int logLevel = 3;                     // kNoIni: no ini file is written
    std::wstring source;                  // folder the files come from; empty: the test program's
};

class AppFolder {
public:
    explicit AppFolder(const AppFiles& files = AppFiles());
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;

    // True when the folder was made and every file copied and written.
    bool Ok() const { return m_error.empty(); }
    // What went wrong, for the test's failure message.
    const std::wstring& Error() const { return m_error; }

    const AppFiles& Files() const { return m_files; }
    const std::wstring& Path() const { return m_dir.Path(); }
    std::wstring File(const std::wstring& name) const { return m_dir.File(name); }
    std::wstring ExePath() const { return File(m_files.exe); }
    std::wstring IniPath() const { return File(m_files.ini); }
    AppLog Log() const { return AppLog(File(m_files.log)); }

    // Writes the ini file as "[DEBUG]" / "LOG_LEVEL=<level>".
    bool SetLogLevel(int level);
    // Whether the program writes its log file, by the level last written with SetLogLevel.
    bool WritesLog() const { return m_logLevel >= 3; }
    // Adds or replaces a file with these bytes.
    bool WriteFile(const std::wstring& name, const std::string& bytes);
    // Adds or replaces a text file in UTF-16 LE with a byte-order mark, the form in which the
    // profile functions read any language (for example a custom Lang.ini).
    bool WriteText(const std::wstring& name, const std::wstring& text);
    // Copies a file (full path) into the folder, under its own name or the one given.
    bool CopyIn(const std::wstring& from, const std::wstring& name = L"");
    // Leaves a file out; true when it is not there afterwards.
    bool Remove(const std::wstring& name);

private:
    void Fail(const std::wstring& what);

    AppFiles m_files;
    int m_logLevel = 0;
    TempDir m_dir;
    std::wstring m_error;
};

}  // namespace testing_support
