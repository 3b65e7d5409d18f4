// testbed_register: installs the test bed's simulated devices into the Wine prefix for a
// scenario, removes them, lists what the system device enumerator shows, and resets the
// simulated hardware. Exit codes: 0 done, 1 bad command line, 2 the registration failed.
#include <windows.h>
#include <objbase.h>

#include <win/ComInit.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DeviceRegistrar.h"
#include "RegistryHardwareState.h"
#include "Scenario.h"

using namespace testbed;

namespace {

const char kUsage[] =
    "usage: testbed_register COMMAND [OPTIONS]\n"
    "  install [--camera SPEC]... [--no-camera] [--no-audio] [--no-pause-audio] [--no-standins] [--vmr9]\n"
    "          replace the test bed devices with this scenario (default: camera 4, audio, pause audio,\n"
    "          the platform stand-ins with VMR-9 unavailable, the shell stand-ins)\n"
    "  uninstall       remove every test bed device and class, and the stand-ins\n"
    "  list            show the video and audio input devices in enumeration order\n"
    "  reset-hardware  forget the simulated cameras' registers, EEPROM and picture settings\n"
    "SPEC: ID[,OPTION]...  ID: 1..6 | u1..u3 | VID_xxxx&PID_yyyy\n"
    "  OPTION: hd720 notopology noxunode vpat0 badbridge nogain nofriendlyname ownclsid name=TEXT\n"
    "          refuseset failsetformat failgetformat vih2 pathextra=TEXT\n";

void Print(FILE* stream, const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return;
    std::string narrow(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
    std::fputs(narrow.c_str(), stream);
}

std::wstring ModuleFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

int Run(const std::vector<std::wstring>& args) {
    if (args.empty() || args[0] == L"--help" || args[0] == L"-h" || args[0] == L"/?") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    const std::wstring command = args[0];
    const std::vector<std::wstring> options(args.begin() + 1, args.end());

    Scenario scenario;
    std::wstring error;
    if (command == L"install") {
        if (!Scenario::Parse(options, &scenario, &error)) {
            Print(stderr, L"testbed_register: " + error + L"\n");
            std::fputs(kUsage, stderr);
            return 1;
        }
    } else if ((command == L"uninstall" || command == L"list" || command == L"reset-hardware") && !options.empty()) {
        Print(stderr, L"testbed_register: " + command + L" takes no options\n");
        return 1;
    } else if (command != L"uninstall" && command != L"list" && command != L"reset-hardware") {
        Print(stderr, L"testbed_register: unknown command \"" + command + L"\"\n");
        std::fputs(kUsage, stderr);
        return 1;
    }

    if (command == L"reset-hardware") {
        if (RegistryHardwareState::ResetAll()) return 0;
        std::fputs("testbed_register: cannot reset the simulated hardware\n", stderr);
        return 2;
    }

    win::ComInit com(COINIT_APARTMENTTHREADED);
    if (FAILED(com.Result())) {
        std::fputs("testbed_register: COM is not available\n", stderr);
        return 2;
    }
    DeviceRegistrar registrar(ModuleFolder());
    HRESULT hr = S_OK;
    if (command == L"install") {
        hr = registrar.Install(scenario, &error);
    } else if (command == L"uninstall") {
        hr = registrar.Uninstall(&error);
    } else {
        std::wstring text;
        hr = registrar.List(&text);
        if (SUCCEEDED(hr)) Print(stdout, text);
        else error = L"cannot list the devices";
    }
    if (FAILED(hr)) {
        Print(stderr, L"testbed_register: " + error + L"\n");
        return 2;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        return Run(std::vector<std::wstring>(argv + 1, argv + argc));
    } catch (...) {
        std::fputs("testbed_register: out of memory\n", stderr);
        return 2;
    }
}
