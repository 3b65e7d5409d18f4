// The simulated camera as a host sees it through COM: personalities and their formats, the
// stream configuration, the picture settings and their persistence, the topology with its node
// objects, and the extension unit in both access modes.
#include <gtest/gtest.h>

#include <dshow/MediaTypeUtil.h>
#include <dvdmedia.h>
#include <glimmora/CameraConfig.h>
#include <sdk/vidcap.h>
#include <win/ComInit.h>

#include <cstring>
#include <string>
#include <vector>

#include "Eeprom.h"
#include "FormatRequest.h"
#include "MemoryPropertyBag.h"
#include "ImageSensor.h"
#include "TestbedIds.h"
#include "TestbedTestSupport.h"
#include "XuHost.h"

using Microsoft::WRL::ComPtr;
using namespace glimmora;
using namespace testbed_test;

namespace {

class CameraTest : public testing::Test {
protected:
    win::ComInit com{COINIT_MULTITHREADED};
    TestbedModule module{L"tbcamera.ax"};
};

std::string Describe(const AM_MEDIA_TYPE& type) {
    const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    std::string text = type.subtype == MEDIASUBTYPE_YUY2 ? "YUY2 " : type.subtype == MEDIASUBTYPE_MJPG ? "MJPG " : "? ";
    return text + std::to_string(info->bmiHeader.biWidth) + "x" + std::to_string(info->bmiHeader.biHeight);
}

std::vector<std::string> Capabilities(IAMStreamConfig* config) {
    std::vector<std::string> result;
    int count = 0, size = 0;
    if (FAILED(config->GetNumberOfCapabilities(&count, &size)) || size != sizeof(VIDEO_STREAM_CONFIG_CAPS))
        return result;
    for (int i = 0; i < count; ++i) {
        UniqueMediaType type;
        VIDEO_STREAM_CONFIG_CAPS caps = {};
        if (config->GetStreamCaps(i, type.Receive(), reinterpret_cast<BYTE*>(&caps)) != S_OK) break;
        result.push_back(Describe(*type.Get()));
    }
    return result;
}

// The topology index of the camera's last device-specific node, as the camera function
// library picks it for access mode 2; false when there is none.
bool LastDeviceSpecificNode(IBaseFilter* filter, ULONG* node) {
    ComPtr<IKsTopologyInfo> topology;
    if (FAILED(filter->QueryInterface(IID_PPV_ARGS(&topology)))) return false;
    DWORD nodes = 0;
    topology->get_NumNodes(&nodes);
    bool found = false;
    for (DWORD i = 0; i < nodes; ++i) {
        GUID type;
        if (SUCCEEDED(topology->get_NodeType(i, &type)) && type == KSNODETYPE_DEV_SPECIFIC) {
            *node = i;  // the last one wins
            found = true;
        }
    }
    return found;
}

// The library's extension-unit host over the camera's COM interfaces, in mode 2 addressed to
// its last device-specific node.
XuHost HostOf(IBaseFilter* filter, bool nodeMode) {
    ULONG node = 0;
    LastDeviceSpecificNode(filter, &node);
    return XuHost(filter, nodeMode ? AccessMode::NodeControl : AccessMode::PropertySet, node);
}

}  // namespace

// --- personalities and formats ------------------------------------------------------------------

struct PersonalityCase {
    const wchar_t* ids;
    const wchar_t* options;
    std::vector<std::string> formats;
};

class CameraFormatsTest : public CameraTest, public testing::WithParamInterface<PersonalityCase> {};

TEST_P(CameraFormatsTest, CapabilitiesFollowTheModuleKind) {
    const PersonalityCase& c = GetParam();
    ScratchCamera camera(module, UniqueDevicePath(c.ids), c.options);
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IPin> pin = camera.CapturePin();
    ASSERT_TRUE(pin);
    EXPECT_EQ(L"Capture", PinName(pin.Get()));
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(S_OK, pin.As(&config));
    EXPECT_EQ(c.formats, Capabilities(config.Get()));

    UniqueMediaType current;
    ASSERT_EQ(S_OK, config->GetFormat(current.Receive()));
    EXPECT_EQ("YUY2 640x480", Describe(*current.Get())) << "a new instance starts at 640x480";
    UniqueMediaType beyond;
    VIDEO_STREAM_CONFIG_CAPS caps;
    EXPECT_EQ(S_FALSE, config->GetStreamCaps(static_cast<int>(c.formats.size()), beyond.Receive(),
                                             reinterpret_cast<BYTE*>(&caps)));
    EXPECT_EQ(E_INVALIDARG, config->GetStreamCaps(-1, beyond.Receive(), reinterpret_cast<BYTE*>(&caps)));
}

