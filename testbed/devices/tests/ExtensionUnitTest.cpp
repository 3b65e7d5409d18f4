// The extension unit seen from a host: both access modes, the register and EEPROM transfers
// the camera function library makes, and the requests a driver refuses.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <cstring>
#include <memory>
#include <string>

#include "CameraHardware.h"
#include "MemoryHardwareState.h"
#include "XuHost.h"

using namespace glimmora;
using namespace testbed;
using testbed_test::AccessMode;
using testbed_test::XuHost;

namespace {

const wchar_t kPath[] =
    L"\\\\?\\usb#vid_7b22&pid_1b13&mi_00#7&1b2c3d4e&0&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

CameraPersonality MakePersonality(const std::wstring& options) {
    CameraPersonality p;
    std::wstring error;
    EXPECT_TRUE(CameraPersonality::Parse(kPath, options, &p, &error)) << testing::PrintToString(error);
    return p;
}

// One camera's hardware over memory; MakeInstance gives a second view of the same hardware,
// as a second COM instance of the same device would have.
class Camera {
public:
    explicit Camera(const std::wstring& options = L"") : m_personality(MakePersonality(options)) {
        m_hardware = MakeInstance();
    }
    std::unique_ptr<CameraHardware> MakeInstance() {
        struct Shared : HardwareState {
            explicit Shared(MemoryHardwareState& s) : state(s) {}
            bool Load(const std::wstring& n, void* d, size_t z) override { return state.Load(n, d, z); }
            bool Store(const std::wstring& n, const void* d, size_t z) override { return state.Store(n, d, z); }
            MemoryHardwareState& state;
        };
        return std::make_unique<CameraHardware>(std::make_unique<Shared>(m_state), m_personality);
    }
    CameraHardware& Hw() { return *m_hardware; }
    MemoryHardwareState& State() { return m_state; }
    const CameraPersonality& Personality() const { return m_personality; }

private:
    CameraPersonality m_personality;
    MemoryHardwareState m_state;
    std::unique_ptr<CameraHardware> m_hardware;
};

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

// --- the host's transfers, in both access modes ---------------------------------------------

class XuHostTest : public testing::TestWithParam<AccessMode> {
protected:
    Camera camera;
    XuHost Host() { return XuHost(camera.Hw().Transport(), GetParam(), 3); }
};

TEST_P(XuHostTest, BridgeProbeReadsTheIdValue) {
    XuHost host = Host();
    EXPECT_EQ(BridgeIdValue, host.ReadBridge(BridgeIdRegister));
    // The probe register is read-only.
    host.WriteBridge(BridgeIdRegister, 0x00);
    EXPECT_EQ(BridgeIdValue, host.ReadBridge(BridgeIdRegister));
}

TEST_P(XuHostTest, BridgeRegistersKeepTheirValueAcrossInstances) {
    Host().WriteBridge(0x2001, 0x5C);
    auto second = camera.MakeInstance();
    XuHost other(second->Transport(), GetParam(), 3);
    EXPECT_EQ(0x5C, other.ReadBridge(0x2001));
    EXPECT_EQ(0, other.ReadBridge(0x2002));
}

TEST_P(XuHostTest, EepromBlocksOfEveryLengthReadTheFactoryContent) {
    XuHost host = Host();
    const std::vector<uint8_t> factory = Eeprom::FactoryImage();
    for (uint16_t count : {0, 1, 2, 3, 8, 78, 79}) {
        SCOPED_TRACE(count);
        const uint16_t address = kEepromStringBase + Eeprom::kFactoryStringOffset;
        std::vector<uint8_t> expected(factory.begin() + address, factory.begin() + address + count);
        EXPECT_EQ(expected, host.ReadEeprom(address, count));
        EXPECT_EQ(1, host.ReadBridge(BridgeEepromWidthRegister)) << "width back at 1";
    }
}

TEST_P(XuHostTest, EepromWriteNeedsThePreparationAndPersists) {
    XuHost host = Host();
    // Without the preparation the part is write-protected.
    host.Write(XU_ADDRESS, 0x00, 0x10);
    host.Write(XU_EEPROM_DATA, 0x11, 0x00);
    EXPECT_EQ(0xFF, host.ReadEeprom(0x1000, 1)[0]);

    const std::vector<uint8_t> text = Bytes("Glimmora!");  // odd length: pairs, then one byte
    host.WriteEeprom(0x1000, text);
    EXPECT_EQ(text, host.ReadEeprom(0x1000, static_cast<uint16_t>(text.size())));
    EXPECT_EQ(0xFF, host.ReadEeprom(0x1009, 1)[0]) << "nothing written past the block";
    EXPECT_TRUE(host.ReadBridge(BridgeEepromWriteEnableRegister) & BridgeEepromPrepareBit);
    EXPECT_FALSE(host.ReadBridge(BridgeEepromWriteProtectRegister) & BridgeEepromPrepareBit);
    // The other bits of the two registers are left as they were.
    EXPECT_EQ(0x14, host.ReadBridge(BridgeEepromWriteEnableRegister));
    EXPECT_EQ(0x20, host.ReadBridge(BridgeEepromWriteProtectRegister));

    auto second = camera.MakeInstance();
    XuHost other(second->Transport(), GetParam(), 3);
    EXPECT_EQ(text, other.ReadEeprom(0x1000, static_cast<uint16_t>(text.size())));
}

TEST_P(XuHostTest, EepromBlockWrapsPastTheLastAddress) {
    XuHost host = Host();
    host.WriteEeprom(0xFFFE, {0xA1, 0xA2, 0xA3});
    EXPECT_EQ(0xA1, host.ReadEeprom(0xFFFE, 1)[0]);
    EXPECT_EQ(0xA2, host.ReadEeprom(0xFFFF, 1)[0]);
    EXPECT_EQ(0xA3, host.ReadEeprom(0x0000, 1)[0]) << "odd last byte at address + count - 1, wrapped";
    EXPECT_EQ((std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0x09}), host.ReadEeprom(0xFFFE, 4));
}

