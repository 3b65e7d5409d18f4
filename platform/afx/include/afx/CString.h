// CString: the framework's wide (UTF-16) string with the operations of a Unicode MFC build.
// Format follows the Microsoft printf rules: in the wide format %s takes a wide string and %S a
// narrow one. Pass a CString to Format, TraceLog or any other "..." function as (LPCTSTR)str
// or str.GetString(): GCC hands class objects to "..." by reference, not as their text pointer
// (the framework's users compile with -Wconditionally-supported, which flags it).
//
// Threads: a CString is a value; distinct objects may be used on distinct threads.
#pragma once
#include <cstdarg>
#include <string>

#include "AfxDefs.h"

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    // A string, or a string resource id given with MAKEINTRESOURCE.
    CString(LPCWSTR psz);
    CString(LPCSTR psz);   // converted from the ANSI code page
    CString(LPCWSTR pch, int nLength);
    explicit CString(wchar_t ch, int nRepeat = 1);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCWSTR psz);
    CString& operator=(LPCSTR psz);
    CString& operator=(wchar_t ch);

    int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }
    LPCWSTR GetString() const noexcept { return m_str.c_str(); }
    operator LPCWSTR() const noexcept { return m_str.c_str(); }
    wchar_t GetAt(int nIndex) const { return m_str.at(static_cast<size_t>(nIndex)); }
    wchar_t operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, wchar_t ch) { m_str.at(static_cast<size_t>(nIndex)) = ch; }

    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(LPCWSTR psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(LPCSTR psz) { return *this += CString(psz); }
    CString& operator+=(wchar_t ch) { m_str += ch; return *this; }
    void Append(LPCWSTR psz) { *this += psz; }
    void Append(LPCWSTR pch, int nLength);
    void AppendChar(wchar_t ch) { m_str += ch; }

    int Compare(LPCWSTR psz) const noexcept;
    int CompareNoCase(LPCWSTR psz) const noexcept;

    // Sub-strings; positions and counts outside the string are clamped to it.
    CString Mid(int iFirst) const { return Mid(iFirst, GetLength()); }
    CString Mid(int iFirst, int nCount) const;
    CString Left(int nCount) const { return Mid(0, nCount); }
    CString Right(int nCount) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim() { return TrimRight().TrimLeft(); }
    CString& TrimLeft();
    CString& TrimRight();
    CString& TrimLeft(wchar_t chTarget);
    CString& TrimRight(wchar_t chTarget);

    // Zero-based position, or -1 when not found (also for a start beyond the end).
    int Find(wchar_t ch, int iStart = 0) const noexcept;
    int Find(LPCWSTR pszSub, int iStart = 0) const noexcept;
    int ReverseFind(wchar_t ch) const noexcept;
    int FindOneOf(LPCWSTR pszCharSet) const noexcept;

    // Number of replacements; an empty search string replaces nothing.
    int Replace(wchar_t chOld, wchar_t chNew);
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Remove(wchar_t ch);
    int Insert(int iIndex, wchar_t ch);
    int Insert(int iIndex, LPCWSTR psz);
    int Delete(int iIndex, int nCount = 1);

    void Format(LPCWSTR pszFormat, ...);
    void FormatV(LPCWSTR pszFormat, va_list args);
    void AppendFormat(LPCWSTR pszFormat, ...);
    void AppendFormatV(LPCWSTR pszFormat, va_list args);

    // From the string table of the framework's resource handle.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Direct access: the buffer holds at least nMinBufLength characters plus a terminator;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    LPWSTR GetBuffer();
    LPWSTR GetBuffer(int nMinBufLength);
    LPWSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void Truncate(int nNewLength);

    const std::wstring& Str() const noexcept { return m_str; }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCWSTR b);
    friend CString operator+(LPCWSTR a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);

private:
    std::wstring m_str;
};

bool operator==(const CString& a, const CString& b) noexcept;
bool operator==(const CString& a, LPCWSTR b) noexcept;
bool operator==(LPCWSTR a, const CString& b) noexcept;
bool operator!=(const CString& a, const CString& b) noexcept;
bool operator!=(const CString& a, LPCWSTR b) noexcept;
bool operator!=(LPCWSTR a, const CString& b) noexcept;
bool operator<(const CString& a, const CString& b) noexcept;
bool operator>(const CString& a, const CString& b) noexcept;
bool operator<=(const CString& a, const CString& b) noexcept;
bool operator>=(const CString& a, const CString& b) noexcept;