const std::vector<std::string> kVga = {"YUY2 640x480", "YUY2 160x120", "YUY2 176x144", "YUY2 320x240"};
std::vector<std::string> With(std::vector<std::string> list, std::initializer_list<const char*> more) {
    for (const char* m : more) list.push_back(m);
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Personalities, CameraFormatsTest,
    testing::Values(PersonalityCase{L"vid_7a11&pid_0a01", L"", kVga},
                    PersonalityCase{L"vid_7b22&pid_1b13", L"", With(kVga, {"YUY2 1280x800", "YUY2 1280x1024"})},
                    PersonalityCase{L"vid_7c33&pid_2c06", L"",
                                    With(kVga, {"YUY2 1280x800", "YUY2 1280x1024", "MJPG 1280x800", "MJPG 1280x1024"})},
                    PersonalityCase{L"vid_7b22&pid_1b13", L"hd720",
                                    With(kVga, {"YUY2 1280x720", "YUY2 1280x800", "YUY2 1280x1024"})},
                    PersonalityCase{L"vid_7d44&pid_3d01", L"", kVga}));

TEST_F(CameraTest, SetFormatTakesWhatTheCameraHasAndNothingElse) {
    ScratchCamera camera(module, UniqueDevicePath(L"vid_7c33&pid_2c06"));
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(S_OK, camera.CapturePin().As(&config));

    // As the application asks for 1280x800 on an MJPG module: its subtype and size on top of
    // the current YUY2 header, biSizeImage width x height x 3, the default rate.
    UniqueMediaType type;
    ASSERT_EQ(S_OK, config->GetFormat(type.Receive()));
    VIDEOINFOHEADER* info = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
    info->AvgTimePerFrame = 0;
    info->bmiHeader.biWidth = 1280;
    info->bmiHeader.biHeight = 800;
    info->bmiHeader.biSizeImage = 1280 * 800 * 3;
    type->subtype = MEDIASUBTYPE_MJPG;
    ASSERT_EQ(S_OK, config->SetFormat(type.Get()));
    // What was asked is kept with the hardware state, for tests of hosts.
    testbed::FormatRequest asked = {};
    ASSERT_TRUE(testbed::FormatRequest::ReadFor(camera.DevicePath(), &asked));
    EXPECT_EQ(MEDIASUBTYPE_MJPG, asked.subtype);
    EXPECT_EQ(FORMAT_VideoInfo, asked.formatType);
    EXPECT_EQ(1280, asked.width);
    EXPECT_EQ(800, asked.height);
    EXPECT_EQ(1280u * 800 * 3, asked.sizeImage);
    EXPECT_EQ(0, asked.avgTimePerFrame);
    EXPECT_EQ(S_OK, asked.result);

    UniqueMediaType now;
    ASSERT_EQ(S_OK, config->GetFormat(now.Receive()));
    EXPECT_EQ("MJPG 1280x800", Describe(*now.Get()));
    const VIDEOINFOHEADER* set = reinterpret_cast<const VIDEOINFOHEADER*>(now->pbFormat);
    EXPECT_EQ(MAKEFOURCC('M', 'J', 'P', 'G'), set->bmiHeader.biCompression) << "the camera's own header";
    EXPECT_EQ(666666, set->AvgTimePerFrame) << "0 asks for the default rate";

    // Once a format is set, it is the only type the pin connects with.
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, camera.CapturePin()->EnumMediaTypes(&types));
    UniqueMediaType first, second;
    ASSERT_EQ(S_OK, types->Next(1, first.Receive(), nullptr));
    EXPECT_EQ("MJPG 1280x800", Describe(*first.Get()));
    EXPECT_EQ(S_FALSE, types->Next(1, second.Receive(), nullptr));

    info->bmiHeader.biHeight = 720;
    EXPECT_EQ(VFW_E_INVALIDMEDIATYPE, config->SetFormat(type.Get())) << "no native 1280x720";
    ASSERT_TRUE(testbed::FormatRequest::ReadFor(camera.DevicePath(), &asked));
    EXPECT_EQ(720, asked.height) << "a refused request is kept too";
    EXPECT_EQ(VFW_E_INVALIDMEDIATYPE, asked.result);
    EXPECT_TRUE(testbed::FormatRequest::ForgetFor(camera.DevicePath()));
    EXPECT_FALSE(testbed::FormatRequest::ReadFor(camera.DevicePath(), &asked));
    info->bmiHeader.biHeight = 800;
    info->AvgTimePerFrame = 10000;
    EXPECT_EQ(VFW_E_INVALIDMEDIATYPE, config->SetFormat(type.Get())) << "1000 frames a second";
    EXPECT_EQ(E_POINTER, config->SetFormat(nullptr));
}

