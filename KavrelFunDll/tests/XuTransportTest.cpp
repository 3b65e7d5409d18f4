// The library's transfers seen from the device side, in both access modes: what goes over the
// extension unit for register and EEPROM access, and what the library makes of failed, empty or
// scribbled answers, which the simulated cameras never give.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <cstring>
#include <vector>

#include "CameraDevice.h"
#include "CameraOperations.h"
#include "FakeXuCamera.h"
#include "ImageSensor.h"
#include "XuTransport.h"

using namespace kavrel;
using namespace kavrel_test;
using Microsoft::WRL::ComPtr;

namespace {

class XuTransportTest : public ::testing::TestWithParam<LONG> {
protected:
    void SetUp() override {
        m_camera = FakeXuCamera::Create();
        CameraKsControl = m_camera.Get();
        CameraKsPropertySet = m_camera.Get();
        XuAccessMode = GetParam();
        XuNodeId = m_camera->ExtensionNode();
    }
    void TearDown() override { CloseCameraDevice(); }

    FakeXuCamera& Camera() { return *m_camera.Get(); }

private:
    ComPtr<FakeXuCamera> m_camera;
};

std::string ModeName(const ::testing::TestParamInfo<LONG>& info) {
    return info.param == XuAccessPropertySet ? "PropertySet" : "Node";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Modes, XuTransportTest, ::testing::Values(XuAccessPropertySet, XuAccessNode), ModeName);

TEST_P(XuTransportTest, RegistersAndEepromReachTheDevice) {
    ASSERT_EQ(1, WriteBridgeRegister(0x1200, 0x5A));
    uint8_t value = 0;
    ASSERT_EQ(1, ReadBridgeRegister(0x1200, &value));
    EXPECT_EQ(0x5A, value);
    EXPECT_EQ(0x5A, Camera().Hardware().Bridge().Read(0x1200));

    uint8_t signature[4] = {};
    ASSERT_EQ(1, ReadEepromBlock(0, 4, signature));
    EXPECT_EQ(0, std::memcmp(signature, glimmora::EEPROM_SIGNATURE, 4));
}

TEST_P(XuTransportTest, FailedReadGivesZerosAndEmptyReadGivesZeros) {
    uint8_t data[2] = {0x11, 0x22};
    Camera().FailTransfer(0);
    EXPECT_EQ(0, ReadXuControl(glimmora::XU_BRIDGE_READ, data));
    EXPECT_EQ(0, data[0]);
    EXPECT_EQ(0, data[1]);

    Camera().FailTransfer(-1);
    Camera().AnswerReadsEmpty(true);
    data[0] = 0x11;
    data[1] = 0x22;
    EXPECT_EQ(1, ReadXuControl(glimmora::XU_SENSOR_DATA, data));
    EXPECT_EQ(0, data[0]);
    EXPECT_EQ(0, data[1]);
}

struct BlockCase {
    const char* name;
    bool write;
    uint16_t address;
    std::vector<uint8_t> bytes;  // written, or expected back
    const char* trace;
};

// Power-on bridge values: FF98h 10h, FF96h 24h; a write prepares them as 14h and 20h.
const BlockCase kBlockCases[] = {
    {"ReadNone", false, 0x0100, {}, "A9023 B02 A0100 A9023 B01"},
    {"ReadOneLeavesTheWidthAlone", false, 0x0000, {0x56}, "A0000 e"},
    {"ReadOddEndsWithOneByte", false, 0x0001, {0x09, 0x55, 0xAA}, "A9023 B02 A0001 e A9023 B01 A0003 e"},
    {"ReadPastFFFFWrapsForTheLastByte", false, 0xFFFE, {0xFF, 0xFF, 0x56},
     "A9023 B02 AFFFE e A9023 B01 A0000 e"},
    {"WriteOne", true, 0x0100, {0x44}, "AFF98 b AFF98 B14 AFF96 b AFF96 B20 A0100 E4400"},
    {"WriteOdd", true, 0x0100, {0x11, 0x22, 0x33},
     "AFF98 b AFF98 B14 AFF96 b AFF96 B20 A9023 B02 A0100 E1122 A9023 B01 A0102 E3300"},
};

TEST_P(XuTransportTest, EepromBlockTransfers) {
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(c.name);
        Camera().ClearTrace();
        const uint16_t count = static_cast<uint16_t>(c.bytes.size());
        if (c.write) {
            ASSERT_EQ(1, WriteEepromBlock(c.address, count, c.bytes.data()));
            for (uint16_t i = 0; i < count; ++i)
                EXPECT_EQ(c.bytes[i], Camera().Hardware().Rom().Read(static_cast<uint16_t>(c.address + i)));
        } else {
            std::vector<uint8_t> got(count + 1, 0xCC);
            ASSERT_EQ(1, ReadEepromBlock(c.address, count, got.data()));
            EXPECT_EQ(0xCC, got[count]) << "wrote past the block";
            got.resize(count);
            EXPECT_EQ(c.bytes, got);
        }
        EXPECT_EQ(c.trace, Camera().Trace());
        EXPECT_EQ(1, Camera().Hardware().Bridge().Read(glimmora::BridgeEepromWidthRegister));
    }
}

