#include "Scenario.h"

#include <glimmora/CameraConfig.h>

#include <cwchar>
#include <cwctype>

#include "TestbedIds.h"

namespace testbed {

using namespace glimmora;

namespace {

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool IsUsbIdText(const std::wstring& upper) {
    if (upper.size() != 17 || upper.compare(0, 4, L"VID_") != 0 || upper.compare(8, 5, L"&PID_") != 0) return false;
    for (size_t i : {4, 5, 6, 7, 13, 14, 15, 16})
        if (!std::iswxdigit(upper[i])) return false;
    return true;
}

// A number 1..count written as plain decimal digits, else 0.
size_t ListIndex(const std::wstring& text, size_t count) {
    if (text.empty() || text.size() > 2) return 0;
    size_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        value = value * 10 + (c - L'0');
    }
    return value >= 1 && value <= count ? value : 0;
}

std::wstring IdFromText(const std::wstring& id) {
    if (size_t n = ListIndex(id, kSupportedCameraCount)) return kSupportedCameras[n - 1].idText;
    if (!id.empty() && (id[0] == L'u' || id[0] == L'U'))
        if (size_t n = ListIndex(id.substr(1), kUnsupportedCameraCount)) return kUnsupportedCameraIds[n - 1];
    const std::wstring upper = Upper(id);
    return IsUsbIdText(upper) ? upper : std::wstring();
}

uint32_t Fnv1a(const std::wstring& text) {
    uint32_t hash = 2166136261u;
    for (wchar_t c : text) {
        hash ^= static_cast<uint32_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

bool CameraSpec::Parse(const std::wstring& text, CameraSpec* spec, std::wstring* error) {
    CameraSpec parsed;
    std::wstring rest = text;
    // name= takes everything after it, commas included.
    const size_t name = rest.find(L",name=");
    if (name != std::wstring::npos) {
        parsed.friendlyName = rest.substr(name + 6);
        rest.erase(name);
        if (parsed.friendlyName.empty()) {
            if (error) *error = L"name= needs a text";
            return false;
        }
    }
    const size_t comma = rest.find(L',');
    const std::wstring id = rest.substr(0, comma);
    parsed.idText = IdFromText(id);
    if (parsed.idText.empty()) {
        if (error) *error = L"unknown camera \"" + id + L"\": give 1 to 6, u1 to u3 or VID_xxxx&PID_yyyy";
        return false;
    }

    std::wstring personality;
    std::wstring options = comma == std::wstring::npos ? std::wstring() : rest.substr(comma + 1);
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(L',', start);
        if (end == std::wstring::npos) end = options.size();
        const std::wstring token = options.substr(start, end - start);
        if (token == L"nofriendlyname") {
            parsed.hasFriendlyName = false;
        } else if (token.compare(0, 10, L"pathextra=") == 0) {
            parsed.pathExtra = token.substr(10);
            if (parsed.pathExtra.empty() || parsed.pathExtra.find_first_of(L"#\\/{}") != std::wstring::npos) {
                if (error) *error = L"pathextra= needs a text without '#', '\\', '/' or braces";
                return false;
            }
        } else if (token == L"ownclsid") {
            parsed.ownClassId = true;
        } else if (!token.empty()) {
            personality += (personality.empty() ? L"" : L",") + token;
        }
        start = end + 1;
    }
    if (!CameraOptions::Parse(personality, &parsed.options, error)) return false;
    if (!parsed.hasFriendlyName && !parsed.friendlyName.empty()) {
        if (error) *error = L"nofriendlyname and name= contradict each other";
        return false;
    }
    *spec = parsed;
    return true;
}

bool Scenario::Parse(const std::vector<std::wstring>& args, Scenario* scenario, std::wstring* error) {
    Scenario parsed;
    bool noCamera = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (arg == L"--camera") {
            if (i + 1 >= args.size()) {
                if (error) *error = L"--camera needs a camera";
                return false;
            }
            CameraSpec spec;
            if (!CameraSpec::Parse(args[++i], &spec, error)) return false;
            parsed.cameras.push_back(spec);
        } else if (arg == L"--no-camera") {
            noCamera = true;
        } else if (arg == L"--no-audio") {
            parsed.audio = false;
        } else if (arg == L"--no-pause-audio") {
            parsed.pauseAudio = false;
        } else if (arg == L"--no-standins") {
            parsed.standins = false;
        } else if (arg == L"--vmr9") {
            parsed.vmr9 = true;
        } else {
            if (error) *error = L"unknown option \"" + arg + L"\"";
            return false;
        }
    }
    if (parsed.vmr9 && !parsed.standins) {
        if (error) *error = L"--vmr9 applies to the stand-ins, which --no-standins leaves out";
        return false;
    }
    if (noCamera && !parsed.cameras.empty()) {
        if (error) *error = L"--no-camera and --camera contradict each other";
        return false;
    }
    if (parsed.cameras.size() > kMaxCameras) {
        if (error) *error = L"at most 99 cameras";
        return false;
    }
    if (!noCamera && parsed.cameras.empty()) {
        CameraSpec standard;
        standard.idText = kSupportedCameras[3].idText;
        parsed.cameras.push_back(standard);
    }
    *scenario = parsed;
    return true;
}

std::wstring Scenario::DevicePathFor(const std::wstring& idText, size_t occurrence, const std::wstring& extra) {
    wchar_t instance[160];
    _snwprintf(instance, 160, L"\\\\?\\usb#%ls&mi_00#7&%08x&0&%04u", Lower(idText).c_str(), Fnv1a(Upper(idText)),
               static_cast<unsigned>(occurrence));
    instance[159] = 0;
    return instance + extra + L"#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";
}

std::vector<CameraRegistration> Scenario::CameraRegistrations() const {
    std::vector<CameraRegistration> result;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const CameraSpec& spec = cameras[i];
        size_t occurrence = 0;
        for (size_t j = 0; j < i; ++j)
            if (cameras[j].idText == spec.idText) ++occurrence;

        CameraRegistration reg;
        wchar_t instance[64];
        _snwprintf(instance, 64, L"%lsCamera %02u", kInstancePrefix, static_cast<unsigned>(i + 1));
        instance[63] = 0;
        reg.instanceName = instance;
        reg.friendlyName =
            spec.friendlyName.empty() ? L"Glimmora Testbed Camera (" + spec.idText + L")" : spec.friendlyName;
        reg.hasFriendlyName = spec.hasFriendlyName;
        reg.devicePath = DevicePathFor(spec.idText, occurrence, spec.pathExtra);
        reg.classId = spec.ownClassId ? CLSID_TestbedCamera : kKsProxyClassId;
        reg.optionsText = spec.options.ToText();
        result.push_back(reg);
    }
    return result;
}

}  // namespace testbed
