// Child program of the language-text tests: chooses the language section once, the way the
// application does at start, then reports the choice and the texts through the debugger, and
// whether a later call after Lang.ini changed still gives the first choice.
// It runs from a folder of its own, next to the Lang.ini of the case.
#include <windows.h>

#include <cwchar>

#include "LangText.h"

namespace {

void Report(const wchar_t* key, const wchar_t* value) {
    wchar_t line[600];
    _snwprintf(line, 600, L"%s=%s", key, value);
    line[599] = 0;
    ::OutputDebugStringW(line);
}

}  // namespace

int wmain() {
    CString section = GetOSLanguage();
    Report(L"section", section);
    Report(L"code", g_strLangCode);
    Report(L"file", g_strLangFile);
    Report(L"Error", GetLangText(L"Error", L"Error!"));
    Report(L"FullDisk0.video", GetLangText(L"FullDisk0", L"Disk is almost full and can't capture any video."));
    Report(L"FullDisk0.image", GetLangText(L"FullDisk0", L"Disk is full and can't capture any image."));
    Report(L"FullDisk1", GetLangText(L"FullDisk1", L"Disk is almost full and stop capture video."));
    Report(L"NoVideoDev0", GetLangTextBuf(L"NoVideoDev0", L"No video capture device was detected on your system."));
    wchar_t length[16];
    _snwprintf(length, 16, L"%d", GetLangText(L"Long", L"short").GetLength());
    length[15] = 0;
    Report(L"LongLength", length);
    _snwprintf(length, 16, L"%d", static_cast<int>(wcslen(GetLangTextBuf(L"Long", L"short"))));
    Report(L"LongBufLength", length);
    // Between the two choices, Lang.ini maps the same language id to another section: a second
    // choice would take it, the first one made in this process must stay.
    ::WritePrivateProfileStringW(L"Language", g_strLangCode, L"Changed", g_strLangFile);
    wchar_t remapped[64] = {};
    ::GetPrivateProfileStringW(L"Language", g_strLangCode, L"", remapped, 64, g_strLangFile);
    Report(L"remapped", remapped);
    Report(L"second", GetOSLanguage());
    return 0;
}