TEST_F(CameraTest, FormatFailureOptions) {
    ScratchCamera camera(module, UniqueDevicePath(L"vid_7b22&pid_1b13"), L"failsetformat,failgetformat");
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(S_OK, camera.CapturePin().As(&config));
    UniqueMediaType type;
    EXPECT_EQ(E_FAIL, config->GetFormat(type.Receive()));
    EXPECT_FALSE(type);
    // A request the camera could take is refused all the same, and kept as asked.
    ASSERT_EQ(S_OK, config->GetStreamCaps(0, type.Receive(), std::vector<BYTE>(sizeof(VIDEO_STREAM_CONFIG_CAPS)).data()));
    EXPECT_EQ(E_FAIL, config->SetFormat(type.Get()));
    testbed::FormatRequest asked = {};
    ASSERT_TRUE(testbed::FormatRequest::ReadFor(camera.DevicePath(), &asked));
    EXPECT_EQ(640, asked.width);
    EXPECT_EQ(E_FAIL, asked.result);
}

// vih2: GetFormat tells the current format as a VIDEOINFOHEADER2; the pin connects as before.
TEST_F(CameraTest, Vih2OptionTellsTheCurrentFormatAsVideoInfo2) {
    ScratchCamera camera(module, UniqueDevicePath(L"vid_7a11&pid_0a01"), L"vih2");
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IAMStreamConfig> config;
    ASSERT_EQ(S_OK, camera.CapturePin().As(&config));
    UniqueMediaType type;
    ASSERT_EQ(S_OK, config->GetFormat(type.Receive()));
    EXPECT_EQ(FORMAT_VideoInfo2, type->formattype);
    ASSERT_EQ(sizeof(VIDEOINFOHEADER2), type->cbFormat);
    const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat);
    EXPECT_EQ(MEDIASUBTYPE_YUY2, type->subtype);
    EXPECT_EQ(640, info->bmiHeader.biWidth);
    EXPECT_EQ(480, info->bmiHeader.biHeight);
    EXPECT_EQ(333333, info->AvgTimePerFrame);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(S_OK, camera.CapturePin()->EnumMediaTypes(&types));
    UniqueMediaType first;
    ASSERT_EQ(S_OK, types->Next(1, first.Receive(), nullptr));
    EXPECT_EQ(FORMAT_VideoInfo, first->formattype);
    EXPECT_EQ("YUY2 640x480", Describe(*first.Get()));
}

TEST_F(CameraTest, TheDeviceComesFromThePropertyBag) {
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, module.Create(testbed::kKsProxyClassId, IID_PPV_ARGS(&filter)));
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(S_OK, filter->EnumPins(&pins));
    ComPtr<IPin> pin;
    EXPECT_EQ(S_FALSE, pins->Next(1, &pin, nullptr)) << "no pin before Load";
    ComPtr<IAMVideoProcAmp> procAmp;
    EXPECT_EQ(E_NOINTERFACE, filter.As(&procAmp));
    ComPtr<IPersistPropertyBag> persist;
    ASSERT_EQ(S_OK, filter.As(&persist));
    EXPECT_EQ(E_NOTIMPL, persist->InitNew());
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED),
              persist->Load(MemoryPropertyBag::Make({{L"FriendlyName", L"x"}}).Get(), nullptr));
    EXPECT_EQ(E_INVALIDARG,
              persist->Load(MemoryPropertyBag::Make({{L"DevicePath", UniqueDevicePath(L"vid_7b22&pid_1b13")},
                                                     {testbed::kOptionsProperty, L"fast"}})
                                .Get(),
                            nullptr));

    ScratchCamera camera(module, UniqueDevicePath(L"vid_7b22&pid_1b13"));
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IPersistPropertyBag> loaded = camera.As<IPersistPropertyBag>();
    EXPECT_EQ(E_UNEXPECTED, loaded->Load(MemoryPropertyBag::Make({{L"DevicePath", L"x"}}).Get(), nullptr));
    CLSID clsid;
    ASSERT_EQ(S_OK, loaded->GetClassID(&clsid));
    EXPECT_EQ(testbed::kKsProxyClassId, clsid);
    FILTER_STATE state;
    EXPECT_EQ(S_OK, camera.Filter()->GetState(0, &state));
    EXPECT_EQ(State_Stopped, state);
}