TEST_P(XuTransportTest, FailedTransfersInABlockLeaveZerosAndStillSucceed) {
    uint8_t bytes[4] = {0xCC, 0xCC, 0xCC, 0xCC};
    Camera().FailTransfer(3);  // the first pair: after width, B02 and the address
    ASSERT_EQ(1, ReadEepromBlock(0x0000, 4, bytes));
    // The failed pair never reached the device, so its address did not move on.
    const uint8_t expected[4] = {0, 0, 0x56, 0x09};
    EXPECT_EQ(0, std::memcmp(expected, bytes, 4));
}

struct RegisterCase {
    const char* name;
    bool write;
    uint8_t bus;
    uint8_t width;
    int result;
    uint16_t value;  // expected back (reads) or written (writes)
    const char* trace;
};

// Sensor register 1234h holds 0A0Bh, bridge register 1234h holds 5Ch.
const RegisterCase kRegisterCases[] = {
    {"SensorByte", false, 0, 1, 1, 0x000B, "A1234 s"},
    {"SensorWord", false, 0, 2, 1, 0x0A0B, "A1234 s"},
    {"SensorWidth3ReadsThenFails", false, 0, 3, 0, 0xBEEF, "A1234 s"},
    {"BridgeIgnoresTheWidth", false, 1, 7, 1, 0x005C, "A1234 b"},
    {"Bus2TouchesNothing", false, 2, 1, 0, 0xBEEF, ""},
    {"WriteSensorByte", true, 0, 1, 1, 0x0C0D, "A1234 S0D00"},
    {"WriteSensorWord", true, 0, 2, 1, 0x0C0D, "A1234 S0D0C"},
    {"WriteSensorWidth3SendsOnlyTheAddress", true, 0, 3, 0, 0x0C0D, "A1234"},
    {"WriteBridgeSendsTheLowByte", true, 1, 2, 1, 0x0C0D, "A1234 B0D"},
    {"WriteBus2TouchesNothing", true, 2, 1, 0, 0x0C0D, ""},
};

TEST_P(XuTransportTest, RegisterAccessByBusAndWidth) {
    for (const RegisterCase& c : kRegisterCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Camera().Hardware().Sensor().Write(0x1234, 0x0A0B));
        ASSERT_TRUE(Camera().Hardware().Bridge().Write(0x1234, 0x5C));
        Camera().ClearTrace();
        if (c.write) {
            EXPECT_EQ(c.result, WriteRegister(c.bus, 0x1234, c.value, c.width));
        } else {
            uint16_t value = 0xBEEF;
            EXPECT_EQ(c.result, ReadRegister(c.bus, 0x1234, &value, c.width));
            EXPECT_EQ(c.value, value);
        }
        EXPECT_EQ(c.trace, Camera().Trace());
    }
}

TEST_P(XuTransportTest, RegisterAccessFailsWithAnyFailedTransfer) {
    for (int failing = 0; failing < 2; ++failing) {
        for (uint8_t bus = 0; bus < 2; ++bus) {
            SCOPED_TRACE(testing::Message() << "bus " << int(bus) << ", transfer " << failing);
            uint16_t value = 0xBEEF;
            Camera().FailTransfer(failing);
            EXPECT_EQ(0, ReadRegister(bus, 0x1234, &value, 2));
            EXPECT_EQ(0xBEEF, value);
            Camera().FailTransfer(failing);
            EXPECT_EQ(0, WriteRegister(bus, 0x1234, 0x0101, 2));
        }
    }
}

TEST_P(XuTransportTest, SensorVersionIsZeroWhenAnyOfItsTransfersFails) {
    const size_t before = Camera().TransferCount();
    ASSERT_EQ(testbed::ImageSensor::kVersion, ReadSensorVersion());
    const size_t transfers = Camera().TransferCount() - before;
    ASSERT_EQ(8u, transfers);
    EXPECT_EQ(glimmora::SensorVersionPostValue, Camera().Hardware().Bridge().Read(glimmora::SensorVersionRegister));

    for (size_t failing = 0; failing < transfers; ++failing) {
        SCOPED_TRACE(testing::Message() << "transfer " << failing);
        Camera().FailTransfer(static_cast<int>(failing));
        EXPECT_EQ(0, ReadSensorVersion());
    }
}

TEST(XuTransportClosedTest, NothingReachesADeviceThatIsNotOpen) {
    ComPtr<FakeXuCamera> camera = FakeXuCamera::Create();
    CameraKsControl = camera.Get();
    CameraKsPropertySet = camera.Get();
    for (LONG mode : {LONG(XuAccessNone), LONG(-1)}) {
        XuAccessMode = mode;
        uint8_t data[2] = {0x11, 0x22};
        uint8_t byte = 0x33;
        EXPECT_EQ(0, ReadXuControl(glimmora::XU_BRIDGE_READ, data));
        EXPECT_EQ(0, WriteXuControl(glimmora::XU_BRIDGE_WRITE, data));
        EXPECT_EQ(0, ReadBridgeRegister(0x1200, &byte));
        EXPECT_EQ(0, WriteBridgeRegister(0x1200, 1));
        EXPECT_EQ(0, ReadEepromBlock(0, 2, data));
        EXPECT_EQ(0, WriteEepromBlock(0, 2, data));
        EXPECT_EQ(0x33, byte);
    }
    EXPECT_EQ("", camera->Trace());
    CloseCameraDevice();
}