TEST_P(XuHostTest, SensorVersionNeedsTheBracket) {
    XuHost host = Host();
    EXPECT_EQ(ImageSensor::kVersion, host.SensorVersion());
    EXPECT_EQ(SensorVersionPostValue, host.ReadBridge(SensorVersionRegister));
    // Without the bracket the two registers are plain registers.
    uint8_t data[2];
    host.Write(XU_ADDRESS, SensorVersionHighRegister & 0xFF, 0);
    ASSERT_EQ(S_OK, host.Read(XU_SENSOR_DATA, data));
    EXPECT_EQ(0, data[0]);
}

TEST_P(XuHostTest, SensorRegistersAreSixteenBits) {
    XuHost host = Host();
    host.Write(XU_ADDRESS, 0x20, 0x30);
    ASSERT_EQ(S_OK, host.Write(XU_SENSOR_DATA, 0x34, 0x12));
    uint8_t data[2];
    host.Write(XU_ADDRESS, 0x20, 0x30);
    ASSERT_EQ(S_OK, host.Read(XU_SENSOR_DATA, data));
    EXPECT_EQ(0x34, data[0]);
    EXPECT_EQ(0x12, data[1]);
    // An 8-bit write sends 0 as the high byte.
    ASSERT_EQ(S_OK, host.Write(XU_SENSOR_DATA, 0x56, 0x00));
    ASSERT_EQ(S_OK, host.Read(XU_SENSOR_DATA, data));
    EXPECT_EQ(0x56, data[0]);
    EXPECT_EQ(0x00, data[1]);
}

TEST_P(XuHostTest, ControlDirectionsAndUnknownSelectors) {
    XuHost host = Host();
    uint8_t data[2];
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION), host.Read(XU_ADDRESS, data));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION), host.Read(XU_BRIDGE_WRITE, data));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_FUNCTION), host.Write(XU_BRIDGE_READ, 1, 0));
    for (ULONG selector : {1ul, 7ul, 12ul, 14ul}) {
        SCOPED_TRACE(selector);
        EXPECT_EQ(E_PROP_ID_UNSUPPORTED, host.Read(selector, data));
        EXPECT_EQ(E_PROP_ID_UNSUPPORTED, host.Write(selector, 0, 0));
    }
}

TEST_P(XuHostTest, AStateThatCannotBeStoredFailsTheTransfer) {
    XuHost host = Host();
    camera.State().FailStores(true);
    EXPECT_EQ(E_FAIL, host.Write(XU_ADDRESS, 0x01, 0x20));
}

INSTANTIATE_TEST_SUITE_P(BothModes, XuHostTest, testing::Values(AccessMode::PropertySet, AccessMode::NodeControl),
                         [](const testing::TestParamInfo<AccessMode>& info) {
                             return info.param == AccessMode::PropertySet ? "Mode1PropertySet" : "Mode2NodeControl";
                         });

// --- the EEPROM data port itself ---------------------------------------------------------------

