// Child program of the Lang.ini fuzz test: for each case of the folder it is given, sets the
// language value the case names (case<N>.val: the registry type as 4 bytes, then the data;
// type FFFFFFFFh: no value), chooses the language section anew from case<N>.ini (the
// process-wide state cleared first, as a fresh start of the application would find it) and
// reads the texts. It prints one line per case: its index, the section, the language id text
// and the texts, each as UTF-16 code units in hexadecimal ("-" when empty), and whether the
// heaps are still intact ("heap-ok" or "heap-damaged").
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "FileUtil.h"
#include "HeapCheck.h"
#include "LangText.h"
#include "RegistryBackup.h"

namespace {

const wchar_t kGlimmoraKey[] = L"Software\\Kavrel\\Glimmora";

void Print(const wchar_t* text) {
    std::printf(" ");
    if (!*text) std::printf("-");
    for (const wchar_t* p = text; *p; ++p) std::printf("%04x", static_cast<unsigned>(*p));
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3) return 2;
    const int count = _wtoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const std::wstring base = std::wstring(argv[1]) + L"\\case" + std::to_wstring(i);
        const std::string value = testing_support::ReadFileBytes(base + L".val");
        if (value.size() < 4) return 3;
        DWORD type = 0;
        std::memcpy(&type, value.data(), 4);
        if (type == 0xFFFFFFFF) {
            testing_support::DeleteRegistryValue(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language");
        } else if (!testing_support::SetRegistryValue(HKEY_LOCAL_MACHINE, kGlimmoraKey, L"Language", type,
                                                      value.data() + 4, static_cast<DWORD>(value.size() - 4))) {
            return 4;
        }
        g_strLangFile = (base + L".ini").c_str();
        g_strLangCode.Empty();
        g_strLangSection.Empty();
        const CString section = GetOSLanguage();
        std::printf("%d", i);
        Print(section);
        Print(g_strLangCode);
        Print(GetLangText(L"Error", L"Error!"));
        Print(GetLangText(L"FullDisk0", L"Disk is full and can't capture any image."));
        Print(GetLangText(L"FullDisk1", L"Disk is almost full and stop capture video."));
        Print(GetLangText(L"DeleteFile", L"Are you sure you want to delete this file?"));
        Print(GetLangTextBuf(L"NoVideoDev0", L"No video capture device was detected on your system."));
        Print(GetLangText(L"Long", L"short"));
        Print(GetLangTextBuf(L"Long", L"short"));
        std::printf(" %s\n", testing_support::ProcessHeapsValid() ? "heap-ok" : "heap-damaged");
        std::fflush(stdout);
    }
    return 0;
}
