// CString: wide string of the framework. Formatting goes through the Microsoft runtime's own
// _vsnwprintf so that %s is wide and %S narrow, as in a Unicode MFC build.
#include "afx/CString.h"

#include <cwchar>
#include <cwctype>
#include <stdio.h>
#include <wchar.h>

#include "afx/AfxGlobals.h"

namespace {

std::wstring FromAnsi(LPCSTR psz) {
    std::wstring out;
    if (!psz || !*psz) return out;
    int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (n <= 1) return out;
    out.resize(static_cast<size_t>(n - 1));
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, &out[0], n);
    return out;
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

CString::CString(LPCWSTR psz) {
    if (psz && IS_INTRESOURCE(psz)) {
        LoadString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(psz)));
    } else if (psz) {
        m_str = psz;
    }
}

CString::CString(LPCSTR psz) : m_str(FromAnsi(psz)) {}

CString::CString(LPCWSTR pch, int nLength) {
    if (pch && nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(wchar_t ch, int nRepeat) {
    if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCWSTR psz) {
    if (psz) {
        std::wstring copy(psz);   // psz may point into this string
        m_str.swap(copy);
    } else {
        m_str.clear();
    }
    return *this;
}

CString& CString::operator=(LPCSTR psz) {
    m_str = FromAnsi(psz);
    return *this;
}

CString& CString::operator=(wchar_t ch) {
    m_str.assign(1, ch);
    return *this;
}

void CString::Append(LPCWSTR pch, int nLength) {
    if (pch && nLength > 0) m_str.append(pch, static_cast<size_t>(nLength));
}

int CString::Compare(LPCWSTR psz) const noexcept {
    return wcscmp(m_str.c_str(), psz ? psz : L"");
}

int CString::CompareNoCase(LPCWSTR psz) const noexcept {
    return _wcsicmp(m_str.c_str(), psz ? psz : L"");
}

CString CString::Mid(int iFirst, int nCount) const {
    const int len = GetLength();
    iFirst = Clamp(iFirst, 0, len);
    nCount = Clamp(nCount, 0, len - iFirst);
    return CString(m_str.c_str() + iFirst, nCount);
}

CString CString::Right(int nCount) const {
    const int len = GetLength();
    nCount = Clamp(nCount, 0, len);
    return CString(m_str.c_str() + (len - nCount), nCount);
}

CString& CString::MakeUpper() {
    if (!m_str.empty()) _wcsupr(&m_str[0]);
    return *this;
}

CString& CString::MakeLower() {
    if (!m_str.empty()) _wcslwr(&m_str[0]);
    return *this;
}

CString& CString::MakeReverse() {
    m_str.assign(m_str.rbegin(), m_str.rend());
    return *this;
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_str.size() && iswspace(m_str[i])) ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    size_t n = m_str.size();
    while (n > 0 && iswspace(m_str[n - 1])) --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimLeft(wchar_t chTarget) {
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == chTarget) ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight(wchar_t chTarget) {
    size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == chTarget) --n;
    m_str.resize(n);
    return *this;
}

int CString::Find(wchar_t ch, int iStart) const noexcept {
    if (iStart < 0 || iStart >= GetLength()) return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(iStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCWSTR pszSub, int iStart) const noexcept {
    if (!pszSub || iStart < 0 || iStart > GetLength()) return -1;
    size_t pos = m_str.find(pszSub, static_cast<size_t>(iStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const noexcept {
    size_t pos = m_str.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCWSTR pszCharSet) const noexcept {
    if (!pszCharSet) return -1;
    size_t pos = m_str.find_first_of(pszCharSet);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(wchar_t chOld, wchar_t chNew) {
    int n = 0;
    for (auto& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    }
    return n;
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew) {
    if (!pszOld || !*pszOld) return 0;
    const std::wstring from(pszOld);
    const std::wstring to(pszNew ? pszNew : L"");
    std::wstring out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_str.find(from, pos);
        if (hit == std::wstring::npos) break;
        out.append(m_str, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    if (n == 0) return 0;
    out.append(m_str, pos, std::wstring::npos);
    m_str.swap(out);
    return n;
}

int CString::Remove(wchar_t ch) {
    size_t before = m_str.size();
    std::wstring out;
    for (wchar_t c : m_str)
        if (c != ch) out += c;
    m_str.swap(out);
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int iIndex, wchar_t ch) {
    iIndex = Clamp(iIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(iIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int iIndex, LPCWSTR psz) {
    iIndex = Clamp(iIndex, 0, GetLength());
    if (psz) m_str.insert(static_cast<size_t>(iIndex), std::wstring(psz));
    return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
    const int len = GetLength();
    iIndex = Clamp(iIndex, 0, len);
    nCount = Clamp(nCount, 0, len - iIndex);
    m_str.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    return GetLength();
}

void CString::Format(LPCWSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCWSTR pszFormat, va_list args) {
    CString result;   // the arguments may point into this string
    result.AppendFormatV(pszFormat, args);
    m_str.swap(result.m_str);
}

void CString::AppendFormat(LPCWSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormatV(LPCWSTR pszFormat, va_list args) {
    if (!pszFormat) return;
    va_list counting;
    va_copy(counting, args);
    const int n = _vscwprintf(pszFormat, counting);
    va_end(counting);
    if (n <= 0) return;   // nothing to add, or a format the runtime rejects
    // Formatted apart and appended after: the arguments may point into this string.
    std::wstring text(static_cast<size_t>(n), L'\0');
    // n characters and the terminator fit: std::wstring keeps room for the NUL.
    int written = _vsnwprintf(&text[0], static_cast<size_t>(n) + 1, pszFormat, args);
    if (written < 0) written = 0;
    text.resize(static_cast<size_t>(written < n ? written : n));
    m_str += text;
}

BOOL CString::LoadString(UINT nID) {
    return LoadString(AfxGetResourceHandle(), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    const wchar_t* p = nullptr;
    // With a zero buffer size LoadStringW hands out a read-only pointer into the resource.
    int n = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&p), 0);
    if (n <= 0 || !p) {
        m_str.clear();
        return FALSE;
    }
    m_str.assign(p, static_cast<size_t>(n));
    return TRUE;
}

LPWSTR CString::GetBuffer() {
    return &m_str[0];
}

LPWSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength));
    return &m_str[0];
}

LPWSTR CString::GetBufferSetLength(int nNewLength) {
    m_str.resize(static_cast<size_t>(nNewLength < 0 ? 0 : nNewLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength) {
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(wcsnlen(m_str.c_str(), m_str.size()));
    }
    if (nNewLength > GetLength()) nNewLength = GetLength();
    m_str.resize(static_cast<size_t>(nNewLength));
}

void CString::Truncate(int nNewLength) {
    if (nNewLength >= 0 && nNewLength < GetLength()) m_str.resize(static_cast<size_t>(nNewLength));
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCWSTR b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCWSTR a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, wchar_t b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(wchar_t a, const CString& b) {
    CString r(a, 1);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b) noexcept { return a.Str() == b.Str(); }
bool operator==(const CString& a, LPCWSTR b) noexcept { return a.Compare(b) == 0; }
bool operator==(LPCWSTR a, const CString& b) noexcept { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) noexcept { return !(a == b); }
bool operator!=(const CString& a, LPCWSTR b) noexcept { return !(a == b); }
bool operator!=(LPCWSTR a, const CString& b) noexcept { return !(a == b); }
bool operator<(const CString& a, const CString& b) noexcept { return a.Compare(b) < 0; }
bool operator>(const CString& a, const CString& b) noexcept { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) noexcept { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) noexcept { return a.Compare(b) >= 0; }
