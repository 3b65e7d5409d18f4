// Language texts: every user-visible message text of the application has a key and an English
// default; Lang.ini next to the executable may supply it in the user's language. The section
// of Lang.ini is chosen once per process (GetOSLanguage) from the language id configured under
// HKEY_LOCAL_MACHINE "Software\Kavrel\Glimmora" value "Language", or else from the system's
// default language; each lookup then reads its key from that section.
//
// Threads: user-interface thread only. g_szLangText is one shared buffer: a pointer from
// GetLangTextBuf is valid until the next call.
#pragma once
#include <afx/Afx.h>

// Process-wide state. The three strings are defined in LangGlobals.cpp, which a program that
// must place them at a fixed point of its own static construction replaces by defining them
// there itself (the linker then never pulls LangGlobals.cpp in).
extern CString g_strLangFile;      // full path of Lang.ini, set once
extern CString g_strLangCode;      // the language id used for the choice, as hexadecimal text
extern CString g_strLangSection;   // the Lang.ini section that holds the texts
extern WCHAR g_szLangText[512];    // result buffer of GetLangTextBuf

void InitLangFilePath();
CString GetOSLanguage();
CString GetLangText(LPCWSTR lpszKey, LPCWSTR lpszDefault);
WCHAR* GetLangTextBuf(LPCWSTR lpszKey, LPCWSTR lpszDefault);
BOOL FileExists(LPCWSTR lpszPath);
