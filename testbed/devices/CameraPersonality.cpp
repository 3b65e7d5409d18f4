#include "CameraPersonality.h"

#include <sdk/vidcap.h>

#include <algorithm>
#include <cwctype>

namespace testbed {

using namespace glimmora;

namespace {

const REFERENCE_TIME k30Fps = 333333;
const REFERENCE_TIME k15Fps = 666666;
const REFERENCE_TIME k10Fps = 1000000;
const REFERENCE_TIME k5Fps = 2000000;

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

bool IsHex(const std::wstring& text, size_t pos, size_t count) {
    if (pos + count > text.size()) return false;
    for (size_t i = pos; i < pos + count; ++i)
        if (!std::iswxdigit(text[i])) return false;
    return true;
}

// "VID_xxxx&PID_yyyy" found anywhere in the path, or empty.
std::wstring FindUsbIds(const std::wstring& upperPath) {
    for (size_t pos = upperPath.find(L"VID_"); pos != std::wstring::npos; pos = upperPath.find(L"VID_", pos + 1)) {
        if (IsHex(upperPath, pos + 4, 4) && upperPath.compare(pos + 8, 5, L"&PID_") == 0 &&
            IsHex(upperPath, pos + 13, 4))
            return upperPath.substr(pos, 17);
    }
    return std::wstring();
}

std::vector<std::wstring> SplitOptions(const std::wstring& text) {
    std::vector<std::wstring> tokens;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring token = text.substr(start, end - start);
        token.erase(0, token.find_first_not_of(L" \t"));
        token.erase(token.find_last_not_of(L" \t") + 1);
        if (!token.empty()) tokens.push_back(token);
        start = end + 1;
    }
    return tokens;
}

// Index of the last node of this type; -1 when there is none.
int LastNodeOf(const std::vector<TopologyNode>& nodes, REFGUID type) {
    for (size_t i = nodes.size(); i-- > 0;)
        if (nodes[i].type == type) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool CameraOptions::Parse(const std::wstring& text, CameraOptions* options, std::wstring* error) {
    CameraOptions parsed;
    bool topologySet = false;
    for (const std::wstring& token : SplitOptions(text)) {
        TopologyKind topology = TopologyKind::Standard;
        if (token == L"hd720") {
            parsed.hd720 = true;
            continue;
        } else if (token == L"badbridge") {
            parsed.badBridgeId = true;
            continue;
        } else if (token == L"nogain") {
            parsed.noGain = true;
            continue;
        } else if (token == L"failsetformat") {
            parsed.failSetFormat = true;
            continue;
        } else if (token == L"failgetformat") {
            parsed.failGetFormat = true;
            continue;
        } else if (token == L"vih2") {
            parsed.vih2Format = true;
            continue;
        } else if (token == L"refuseset") {
            parsed.refuseSet = true;
            continue;
        } else if (token == L"notopology") {
            topology = TopologyKind::None;
        } else if (token == L"noxunode") {
            topology = TopologyKind::NoExtensionNode;
        } else if (token == L"vpat0") {
            topology = TopologyKind::ProcessingFirst;
        } else {
            if (error) *error = L"unknown camera option \"" + token + L"\"";
            return false;
        }
        if (topologySet && parsed.topology != topology) {
            if (error) *error = L"only one of notopology, noxunode and vpat0 may be given";
            return false;
        }
        parsed.topology = topology;
        topologySet = true;
    }
    *options = parsed;
    return true;
}

std::wstring CameraOptions::ToText() const {
    std::vector<std::wstring> tokens;
    if (hd720) tokens.push_back(L"hd720");
    if (topology == TopologyKind::None) tokens.push_back(L"notopology");
    if (topology == TopologyKind::NoExtensionNode) tokens.push_back(L"noxunode");
    if (topology == TopologyKind::ProcessingFirst) tokens.push_back(L"vpat0");
    if (badBridgeId) tokens.push_back(L"badbridge");
    if (noGain) tokens.push_back(L"nogain");
    if (failSetFormat) tokens.push_back(L"failsetformat");
    if (failGetFormat) tokens.push_back(L"failgetformat");
    if (vih2Format) tokens.push_back(L"vih2");
    if (refuseSet) tokens.push_back(L"refuseset");
    std::wstring text;
    for (const std::wstring& token : tokens) text += (text.empty() ? L"" : L",") + token;
    return text;
}

bool CameraPersonality::Parse(const std::wstring& devicePath, const std::wstring& optionsText,
                              CameraPersonality* personality, std::wstring* error) {
    if (devicePath.empty()) {
        if (error) *error = L"the device has no device path";
        return false;
    }
    CameraPersonality parsed;
    if (!CameraOptions::Parse(optionsText, &parsed.m_options, error)) return false;
    parsed.m_devicePath = devicePath;
    const std::wstring upperPath = Upper(devicePath);
    parsed.m_idText = FindUsbIds(upperPath);
    for (size_t i = 0; i < kSupportedCameraCount; ++i) {
        if (upperPath.find(kSupportedCameras[i].idText) != std::wstring::npos) {
            parsed.m_supportedEntry = static_cast<int>(i + 1);
            parsed.m_moduleKind = kSupportedCameras[i].moduleKind;
            break;
        }
    }
    *personality = parsed;
    return true;
}

std::vector<VideoFormat> CameraPersonality::Formats() const {
    std::vector<VideoFormat> formats = {
        {FrameEncoding::Yuy2, 640, 480, k30Fps, k30Fps, k5Fps},
        {FrameEncoding::Yuy2, 160, 120, k30Fps, k30Fps, k5Fps},
        {FrameEncoding::Yuy2, 176, 144, k30Fps, k30Fps, k5Fps},
        {FrameEncoding::Yuy2, 320, 240, k30Fps, k30Fps, k5Fps},
    };
    const bool large = m_moduleKind != ModuleKind::Vga;
    if (m_options.hd720) formats.push_back({FrameEncoding::Yuy2, 1280, 720, k10Fps, k10Fps, k5Fps});
    if (large) {
        formats.push_back({FrameEncoding::Yuy2, 1280, 800, k10Fps, k10Fps, k5Fps});
        formats.push_back({FrameEncoding::Yuy2, 1280, 1024, k10Fps, k10Fps, k5Fps});
    }
    if (m_moduleKind == ModuleKind::Mjpg) {
        if (m_options.hd720) formats.push_back({FrameEncoding::Mjpg, 1280, 720, k15Fps, k30Fps, k5Fps});
        formats.push_back({FrameEncoding::Mjpg, 1280, 800, k15Fps, k30Fps, k5Fps});
        formats.push_back({FrameEncoding::Mjpg, 1280, 1024, k15Fps, k30Fps, k5Fps});
    }
    return formats;
}

std::vector<TopologyNode> CameraPersonality::TopologyNodes() const {
    const TopologyNode terminal = {KSNODETYPE_VIDEO_CAMERA_TERMINAL, L"Camera Terminal"};
    const TopologyNode processing = {KSNODETYPE_VIDEO_PROCESSING, L"Processing Unit"};
    const TopologyNode otherUnit = {KSNODETYPE_DEV_SPECIFIC, L"Extension Unit 1"};
    const TopologyNode ourUnit = {KSNODETYPE_DEV_SPECIFIC, L"Extension Unit 2"};
    switch (m_options.topology) {
    case TopologyKind::Standard:
        return {terminal, processing, otherUnit, ourUnit};
    case TopologyKind::NoExtensionNode:
        return {terminal, processing};
    case TopologyKind::ProcessingFirst:
        return {processing, terminal, otherUnit, ourUnit};
    default:
        return {};
    }
}

int CameraPersonality::ProcessingNode() const {
    return LastNodeOf(TopologyNodes(), KSNODETYPE_VIDEO_PROCESSING);
}

// Ours is the last device-specific node.
int CameraPersonality::ExtensionNode() const {
    return LastNodeOf(TopologyNodes(), KSNODETYPE_DEV_SPECIFIC);
}

uint8_t CameraPersonality::BridgeIdAnswer() const {
    return m_options.badBridgeId ? static_cast<uint8_t>(BridgeIdValue ^ 0xFF) : BridgeIdValue;
}

std::wstring CameraPersonality::HardwareKey() const {
    std::wstring key = m_devicePath;
    const size_t start = key.find(L"?\\");
    if (start != std::wstring::npos) key.erase(0, start + 2);
    const size_t end = key.find(L"#{");
    if (end != std::wstring::npos) key.erase(end);
    std::replace(key.begin(), key.end(), L'\\', L'#');
    return key.empty() ? std::wstring(L"unnamed") : key;
}

}  // namespace testbed
