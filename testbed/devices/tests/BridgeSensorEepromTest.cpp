// Power-on and factory state of the camera's chips, as a host finds them before writing
// anything.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <string>

#include "BridgeChip.h"
#include "Eeprom.h"
#include "ImageSensor.h"
#include "MemoryHardwareState.h"

using namespace glimmora;
using namespace testbed;

TEST(BridgeChipTest, PowerOnValues) {
    MemoryHardwareState state;
    BridgeChip bridge(state, BridgeIdValue);
    EXPECT_EQ(BridgeIdValue, bridge.Read(BridgeIdRegister));
    EXPECT_EQ(1, bridge.Read(BridgeEepromWidthRegister));
    EXPECT_TRUE(bridge.Read(BridgeEepromWriteProtectRegister) & BridgeEepromPrepareBit);
    EXPECT_FALSE(bridge.Read(BridgeEepromWriteEnableRegister) & BridgeEepromPrepareBit);
    EXPECT_EQ(SensorVersionPostValue, bridge.Read(SensorVersionRegister));
    EXPECT_EQ(0, bridge.Read(0x0000));
    EXPECT_EQ(0u, state.ValueCount()) << "reading stores nothing";
}

TEST(BridgeChipTest, AFailedStoreIsReported) {
    MemoryHardwareState state;
    BridgeChip bridge(state, BridgeIdValue);
    state.FailStores(true);
    EXPECT_FALSE(bridge.Write(0x1234, 1));
    EXPECT_EQ(0, bridge.Read(0x1234));
}

TEST(EepromTest, FactoryContentFollowsTheLayout) {
    const std::vector<uint8_t> image = Eeprom::FactoryImage();
    ASSERT_EQ(kEepromSize, image.size());
    EXPECT_TRUE(std::equal(std::begin(EEPROM_SIGNATURE), std::end(EEPROM_SIGNATURE), image.begin()));

    unsigned sum = 0;
    for (int i = 0; i < kEepromStringOffsetCount; ++i) sum += image[kEepromStringOffsetAddress + i];
    EXPECT_EQ(Eeprom::kFactoryStringOffset, sum);
    EXPECT_EQ(0x07, image[kEepromFirmwareVersionAddress]);
    EXPECT_EQ(0x01, image[kEepromFirmwareVersionAddress + 1]);

    const uint8_t* descriptor = &image[kEepromStringBase + sum];
    ASSERT_LE(descriptor[0], kStringDescriptorMaxLength);
    EXPECT_EQ(kStringDescriptorType, descriptor[1]);
    std::wstring text;
    for (int i = 2; i + 1 < descriptor[0]; i += 2)
        text += static_cast<wchar_t>(descriptor[i] | (descriptor[i + 1] << 8));
    EXPECT_EQ(std::wstring(Eeprom::kFactoryManufacturer), text);
    EXPECT_EQ(0xFF, image[kEepromStringBase + sum + descriptor[0]]) << "erased after the descriptor";
    EXPECT_EQ(0xFF, image[0xFFFF]);
}

TEST(EepromTest, FirstWriteToAPageKeepsItsFactoryNeighbours) {
    MemoryHardwareState state;
    BridgeChip bridge(state, BridgeIdValue);
    Eeprom eeprom(state, bridge);
    ASSERT_TRUE(bridge.Write(BridgeEepromWriteEnableRegister, BridgeEepromPrepareBit));
    ASSERT_TRUE(bridge.Write(BridgeEepromWriteProtectRegister, 0));
    ASSERT_TRUE(eeprom.WriteEnabled());
    ASSERT_TRUE(eeprom.Write(0x0002, 0x00));
    EXPECT_EQ(0x56, eeprom.Read(0x0000));
    EXPECT_EQ(0x00, eeprom.Read(0x0002));
    EXPECT_EQ(0xAA, eeprom.Read(0x0003));
    EXPECT_EQ(0xFF, eeprom.Read(0x00FF));
}

TEST(ImageSensorTest, VersionRegistersAnswerOnlyWhileSelected) {
    MemoryHardwareState state;
    BridgeChip bridge(state, BridgeIdValue);
    ImageSensor sensor(state, bridge);
    ASSERT_TRUE(sensor.Write(SensorVersionHighRegister, 0x0011));
    EXPECT_EQ(0x0011, sensor.Read(SensorVersionHighRegister));

    ASSERT_TRUE(bridge.Write(SensorVersionRegister, SensorVersionPreValue));
    EXPECT_EQ(ImageSensor::kVersion >> 8, sensor.Read(SensorVersionHighRegister));
    EXPECT_EQ(ImageSensor::kVersion & 0xFF, sensor.Read(SensorVersionLowRegister));
    ASSERT_TRUE(sensor.Write(SensorVersionLowRegister, 0x0077));
    EXPECT_EQ(ImageSensor::kVersion & 0xFF, sensor.Read(SensorVersionLowRegister)) << "read-only while selected";

    ASSERT_TRUE(bridge.Write(SensorVersionRegister, SensorVersionPostValue));
    EXPECT_EQ(0x0011, sensor.Read(SensorVersionHighRegister));
    EXPECT_EQ(0x0000, sensor.Read(SensorVersionLowRegister));
}
