// Child program for the trace log tests: runs one scenario named on its command line, in the
// folder it was copied to, so that its ini and log files are its own.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <thread>

#include "TraceLog.h"

namespace {

int Lines() {
    int level = ReadLogLevel();
    TraceLog("narrow %s %d", "text", 42);
    TraceLogW(L"wide %s %S %d", L"text", "ansi", 7);
    return level;
}

int Threads(int count) {
    int level = ReadLogLevel();
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto body = [&](char id) {
        ::WaitForSingleObject(go, INFINITE);
        std::string payload(300, id);
        for (int i = 0; i < count; ++i) TraceLog("T%c %06d %s", id, i, payload.c_str());
    };
    std::thread a(body, 'A');
    std::thread b(body, 'B');
    ::SetEvent(go);
    a.join();
    b.join();
    ::CloseHandle(go);
    return level;
}

int Long() {
    int level = ReadLogLevel();
    std::string narrow(5000, 'a');
    std::wstring wide(5000, L'b');
    TraceLog("%s", narrow.c_str());
    TraceLogW(L"%s", wide.c_str());
    TraceLog("after");
    return level;
}

int Rotate(int generations) {
    CLogFile log(L"rot.log", generations, 3);
    return log.Rotate(1) ? 0 : 1;
}

int FromDll(const wchar_t* path) {
    HMODULE dll = ::LoadLibraryW(path);
    if (!dll) return 100;
    auto fn = reinterpret_cast<int (*)()>(::GetProcAddress(dll, "TraceFromDll"));
    int level = fn ? fn() : 101;
    ::FreeLibrary(dll);
    return level;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 200;
    std::wstring mode = argv[1];
    if (mode == L"level") return ReadLogLevel() == GetLogLevel() ? GetLogLevel() : 201;
    if (mode == L"lines") return Lines();
    if (mode == L"threads" && argc > 2) return Threads(_wtoi(argv[2]));
    if (mode == L"long") return Long();
    if (mode == L"rotate" && argc > 2) return Rotate(_wtoi(argv[2]));
    if (mode == L"dll" && argc > 2) return FromDll(argv[2]);
    return 202;
}
