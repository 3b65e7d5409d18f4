#include "SettingsKeyPath.h"
#include "TraceScope.h"

CString SettingsKeyPath(const CString& strDevicePath) {
    const TraceScope trace("SettingsKeyPath");
    // Without "?\" the piece starts at position 1 (-1 + 2); without "{" it is empty.
    const int nStart = strDevicePath.Find(L"?\\") + 2;
    const int nEnd = strDevicePath.Find(L"{");
    if (nEnd - nStart <= 0) return CString();
    CString strKey = L"Software\\Kavrel\\Glimmora\\";
    strKey += strDevicePath.Mid(nStart, nEnd - nStart);
    if (strKey.GetLength() >= kSettingsKeyChars) return CString();
    return strKey;
}