TEST_F(CameraTest, ThePinSaysItIsACapturePin) {
    ScratchCamera camera(module, UniqueDevicePath(L"vid_7b22&pid_1b13"));
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IKsPropertySet> properties;
    ASSERT_EQ(S_OK, camera.CapturePin().As(&properties));
    GUID category = GUID_NULL;
    DWORD returned = 0;
    ASSERT_EQ(S_OK, properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category, sizeof(category),
                                    &returned));
    EXPECT_EQ(PIN_CATEGORY_CAPTURE, category);

    // Wine's capture graph builder finds the pin and its stream configuration by category.
    ComPtr<ICaptureGraphBuilder2> builder;
    ASSERT_EQ(S_OK,
              ::CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&builder)));
    ComPtr<IPin> found;
    ASSERT_EQ(S_OK, builder->FindPin(camera.Filter(), PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE, 0,
                                     &found));
    EXPECT_EQ(camera.CapturePin().Get(), found.Get());
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)));
    ASSERT_EQ(S_OK, builder->SetFiltergraph(graph.Get()));
    ASSERT_EQ(S_OK, graph->AddFilter(camera.Filter(), L"Cap"));
    ComPtr<IAMStreamConfig> config;
    EXPECT_EQ(S_OK, builder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, camera.Filter(),
                                           IID_IAMStreamConfig, reinterpret_cast<void**>(config.GetAddressOf())));
    EXPECT_TRUE(config);
    graph->RemoveFilter(camera.Filter());
}

// --- picture settings ---------------------------------------------------------------------------

TEST_F(CameraTest, PictureSettingsAreHardwareState) {
    const std::wstring path = UniqueDevicePath(L"vid_7b22&pid_1b13");
    {
        ScratchCamera camera(module, path, L"", false);
        ASSERT_EQ(S_OK, camera.LoadResult());
        ComPtr<IAMVideoProcAmp> procAmp = camera.As<IAMVideoProcAmp>();
        ASSERT_TRUE(procAmp);
        for (long property : {0l, 1l, 2l, 3l, 4l, 5l, 6l, 7l, 8l, 9l, 13l}) {
            long min, max, step, def, caps;
            EXPECT_EQ(S_OK, procAmp->GetRange(property, &min, &max, &step, &def, &caps)) << property;
        }
        long min, max, step, def, caps;
        EXPECT_EQ(E_PROP_ID_UNSUPPORTED, procAmp->GetRange(10, &min, &max, &step, &def, &caps));
        ASSERT_EQ(S_OK, procAmp->Set(VideoProcAmp_Brightness, -20, VideoProcAmp_Flags_Manual));
        ASSERT_EQ(S_OK, procAmp->Set(13, 1, VideoProcAmp_Flags_Manual));
        EXPECT_EQ(E_INVALIDARG, procAmp->Set(13, -1, VideoProcAmp_Flags_Manual));
        EXPECT_EQ(E_INVALIDARG, procAmp->Set(13, 2, VideoProcAmp_Flags_Auto)) << "no automatic power-line frequency";
    }
    // Another instance, as the next program start would make.
    ScratchCamera again(module, path);
    ASSERT_EQ(S_OK, again.LoadResult());
    long value = 0, flags = 0;
    ASSERT_EQ(S_OK, again.As<IAMVideoProcAmp>()->Get(VideoProcAmp_Brightness, &value, &flags));
    EXPECT_EQ(-20, value);
    EXPECT_EQ(VideoProcAmp_Flags_Manual, flags);
    ASSERT_EQ(S_OK, again.As<IAMVideoProcAmp>()->Get(13, &value, &flags));
    EXPECT_EQ(1, value);

    ScratchCamera noGain(module, UniqueDevicePath(L"vid_7b22&pid_1b13"), L"nogain");
    ASSERT_EQ(S_OK, noGain.LoadResult());
    long min, max, step, def, caps;
    EXPECT_TRUE(FAILED(noGain.As<IAMVideoProcAmp>()->GetRange(VideoProcAmp_Gain, &min, &max, &step, &def, &caps)));
}

