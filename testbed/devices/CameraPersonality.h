// CameraPersonality: what one simulated camera is, taken from its device's property bag: the
// USB ids in "DevicePath" give the module kind (glimmora::kSupportedCameras) and with it the
// formats; the options text ("TestbedOptions") adds what varies between otherwise equal
// cameras. Immutable after Parse; any thread.
//
// Options, comma-separated: hd720 (a native 1280x720 format), notopology (no IKsTopologyInfo),
// noxunode (a topology without device-specific nodes), vpat0 (the processing node at index 0),
// badbridge (the bridge chip answers a wrong id byte), nogain (no gain property),
// refuseset (every change of a picture setting fails).
// failsetformat (IAMStreamConfig::SetFormat fails with E_FAIL).
// failgetformat (IAMStreamConfig::GetFormat fails with E_FAIL).
// vih2 (IAMStreamConfig::GetFormat tells the current format as a VIDEOINFOHEADER2; the pin
// still connects with VIDEOINFOHEADER types).
#pragma once

#include <windows.h>

#include <glimmora/CameraConfig.h>

#include <string>
#include <vector>

#include "VideoFormat.h"

namespace testbed {

enum class TopologyKind {
    Standard,         // camera terminal, processing unit, two extension units (ours last)
    None,             // the filter offers no IKsTopologyInfo
    NoExtensionNode,  // camera terminal and processing unit only
    ProcessingFirst,  // as Standard with the processing unit at index 0
};

struct CameraOptions {
    bool hd720 = false;
    TopologyKind topology = TopologyKind::Standard;
    bool badBridgeId = false;
    bool noGain = false;
    bool failSetFormat = false;
    bool failGetFormat = false;
    bool vih2Format = false;
    bool refuseSet = false;

    // False with a message for an unknown or contradictory option.
    static bool Parse(const std::wstring& text, CameraOptions* options, std::wstring* error);
    std::wstring ToText() const;
};

struct TopologyNode {
    GUID type;
    const wchar_t* name;
};

class CameraPersonality {
public:
    // False with a message when the device path is empty or the options are bad.
    static bool Parse(const std::wstring& devicePath, const std::wstring& optionsText, CameraPersonality* personality,
                      std::wstring* error);

    const std::wstring& DevicePath() const { return m_devicePath; }
    // "VID_xxxx&PID_yyyy" in upper case; empty when the path names no USB ids.
    const std::wstring& IdText() const { return m_idText; }
    // 1 to 6 for a supported camera (its entry in glimmora::kSupportedCameras), else 0.
    int SupportedEntry() const { return m_supportedEntry; }
    // Unsupported cameras are plain VGA cameras.
    glimmora::ModuleKind ModuleKind() const { return m_moduleKind; }
    const CameraOptions& Options() const { return m_options; }

    // Stream capabilities in the order the capture pin lists them; the first is the format a
    // new instance starts with.
    std::vector<VideoFormat> Formats() const;

    bool HasTopology() const { return m_options.topology != TopologyKind::None; }
    std::vector<TopologyNode> TopologyNodes() const;
    // Index of the video-processing node and of our extension unit's node; -1 when absent.
    int ProcessingNode() const;
    int ExtensionNode() const;

    uint8_t BridgeIdAnswer() const;
    bool HasGain() const { return !m_options.noGain; }
    bool RefusesSet() const { return m_options.refuseSet; }
    // Names the camera's hardware state: the device path between "\\?\" and "#{".
    std::wstring HardwareKey() const;

private:
    std::wstring m_devicePath;
    std::wstring m_idText;
    int m_supportedEntry = 0;
    glimmora::ModuleKind m_moduleKind = glimmora::ModuleKind::Vga;
    CameraOptions m_options;
};

}  // namespace testbed
