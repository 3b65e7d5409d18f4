// Language texts: choosing the Lang.ini section and reading texts from it.
#include "LangText.h"

#include <cwchar>

#include <win/UniqueRegKey.h>

#include "ReadLe32.h"
#include "TraceScope.h"

WCHAR g_szLangText[512];

namespace {

const int kProfileChars = 260;
const wchar_t kLanguageKey[] = L"Software\\Kavrel\\Glimmora";
const wchar_t kNlsLanguageKey[] = L"System\\CurrentControlSet\\Control\\Nls\\Language\\";

CString ReadLangIni(LPCWSTR lpszSection, LPCWSTR lpszKey, LPCWSTR lpszDefault) {
    WCHAR szValue[kProfileChars] = {};
    ::GetPrivateProfileStringW(lpszSection, lpszKey, lpszDefault, szValue, kProfileChars, g_strLangFile);
    return CString(szValue);
}

// The configured language id as "%04x", or FALSE when the key or the value cannot be read.
BOOL ReadConfiguredLanguage(CString& strCode) {
    const TraceScope trace("ReadConfiguredLanguage");
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kLanguageKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return FALSE;
    BYTE data[10] = {};
    DWORD cbData = sizeof(data);
    if (::RegQueryValueExW(key.Get(), L"Language", nullptr, nullptr, data, &cbData) != ERROR_SUCCESS) return FALSE;
    // The first four bytes as a little-endian number, whatever the value's type.
    const DWORD nLanguage = ReadLe32(data);
    strCode.Format(L"%04x", nLanguage);
    return TRUE;
}

// The system's default language id as stored, "0409" when it cannot be read.
CString ReadDefaultLanguage() {
    const TraceScope trace("ReadDefaultLanguage");
    win::UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kNlsLanguageKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        return CString(L"0409");
    }
    // Room for a terminator past the 10 bytes asked for: a stored text may lack its own.
    WCHAR szData[6] = {};
    DWORD cbData = 10;
    if (::RegQueryValueExW(key.Get(), L"Default", nullptr, nullptr, reinterpret_cast<BYTE*>(szData), &cbData) !=
        ERROR_SUCCESS) {
        return CString(L"0409");
    }
    return CString(szData);
}

}  // namespace

void InitLangFilePath() {
    const TraceScope trace("InitLangFilePath");
    if (!g_strLangFile.IsEmpty()) return;
    WCHAR szPath[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    szPath[MAX_PATH - 1] = 0;
    if (WCHAR* pSlash = wcsrchr(szPath, L'\\')) *pSlash = 0;
    g_strLangFile = szPath;
    g_strLangFile += L"\\Lang.ini";
}

CString GetOSLanguage() {
    const TraceScope trace("GetOSLanguage");
    InitLangFilePath();
    if (g_strLangSection.IsEmpty()) {
        CString strCode;
        if (ReadConfiguredLanguage(strCode)) {
            g_strLangCode = strCode;
            g_strLangSection = ReadLangIni(L"Language", g_strLangCode, L"English");
        }
    }
    if (g_strLangSection.IsEmpty()) {
        g_strLangCode = ReadDefaultLanguage();
        g_strLangSection = ReadLangIni(L"Language", g_strLangCode, L"English");
    }
    return g_strLangSection;
}

CString GetLangText(LPCWSTR lpszKey, LPCWSTR lpszDefault) {
    CString strText = ReadLangIni(g_strLangSection, lpszKey, lpszDefault);
    // A key present with an empty value gives the default too.
    return strText.IsEmpty() ? CString(lpszDefault) : strText;
}

WCHAR* GetLangTextBuf(LPCWSTR lpszKey, LPCWSTR lpszDefault) {
    CString strText = GetLangText(lpszKey, lpszDefault);
    wmemset(g_szLangText, 0, 512);
    wcsncpy(g_szLangText, strText, 511);
    return g_szLangText;
}

BOOL FileExists(LPCWSTR lpszPath) {
    const TraceScope trace("FileExists");
    // OpenFile takes an ANSI path of at most 127 characters; a longer one is not found.
    char szPath[OFS_MAXPATHNAME] = {};
    if (!lpszPath ||
        ::WideCharToMultiByte(CP_ACP, 0, lpszPath, -1, szPath, OFS_MAXPATHNAME, nullptr, nullptr) == 0) {
        return FALSE;
    }
    OFSTRUCT of = {};
    return ::OpenFile(szPath, &of, OF_EXIST) != HFILE_ERROR;
}