TEST(ExtensionUnitTest, EepromPortMovesTheAddressByTheTransferWidth) {
    Camera camera;
    ExtensionUnit& unit = camera.Hw().Unit();
    const uint8_t address[2] = {0x30, 0x02};  // 230h
    ASSERT_EQ(S_OK, unit.Set(XU_ADDRESS, address));
    uint8_t data[2];
    ASSERT_EQ(S_OK, unit.Get(XU_EEPROM_DATA, data));
    EXPECT_EQ(0x02, data[0]);
    EXPECT_EQ(0x00, data[1]) << "one byte while the width is 1";
    EXPECT_EQ(0x231, unit.Address());

    ASSERT_TRUE(camera.Hw().Bridge().Write(BridgeEepromWidthRegister, 2));
    ASSERT_EQ(S_OK, unit.Get(XU_EEPROM_DATA, data));
    EXPECT_EQ(0x04, data[0]);
    EXPECT_EQ(0x06, data[1]);
    EXPECT_EQ(0x233, unit.Address());
    // Bridge and sensor accesses leave the address where it is.
    ASSERT_EQ(S_OK, unit.Get(XU_BRIDGE_READ, data));
    ASSERT_EQ(S_OK, unit.Get(XU_SENSOR_DATA, data));
    EXPECT_EQ(0x233, unit.Address());
}

// --- requests a driver refuses -----------------------------------------------------------------

namespace {

KSP_NODE NodeRequest(ULONG selector, ULONG flags, ULONG node) {
    KSP_NODE request = {};
    request.Property.Set = kXuPropertySet;
    request.Property.Id = selector;
    request.Property.Flags = flags;
    request.NodeId = node;
    return request;
}

}  // namespace

TEST(ExtensionUnitTransportTest, NodeRequestsAreChecked) {
    Camera camera;
    ExtensionUnitTransport& transport = camera.Hw().Transport();
    uint8_t data[2] = {0, 0};
    ULONG returned = 99;

    struct Case {
        const char* name;
        KSP_NODE request;
        ULONG propertyLength;
        ULONG dataLength;
        HRESULT expected;
        ULONG expectedReturned;
    };
    KSP_NODE otherSet = NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 3);
    otherSet.Property.Set = PROPSETID_VIDCAP_VIDEOPROCAMP;
    const Case cases[] = {
        {"served", NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 3), sizeof(KSP_NODE), 2, S_OK, 2},
        {"first extension unit", NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 2), sizeof(KSP_NODE), 2,
         E_PROP_SET_UNSUPPORTED, 0},
        {"processing node", NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 1), sizeof(KSP_NODE), 2,
         E_PROP_SET_UNSUPPORTED, 0},
        {"no such node", NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 40), sizeof(KSP_NODE), 2,
         E_PROP_SET_UNSUPPORTED, 0},
        {"filter level", NodeRequest(XU_BRIDGE_READ, KSPROPERTY_TYPE_GET, 3), sizeof(KSP_NODE), 2,
         E_PROP_SET_UNSUPPORTED, 0},
        {"other set", otherSet, sizeof(KSP_NODE), 2, E_PROP_SET_UNSUPPORTED, 0},
        {"short node", NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 3), sizeof(KSPROPERTY), 2, E_INVALIDARG, 0},
        {"short data", NodeRequest(XU_BRIDGE_READ, kXuNodeReadFlags, 3), sizeof(KSP_NODE), 1,
         HRESULT_FROM_WIN32(ERROR_MORE_DATA), 2},
        {"basic support", NodeRequest(XU_BRIDGE_READ, KSPROPERTY_TYPE_BASICSUPPORT | KSPROPERTY_TYPE_TOPOLOGY, 3),
         sizeof(KSP_NODE), 2, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), 0},
        {"unknown selector", NodeRequest(12, kXuNodeReadFlags, 3), sizeof(KSP_NODE), 2, E_PROP_ID_UNSUPPORTED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returned = 99;
        EXPECT_EQ(c.expected, transport.KsProperty(&c.request.Property, c.propertyLength, data, c.dataLength,
                                                   &returned));
        EXPECT_EQ(c.expectedReturned, returned);
    }
    EXPECT_EQ(E_INVALIDARG, transport.KsProperty(nullptr, 0, data, 2, &returned));
}

