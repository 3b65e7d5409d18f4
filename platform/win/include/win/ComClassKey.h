// The registry home of an in-process COM class, HKEY_CLASSES_ROOT\CLSID\{clsid}: writing it
// (class name, InprocServer32 = module path, ThreadingModel "Both"), reading which file serves
// the class, and removing it. Nothing here allocates, so a module's DllRegisterServer can use it.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <cwchar>

#include "win/UniqueRegKey.h"

namespace win {

// "CLSID\{...}" followed by an optional sub-key path ("\InprocServer32").
class ClassKeyName {
public:
    explicit ClassKeyName(REFCLSID clsid, const wchar_t* suffix = L"") {
        wchar_t guid[39] = {};
        ::StringFromGUID2(clsid, guid, 39);
        _snwprintf(m_text, kChars, L"CLSID\\%s%s", guid, suffix);
        m_text[kChars - 1] = 0;
    }
    const wchar_t* Get() const { return m_text; }

private:
    static const int kChars = 80;
    wchar_t m_text[kChars];
};

inline LSTATUS SetRegString(HKEY key, const wchar_t* name, const wchar_t* value) {
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// Writes the class's key: its name (none when name is null), and InprocServer32 naming the
// module with ThreadingModel "Both".
inline HRESULT RegisterInprocClass(REFCLSID clsid, const wchar_t* name, const wchar_t* modulePath) {
    UniqueRegKey classKey, serverKey;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKeyName(clsid).Get(), 0, nullptr,
                                       REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, classKey.Put(), nullptr);
    if (status == ERROR_SUCCESS && name) status = SetRegString(classKey.Get(), nullptr, name);
    if (status == ERROR_SUCCESS)
        status = ::RegCreateKeyExW(classKey.Get(), L"InprocServer32", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                   nullptr, serverKey.Put(), nullptr);
    if (status == ERROR_SUCCESS) status = SetRegString(serverKey.Get(), nullptr, modulePath);
    if (status == ERROR_SUCCESS) status = SetRegString(serverKey.Get(), L"ThreadingModel", L"Both");
    return HRESULT_FROM_WIN32(status);
}

// The file that serves the class (InprocServer32's default value), always terminated.
inline LSTATUS ReadInprocServer(REFCLSID clsid, wchar_t (&server)[MAX_PATH]) {
    server[0] = 0;
    DWORD size = sizeof(server) - sizeof(wchar_t);
    return ::RegGetValueW(HKEY_CLASSES_ROOT, ClassKeyName(clsid, L"\\InprocServer32").Get(), nullptr, RRF_RT_REG_SZ,
                          nullptr, server, &size);
}

// Removes the class's key with everything below it; S_OK when it is gone or was never there.
inline HRESULT DeleteClassKey(REFCLSID clsid) {
    const LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKeyName(clsid).Get());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

}  // namespace win