// --- topology and node objects ------------------------------------------------------------------

TEST_F(CameraTest, TopologyWithAProcessingNodeObject) {
    ScratchCamera camera(module, UniqueDevicePath(L"vid_7b22&pid_1b13"));
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IKsTopologyInfo> topology = camera.As<IKsTopologyInfo>();
    ASSERT_TRUE(topology);
    DWORD nodes = 0;
    ASSERT_EQ(S_OK, topology->get_NumNodes(&nodes));
    ASSERT_EQ(4u, nodes);
    DWORD processing = nodes;
    for (DWORD i = 0; i < nodes; ++i) {
        GUID type;
        ASSERT_EQ(S_OK, topology->get_NodeType(i, &type));
        if (type == KSNODETYPE_VIDEO_PROCESSING && processing == nodes) processing = i;
    }
    EXPECT_EQ(1u, processing) << "not at index 0";
    GUID type;
    EXPECT_EQ(E_INVALIDARG, topology->get_NodeType(nodes, &type));

    DWORD needed = 0;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MORE_DATA), topology->get_NodeName(processing, nullptr, 0, &needed));
    std::wstring name(needed / sizeof(wchar_t), L'\0');
    ASSERT_EQ(S_OK, topology->get_NodeName(processing, &name[0], needed, &needed));
    EXPECT_STREQ(L"Processing Unit", name.c_str());

    // The node object and the filter share one video processing amplifier.
    ComPtr<IVideoProcAmp> node;
    ASSERT_EQ(S_OK, topology->CreateNodeInstance(processing, IID_IVideoProcAmp,
                                                 reinterpret_cast<void**>(node.GetAddressOf())));
    ASSERT_EQ(S_OK, node->put_PowerlineFrequency(1, VideoProcAmp_Flags_Manual));
    long value = 0, flags = 0;
    ASSERT_EQ(S_OK, camera.As<IAMVideoProcAmp>()->Get(13, &value, &flags));
    EXPECT_EQ(1, value);
    ASSERT_EQ(S_OK, camera.As<IAMVideoProcAmp>()->Set(13, 2, VideoProcAmp_Flags_Manual));
    ASSERT_EQ(S_OK, node->get_PowerlineFrequency(&value, &flags));
    EXPECT_EQ(2, value);
    EXPECT_EQ(VideoProcAmp_Flags_Manual, flags);
    EXPECT_EQ(E_INVALIDARG, node->put_PowerlineFrequency(-1, VideoProcAmp_Flags_Manual));

    ComPtr<IVideoProcAmp> other;
    EXPECT_EQ(E_NOINTERFACE,
              topology->CreateNodeInstance(0, IID_IVideoProcAmp, reinterpret_cast<void**>(other.GetAddressOf())));
    EXPECT_EQ(E_INVALIDARG,
              topology->CreateNodeInstance(nodes, IID_IVideoProcAmp, reinterpret_cast<void**>(other.GetAddressOf())));

    // The node keeps the hardware alive after the camera is gone.
    camera.Release();
    EXPECT_EQ(S_OK, node->get_PowerlineFrequency(&value, &flags));
}

TEST_F(CameraTest, TopologyOptions) {
    ScratchCamera none(module, UniqueDevicePath(L"vid_7b22&pid_1b13"), L"notopology");
    ASSERT_EQ(S_OK, none.LoadResult());
    EXPECT_FALSE(none.As<IKsTopologyInfo>()) << "no topology at all";
    EXPECT_TRUE(none.As<IKsControl>());
    EXPECT_TRUE(none.As<IKsPropertySet>());

    ScratchCamera first(module, UniqueDevicePath(L"vid_7b22&pid_1b13"), L"vpat0");
    ASSERT_EQ(S_OK, first.LoadResult());
    GUID type;
    ASSERT_EQ(S_OK, first.As<IKsTopologyInfo>()->get_NodeType(0, &type));
    EXPECT_EQ(KSNODETYPE_VIDEO_PROCESSING, type);
}