TEST(ExtensionUnitTransportTest, PropertySetBlocksAreChecked) {
    Camera camera;
    ExtensionUnitTransport& transport = camera.Hw().Transport();
    auto block = [](uint32_t id, uint32_t flags) {
        XuPropertyBlock b = {};
        b.set = kXuPropertySet;
        b.id = id;
        b.flags = flags;
        return b;
    };
    ULONG returned = 0;

    // The property id is the selector minus one: XU_ADDRESS travels as 7, XU_SENSOR_DATA as 12.
    XuPropertyBlock address = block(XU_ADDRESS - 1, kXuBlockWrite);
    address.value[0] = BridgeIdRegister & 0xFF;
    address.value[1] = BridgeIdRegister >> 8;
    ASSERT_EQ(S_OK, transport.PropertySetSet(kXuPropertySet, 7, &address, 56, &address, 56));
    XuPropertyBlock read = block(XU_BRIDGE_READ - 1, kXuBlockRead);
    std::memset(read.filler, 0, sizeof(read.filler));
    ASSERT_EQ(S_OK, transport.PropertySetGet(kXuPropertySet, 8, &read, 56, &read, 56, &returned));
    EXPECT_EQ(56u, returned);
    EXPECT_EQ(BridgeIdValue, read.value[0]);
    EXPECT_EQ(0, read.value[1]);
    EXPECT_EQ(kXuPropertySet, read.set) << "the block's request part is answered unchanged";
    EXPECT_EQ(8u, read.id);

    XuPropertyBlock b = block(8, kXuBlockRead);
    EXPECT_EQ(E_PROP_SET_UNSUPPORTED,
              transport.PropertySetGet(PROPSETID_VIDCAP_VIDEOPROCAMP, 8, &b, 56, &b, 56, &returned));
    b = block(XU_BRIDGE_READ, kXuBlockRead);  // selector instead of selector - 1 in the block
    EXPECT_EQ(E_INVALIDARG, transport.PropertySetGet(kXuPropertySet, 8, &b, 56, &b, 56, &returned));
    b = block(8, kXuBlockWrite);  // write flags on a read
    EXPECT_EQ(E_INVALIDARG, transport.PropertySetGet(kXuPropertySet, 8, &b, 56, &b, 56, &returned));
    b = block(8, kXuBlockRead);
    b.set = GUID_NULL;
    EXPECT_EQ(E_INVALIDARG, transport.PropertySetGet(kXuPropertySet, 8, &b, 56, &b, 56, &returned));
    b = block(8, kXuBlockRead);
    EXPECT_EQ(E_INVALIDARG, transport.PropertySetGet(kXuPropertySet, 8, &b, 52, &b, 56, &returned));
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_MORE_DATA),
              transport.PropertySetGet(kXuPropertySet, 8, &b, 56, &b, 24, &returned));
    EXPECT_EQ(56u, returned);
    b = block(11, kXuBlockRead);
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED, transport.PropertySetGet(kXuPropertySet, 11, &b, 56, &b, 56, &returned));
    b = block(9, kXuBlockWrite);
    EXPECT_EQ(E_INVALIDARG, transport.PropertySetSet(kXuPropertySet, 9, &b, 56, &b, 40));

    ULONG support = 0;
    ASSERT_EQ(S_OK, transport.QuerySupported(kXuPropertySet, XU_EEPROM_DATA - 1, &support));
    EXPECT_EQ(static_cast<ULONG>(KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET), support);
    ASSERT_EQ(S_OK, transport.QuerySupported(kXuPropertySet, XU_ADDRESS - 1, &support));
    EXPECT_EQ(static_cast<ULONG>(KSPROPERTY_SUPPORT_SET), support);
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED, transport.QuerySupported(kXuPropertySet, 11, &support)) << "no selector 12";
}

TEST(ExtensionUnitTransportTest, WithoutANodeOnlyThePropertySetReachesTheUnit) {
    Camera camera(L"noxunode");
    XuHost nodeHost(camera.Hw().Transport(), AccessMode::NodeControl, 3);
    XuHost setHost(camera.Hw().Transport(), AccessMode::PropertySet, 0);
    uint8_t data[2];
    EXPECT_EQ(E_PROP_SET_UNSUPPORTED, nodeHost.Read(XU_BRIDGE_READ, data));
    EXPECT_EQ(BridgeIdValue, setHost.ReadBridge(BridgeIdRegister));
}

TEST(ExtensionUnitTransportTest, ABadBridgeAnswersAnotherId) {
    Camera camera(L"badbridge");
    XuHost host(camera.Hw().Transport(), AccessMode::NodeControl, 3);
    EXPECT_NE(BridgeIdValue, host.ReadBridge(BridgeIdRegister));
}