// --- extension unit -----------------------------------------------------------------------------

class ExtensionUnitAccessTest : public CameraTest, public testing::WithParamInterface<bool> {};

TEST_P(ExtensionUnitAccessTest, RoundTripsThroughTheCamera) {
    const bool nodeMode = GetParam();
    const std::wstring path = UniqueDevicePath(L"vid_7b22&pid_1b13");
    ScratchCamera camera(module, path);
    ASSERT_EQ(S_OK, camera.LoadResult());
    ULONG node = 0;
    ASSERT_TRUE(LastDeviceSpecificNode(camera.Filter(), &node));
    EXPECT_EQ(3u, node) << "the last device-specific node";
    XuHost host = HostOf(camera.Filter(), nodeMode);

    EXPECT_EQ(BridgeIdValue, host.ReadBridge(BridgeIdRegister));
    const uint16_t descriptor = kEepromStringBase + testbed::Eeprom::kFactoryStringOffset;
    const std::vector<uint8_t> text = {8, 3, 'A', 0, 'b', 0, 'c', 0};
    host.WriteEeprom(descriptor, text);
    EXPECT_EQ(text, host.ReadEeprom(descriptor, 8));

    // Sensor version, bracketed by the bridge register.
    uint8_t high[2], low[2];
    host.Address(SensorVersionRegister);
    host.Write(XU_BRIDGE_WRITE, SensorVersionPreValue, 0);
    host.Address(SensorVersionHighRegister);
    ASSERT_EQ(S_OK, host.Read(XU_SENSOR_DATA, high));
    host.Address(SensorVersionLowRegister);
    ASSERT_EQ(S_OK, host.Read(XU_SENSOR_DATA, low));
    host.Address(SensorVersionRegister);
    host.Write(XU_BRIDGE_WRITE, SensorVersionPostValue, 0);
    EXPECT_EQ(testbed::ImageSensor::kVersion, high[0] * 256 + low[0]);

    // What one instance wrote, the next one reads: it is the camera's EEPROM.
    camera.Release();
    ScratchCamera again(module, path);
    ASSERT_EQ(S_OK, again.LoadResult());
    XuHost other = HostOf(again.Filter(), !nodeMode);
    EXPECT_EQ(text, other.ReadEeprom(descriptor, 8));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ExtensionUnitAccessTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Mode2NodeControl" : "Mode1PropertySet";
                         });

TEST_F(CameraTest, ExtensionUnitRequestsThatDoNotReachIt) {
    ScratchCamera camera(module, UniqueDevicePath(L"vid_7b22&pid_1b13"));
    ASSERT_EQ(S_OK, camera.LoadResult());
    ComPtr<IKsControl> control = camera.As<IKsControl>();
    KSP_NODE node = {};
    node.Property.Set = kXuPropertySet;
    node.Property.Id = XU_BRIDGE_READ;
    node.Property.Flags = kXuNodeReadFlags;
    node.NodeId = 2;  // the other extension unit
    uint8_t data[2];
    ULONG returned = 0;
    EXPECT_EQ(E_PROP_SET_UNSUPPORTED, control->KsProperty(&node.Property, sizeof(node), data, 2, &returned));
    KSMETHOD method = {};
    EXPECT_EQ(E_PROP_SET_UNSUPPORTED, control->KsMethod(&method, sizeof(method), nullptr, 0, &returned));

    // Without a device-specific node the library uses access mode 1, which still works.
    ScratchCamera noNode(module, UniqueDevicePath(L"vid_7b22&pid_1b13"), L"noxunode");
    ASSERT_EQ(S_OK, noNode.LoadResult());
    ULONG none = 0;
    EXPECT_FALSE(LastDeviceSpecificNode(noNode.Filter(), &none));
    EXPECT_EQ(BridgeIdValue, HostOf(noNode.Filter(), false).ReadBridge(BridgeIdRegister));

    ScratchCamera badBridge(module, UniqueDevicePath(L"vid_7b22&pid_1b13"), L"badbridge");
    ASSERT_EQ(S_OK, badBridge.LoadResult());
    EXPECT_NE(BridgeIdValue, HostOf(badBridge.Filter(), true).ReadBridge(BridgeIdRegister));
}
