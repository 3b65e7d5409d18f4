// The camera function library against the test bed's simulated cameras, called as a program
// outside the build would call it (glint_a.dll, GetProcAddress, cdecl). What it did is checked
// through its own answers and on the simulated hardware itself.
#include <gtest/gtest.h>

#include <glimmora/CameraConfig.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Eeprom.h"
#include "FileUtil.h"
#include "ImageSensor.h"
#include "LibraryCaller.h"
#include "TestbedScenario.h"
#include "VideoProcAmpModel.h"

using namespace kavrel_test;
using namespace glimmora;

namespace {

// The camera most tests use: entry 6 of the supported list.
const wchar_t kCameraIds[] = L"VID_7C33&PID_2C06";
const uint16_t kDescriptorAddress = kEepromStringBase + testbed::Eeprom::kFactoryStringOffset;
const uint8_t kCanary = 0xCC;

std::vector<uint8_t> RomBytes(testbed::CameraHardware& hw, uint16_t address, size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(hw.Rom().Read(static_cast<uint16_t>(address + i)));
    return bytes;
}

// One camera of the given personality options, fresh hardware, the library loaded.
class CameraFixture {
protected:
    // Empty, or what went wrong.
    std::string Start(const std::wstring& options) {
        m_scenario = std::make_unique<TestbedScenario>(L"--camera 6" + (options.empty() ? L"" : L"," + options));
        std::string why;
        if (!m_scenario->Installed(&why)) return why;
        m_library = std::make_unique<LibraryCaller>();
        if (!m_library->Ready(&why)) return why;
        m_hardware = TestbedScenario::Hardware(kCameraIds);
        return std::string();
    }
    void Stop() {
        m_hardware.reset();
        m_library.reset();
        m_scenario.reset();
    }

    LibraryCaller& Lib() { return *m_library; }
    testbed::CameraHardware& Hw() { return *m_hardware; }

    // As at power-on: the EEPROM is write-protected until the library prepares it.
    void ProtectEeprom() {
        ASSERT_TRUE(Hw().Bridge().Write(BridgeEepromWriteEnableRegister, 0x10));
        ASSERT_TRUE(Hw().Bridge().Write(BridgeEepromWriteProtectRegister, 0x24));
    }
    void ExpectEepromPreparedAndWidthOne() {
        EXPECT_EQ(0x14, Hw().Bridge().Read(BridgeEepromWriteEnableRegister)) << "FF98h bit 2 set, others kept";
        EXPECT_EQ(0x20, Hw().Bridge().Read(BridgeEepromWriteProtectRegister)) << "FF96h bit 2 clear, others kept";
        EXPECT_EQ(1, Hw().Bridge().Read(BridgeEepromWidthRegister));
    }

private:
    std::unique_ptr<TestbedScenario> m_scenario;
    std::unique_ptr<LibraryCaller> m_library;
    std::unique_ptr<testbed::CameraHardware> m_hardware;
};

}  // namespace

// --- in both access modes ----------------------------------------------------------------------

struct AccessCase {
    const char* name;
    const wchar_t* options;
};
// A topology with the extension unit's node gives access mode 2; without one (or without a
// topology) only IKsPropertySet with the 56-byte block reaches the unit: mode 1.
const AccessCase kAccessCases[] = {
    {"Node", L""},
    {"NodeAfterProcessingUnit", L"vpat0"},
    {"PropertySetWithoutNode", L"noxunode"},
    {"PropertySetWithoutTopology", L"notopology"},
};

class EitherAccessMode : public CameraFixture, public ::testing::TestWithParam<AccessCase> {
protected:
    void SetUp() override {
        const std::string why = Start(GetParam().options);
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override { Stop(); }
};

std::string AccessName(const ::testing::TestParamInfo<AccessCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, EitherAccessMode, ::testing::ValuesIn(kAccessCases), AccessName);

TEST_P(EitherAccessMode, CameraIsFound) {
    EXPECT_EQ(1, Lib().Initialize_DriverInterface());
    EXPECT_EQ(1, Lib().UnInitialize_DriverInterface());
}

TEST_P(EitherAccessMode, RegisterAccessByBusAndWidth) {
    // Bridge (bus 1): the low byte goes out, the width is ignored both ways.
    EXPECT_EQ(1, Lib().SetSensorRegister(1, 0x1200, 0, 0xAB5C, 3));
    EXPECT_EQ(0x5C, Hw().Bridge().Read(0x1200));
    WORD value = 0xFFFF;
    EXPECT_EQ(1, Lib().GetSensorRegister(1, 0x1200, 0, &value, 9));
    EXPECT_EQ(0x005C, value);

    // Image sensor (bus 0): one or two bytes.
    EXPECT_EQ(1, Lib().SetSensorRegister(0, 0x3000, 0, 0xABCD, 2));
    EXPECT_EQ(0xABCD, Hw().Sensor().Read(0x3000));
    EXPECT_EQ(1, Lib().GetSensorRegister(0, 0x3000, 0, &value, 2));
    EXPECT_EQ(0xABCD, value);
    EXPECT_EQ(1, Lib().GetSensorRegister(0, 0x3000, 0, &value, 1));
    EXPECT_EQ(0x00CD, value);
    EXPECT_EQ(1, Lib().SetSensorRegister(0, 0x3002, 0, 0x1234, 1));
    EXPECT_EQ(0x0034, Hw().Sensor().Read(0x3002));

    // Width 3 fails after the address (and, reading, the read) went to the camera.
    value = 0xBEEF;
    EXPECT_EQ(0, Lib().GetSensorRegister(0, 0x3004, 0, &value, 3));
    EXPECT_EQ(0xBEEF, value);
    EXPECT_EQ(0x3004, Hw().Unit().Address());
    EXPECT_EQ(0, Lib().SetSensorRegister(0, 0x3006, 0, 0x5555, 3));
    EXPECT_EQ(0x3006, Hw().Unit().Address());
    EXPECT_EQ(0, Hw().Sensor().Read(0x3006));

    // Bus 2: the camera is opened (the probe addresses the id register) and closed, nothing else.
    EXPECT_EQ(0, Lib().GetSensorRegister(2, 0x3000, 0, &value, 1));
    EXPECT_EQ(0xBEEF, value);
    EXPECT_EQ(BridgeIdRegister, Hw().Unit().Address());
    EXPECT_EQ(0, Lib().SetSensorRegister(2, 0x3000, 0, 0x1111, 2));
    EXPECT_EQ(0xABCD, Hw().Sensor().Read(0x3000));
}

TEST_P(EitherAccessMode, ArgumentsCountOnlyTheirLowBits) {
    ASSERT_TRUE(Hw().Sensor().Write(0x3000, 0xABCD));
    // A caller that pushes full 32-bit slots with garbage above the declared widths. On the
    // image sensor (bus 0) the width counts: 0xFFFFFF02 must read as 2, 0xFFFFFF01 as 1.
    using WideGet = int(__cdecl*)(DWORD, DWORD, DWORD, WORD*, DWORD);
    using WideSet = int(__cdecl*)(DWORD, DWORD, DWORD, DWORD, DWORD);
    const WideGet get = reinterpret_cast<WideGet>(reinterpret_cast<void*>(Lib().ByName("GetSensorRegister")));
    const WideSet set = reinterpret_cast<WideSet>(reinterpret_cast<void*>(Lib().ByName("SetSensorRegister")));
    WORD value = 0;
    EXPECT_EQ(1, get(0xFFFFFF00, 0xABCD3000, 0xDEADBEEF, &value, 0xFFFFFF02));
    EXPECT_EQ(0xABCD, value);
    EXPECT_EQ(1, get(0x12345600, 0x00013000, 0xDEADBEEF, &value, 0x00000101));
    EXPECT_EQ(0x00CD, value);
    EXPECT_EQ(1, set(0xFFFFFF00, 0xABCD3002, 0xDEADBEEF, 0x55661234, 0xFFFFFF02));
    EXPECT_EQ(0x1234, Hw().Sensor().Read(0x3002));
    EXPECT_EQ(1, set(0xFFFFFF00, 0xABCD3004, 0xDEADBEEF, 0x55661234, 0xFFFFFF01));
    EXPECT_EQ(0x0034, Hw().Sensor().Read(0x3004));
}

struct BlockCase {
    const char* name;
    uint16_t address;
    std::vector<uint8_t> bytes;
};

const BlockCase kBlockCases[] = {
    {"One", 0x1000, {0x42}},
    {"Even", 0x1010, {1, 2, 3, 4, 5, 6}},
    {"OddFromAnOddAddress", 0x1021, {0x11, 0x22, 0x33, 0x44, 0x55}},
    {"PastFFFFWraps", 0xFFFE, {0xA1, 0xA2, 0xA3}},
};

TEST_P(EitherAccessMode, EepromBlocks) {
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(c.name);
        const WORD count = static_cast<WORD>(c.bytes.size());
        ProtectEeprom();
        ASSERT_EQ(1, Lib().SetEEPROMRegister(c.address, count, c.bytes.data()));
        ExpectEepromPreparedAndWidthOne();
        EXPECT_EQ(c.bytes, RomBytes(Hw(), c.address, count));

        std::vector<uint8_t> got(count + 1, kCanary);
        ASSERT_EQ(1, Lib().GetEEPROMRegister(c.address, count, got.data()));
        EXPECT_EQ(kCanary, got[count]) << "wrote past the buffer";
        got.resize(count);
        EXPECT_EQ(c.bytes, got);
        EXPECT_EQ(1, Hw().Bridge().Read(BridgeEepromWidthRegister));
    }
    EXPECT_EQ(0xA3, Hw().Rom().Read(0x0000)) << "the odd last byte wrapped to 0000h";
}

TEST_P(EitherAccessMode, ManufacturerTextRoundTrip) {
    const std::string texts[] = {"K", std::string("Glimmora \xE9" "dition 2009, Kavrel Imaging!")};
    ASSERT_EQ(38u, texts[1].size());
    const std::vector<uint8_t> offsetBytes = RomBytes(Hw(), kEepromStringOffsetAddress, kEepromStringOffsetCount);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const int count = static_cast<int>(text.size());
        const size_t length = 2 + 2 * text.size();
        const uint8_t after = Hw().Rom().Read(static_cast<uint16_t>(kDescriptorAddress + length));
        ProtectEeprom();
        ASSERT_EQ(1, Lib().SetManufacturer(count, text.c_str()));
        ExpectEepromPreparedAndWidthOne();

        // A USB string descriptor of the text's bytes as UTF-16 code units, nothing else changed.
        std::vector<uint8_t> descriptor = {static_cast<uint8_t>(length), 3};
        for (char c : text) descriptor.insert(descriptor.end(), {static_cast<uint8_t>(c), 0});
        EXPECT_EQ(descriptor, RomBytes(Hw(), kDescriptorAddress, length));
        EXPECT_EQ(after, Hw().Rom().Read(static_cast<uint16_t>(kDescriptorAddress + length)));
        EXPECT_EQ(offsetBytes, RomBytes(Hw(), kEepromStringOffsetAddress, kEepromStringOffsetCount));

        char got[64];
        std::memset(got, kCanary, sizeof(got));
        int gotCount = -5;
        ASSERT_EQ(1, Lib().GetManufacturer(&gotCount, got));
        EXPECT_EQ(count, gotCount);
        EXPECT_EQ(text, std::string(got, text.size()));
        EXPECT_EQ(static_cast<char>(kCanary), got[text.size()]) << "no terminator, nothing past the text";

        std::memset(got, kCanary, sizeof(got));
        ASSERT_EQ(1, Lib().GetSerialNumber(0, got));
        EXPECT_EQ(text, std::string(got, text.size()));
        EXPECT_EQ(static_cast<char>(kCanary), got[text.size()]);
    }
}

// --- one camera with the extension unit's node --------------------------------------------------

class OneCamera : public CameraFixture, public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = Start(L"");
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override { Stop(); }
};

TEST_F(OneCamera, ManufacturerCountsOutsideOneTo38AreRefusedWithoutOpeningTheCamera) {
    WORD value = 0;
    ASSERT_EQ(1, Lib().GetSensorRegister(1, 0x1200, 0, &value, 1));
    ASSERT_EQ(0x1200, Hw().Unit().Address());
    const std::vector<uint8_t> before = RomBytes(Hw(), kDescriptorAddress, kStringDescriptorMaxLength + 2);
    const std::string text(40, 'x');
    for (int count : {0, 39, -1, 40}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(0, Lib().SetManufacturer(count, text.c_str()));
    }
    // Opening the camera would have addressed the bridge's id register.
    EXPECT_EQ(0x1200, Hw().Unit().Address());
    EXPECT_EQ(before, RomBytes(Hw(), kDescriptorAddress, kStringDescriptorMaxLength + 2));
}

struct DescriptorCase {
    const char* name;
    std::vector<uint8_t> descriptor;
    int result;
    int count;
    const char* text;
};

const DescriptorCase kDescriptorCases[] = {
    {"TooLong", {79, 3, 'A', 0, 'B', 0}, 0, 0, ""},
    {"NotAString", {10, 4, 'A', 0, 'B', 0, 'C', 0, 'D', 0}, 0, 0, ""},
    {"LengthZero", {0, 3, 'A', 0}, 1, -1, ""},
    {"OddLengthDropsTheHalfUnit", {7, 3, 'A', 0, 'B', 0, 'C'}, 1, 2, "AB"},
    {"HighBytesAreDropped", {6, 3, 'A', 0x30, 'B', 0x04}, 1, 2, "AB"},
};

TEST_F(OneCamera, StringDescriptorsAreCheckedBeforeTheirTextIsTaken) {
    for (const DescriptorCase& c : kDescriptorCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, Lib().SetEEPROMRegister(kDescriptorAddress, static_cast<WORD>(c.descriptor.size()),
                                             c.descriptor.data()));
        char text[64];
        std::memset(text, kCanary, sizeof(text));
        int count = -5;
        EXPECT_EQ(c.result, Lib().GetManufacturer(&count, text));
        EXPECT_EQ(c.count, count);
        const size_t chars = std::strlen(c.text);
        if (chars == 0) {
            EXPECT_EQ(0, text[0]) << "the preset first byte";
        }
        EXPECT_EQ(c.text, std::string(text, chars));
        for (size_t i = chars == 0 ? 1 : chars; i < sizeof(text); ++i)
            ASSERT_EQ(static_cast<char>(kCanary), text[i]) << "byte " << i;

        std::memset(text, kCanary, sizeof(text));
        EXPECT_EQ(c.result, Lib().GetSerialNumber(0, text));
        if (chars == 0) {
            EXPECT_EQ(0, text[0]);
        }
        EXPECT_EQ(c.text, std::string(text, chars));
    }
}

TEST_F(OneCamera, LongestDescriptorGivesAll38Characters) {
    std::vector<uint8_t> descriptor = {78, 3};
    for (int i = 0; i < 38; ++i) descriptor.insert(descriptor.end(), {static_cast<uint8_t>('a' + i % 26), 0});
    ASSERT_EQ(1, Lib().SetEEPROMRegister(kDescriptorAddress, 78, descriptor.data()));
    char text[64];
    std::memset(text, kCanary, sizeof(text));
    int count = 0;
    ASSERT_EQ(1, Lib().GetManufacturer(&count, text));
    EXPECT_EQ(38, count);
    EXPECT_EQ('l', text[37]);
    EXPECT_EQ(static_cast<char>(kCanary), text[38]);
}

TEST_F(OneCamera, FirmwareVersionByteOrder) {
    BYTE version[8];
    std::memset(version, kCanary, sizeof(version));
    ASSERT_EQ(1, Lib().GetFWVersion(0, version));
    const BYTE factory[8] = {0, 0x01, 0, 0x07, kCanary, kCanary, kCanary, kCanary};
    EXPECT_EQ(0, std::memcmp(factory, version, sizeof(version)));

    const BYTE bytes[2] = {0x12, 0x34};
    ASSERT_EQ(1, Lib().SetEEPROMRegister(kEepromFirmwareVersionAddress, 2, bytes));
    ASSERT_EQ(1, Lib().GetFWVersion(0, version));
    const BYTE written[4] = {0, 0x34, 0, 0x12};
    EXPECT_EQ(0, std::memcmp(written, version, 4));
}

TEST_F(OneCamera, SensorVersion) {
    EXPECT_EQ(testbed::ImageSensor::kVersion, Lib().GetSensorVersion());
    EXPECT_EQ(SensorVersionPostValue, Hw().Bridge().Read(SensorVersionRegister)) << "the bracket is closed again";
}

TEST_F(OneCamera, PowerLineFrequency) {
    for (LONG frequency : {1L, 2L}) {
        SCOPED_TRACE(frequency);
        ASSERT_EQ(1, Lib().SetPowerLineFrequency(frequency));
        LONG value = 0;
        LONG flags = 0;
        ASSERT_EQ(S_OK, Hw().ProcAmp().Get(testbed::VideoProcAmpModel::kPowerlineFrequency, &value, &flags));
        EXPECT_EQ(frequency, value);
        EXPECT_EQ(VideoProcAmp_Flags_Manual, flags);
        value = 0;
        ASSERT_EQ(1, Lib().GetPowerLineFrequency(&value));
        EXPECT_EQ(frequency, value);
    }
    // The library passes any value on; this camera refuses one outside its range.
    EXPECT_EQ(0, Lib().SetPowerLineFrequency(7));
    LONG value = -1;
    ASSERT_EQ(1, Lib().GetPowerLineFrequency(&value));
    EXPECT_EQ(2, value);
}

TEST_F(OneCamera, WithoutTheSignatureStringAndVersionFunctionsRefuseAndWriteNothing) {
    const BYTE broken[][4] = {{0, 0, 0, 0}, {0x56, 0x09, 0x55, 0xAB}};
    for (const auto& signature : broken) {
        ASSERT_EQ(1, Lib().SetEEPROMRegister(0, 4, signature));
        ProtectEeprom();
        const std::vector<uint8_t> before = RomBytes(Hw(), 0, kDescriptorAddress + kStringDescriptorMaxLength);

        char text[64];
        std::memset(text, kCanary, sizeof(text));
        int count = -5;
        EXPECT_EQ(0, Lib().GetManufacturer(&count, text));
        EXPECT_EQ(0, count);
        EXPECT_EQ(0, text[0]);
        EXPECT_EQ(static_cast<char>(kCanary), text[1]);

        std::memset(text, kCanary, sizeof(text));
        EXPECT_EQ(0, Lib().GetSerialNumber(0, text));
        EXPECT_EQ(0, text[0]);
        EXPECT_EQ(static_cast<char>(kCanary), text[1]);

        BYTE version[4];
        std::memset(version, kCanary, sizeof(version));
        EXPECT_EQ(0, Lib().GetFWVersion(0, version));
        EXPECT_EQ(0, version[0]);
        EXPECT_EQ(kCanary, version[1]);

        EXPECT_EQ(0, Lib().SetManufacturer(3, "abc"));
        // Not even prepared for writing.
        EXPECT_EQ(0x10, Hw().Bridge().Read(BridgeEepromWriteEnableRegister));
        EXPECT_EQ(0x24, Hw().Bridge().Read(BridgeEepromWriteProtectRegister));
        EXPECT_EQ(before, RomBytes(Hw(), 0, kDescriptorAddress + kStringDescriptorMaxLength));
    }
}

TEST_F(OneCamera, NoExportLeavesTheCameraOpen) {
    // COM unloads the camera's module only when none of its objects is alive any more.
    auto cameraModuleLoaded = [] {
        ::CoFreeUnusedLibrariesEx(0, 0);
        return ::GetModuleHandleW(L"tbcamera.ax") != nullptr;
    };
    WORD value = 0;
    char text[64] = {};
    int count = 0;
    BYTE bytes[4] = {};
    LONG frequency = 0;
    const struct {
        const char* name;
        int result;
        std::function<int()> call;
    } calls[] = {
        {"Initialize_DriverInterface", 1, [&] { return Lib().Initialize_DriverInterface(); }},
        {"GetSensorRegister", 1, [&] { return Lib().GetSensorRegister(1, 0x1200, 0, &value, 1); }},
        {"GetSensorRegister bus 2", 0, [&] { return Lib().GetSensorRegister(2, 0x1200, 0, &value, 1); }},
        {"SetSensorRegister", 1, [&] { return Lib().SetSensorRegister(0, 0x3000, 0, 1, 2); }},
        {"SetSensorRegister width 3", 0, [&] { return Lib().SetSensorRegister(0, 0x3000, 0, 1, 3); }},
        {"GetSerialNumber", 1, [&] { return Lib().GetSerialNumber(0, text); }},
        {"GetFWVersion", 1, [&] { return Lib().GetFWVersion(0, bytes); }},
        {"GetEEPROMRegister", 1, [&] { return Lib().GetEEPROMRegister(0x1000, 4, bytes); }},
        {"SetEEPROMRegister", 1, [&] { return Lib().SetEEPROMRegister(0x1000, 4, bytes); }},
        {"GetPowerLineFrequency", 1, [&] { return Lib().GetPowerLineFrequency(&frequency); }},
        {"SetPowerLineFrequency", 1, [&] { return Lib().SetPowerLineFrequency(1); }},
        {"SetPowerLineFrequency refused", 0, [&] { return Lib().SetPowerLineFrequency(7); }},
        {"GetManufacturer", 1, [&] { return Lib().GetManufacturer(&count, text); }},
        {"SetManufacturer", 1, [&] { return Lib().SetManufacturer(2, "ab"); }},
        {"GetSensorVersion", testbed::ImageSensor::kVersion, [&] { return Lib().GetSensorVersion(); }},
    };
    for (const auto& c : calls) {
        EXPECT_EQ(c.result, c.call()) << c.name;
        EXPECT_FALSE(cameraModuleLoaded()) << c.name << " left a camera object alive";
    }
}

// --- which camera the search takes ---------------------------------------------------------------

struct SearchCase {
    const char* name;
    const wchar_t* scenario;
    // The cameras in scenario order: USB ids and their occurrence among cameras of those ids.
    std::vector<std::pair<const wchar_t*, size_t>> cameras;
    int found;
    int answering;  // index into cameras of the one the library talks to; -1 for none
};

const wchar_t kUnsupportedIds[] = L"VID_7D44&PID_3D01";

const SearchCase kSearchCases[] = {
    {"NoCamera", L"--no-camera", {}, 0, -1},
    {"TheLastOfTwoDecides", L"--camera 6 --camera 6", {{kCameraIds, 0}, {kCameraIds, 1}}, 1, 1},
    {"FailedProbeOfTheLastClearsAnEarlierCamera", L"--camera 6 --camera 6,badbridge",
     {{kCameraIds, 0}, {kCameraIds, 1}}, 0, -1},
    {"FailedProbeOfTheFirstIsReplaced", L"--camera 6,badbridge --camera 6", {{kCameraIds, 0}, {kCameraIds, 1}}, 1,
     1},
    {"AnotherClassIdIsPassedOver", L"--camera 6 --camera 6,ownclsid", {{kCameraIds, 0}, {kCameraIds, 1}}, 1, 0},
    {"OnlyAnotherClassIdAfterAFailedProbe", L"--camera 6,badbridge --camera 6,ownclsid",
     {{kCameraIds, 0}, {kCameraIds, 1}}, 0, -1},
    {"AccessModesMayDiffer", L"--camera 6 --camera 6,noxunode", {{kCameraIds, 0}, {kCameraIds, 1}}, 1, 1},
    {"UsbIdsDoNotMatter", L"--camera 6 --camera u1", {{kCameraIds, 0}, {kUnsupportedIds, 0}}, 1, 1},
};

TEST(CameraSearch, TheLastMatchingCameraDecides) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(c.name);
        TestbedScenario scenario(c.scenario);
        std::string why;
        ASSERT_TRUE(scenario.Installed(&why)) << why;
        // Each camera's bridge register 1200h tells which one answers.
        for (size_t i = 0; i < c.cameras.size(); ++i) {
            auto hw = TestbedScenario::Hardware(c.cameras[i].first, c.cameras[i].second);
            ASSERT_TRUE(hw->Bridge().Write(0x1200, static_cast<uint8_t>(0xA0 + i)));
        }
        LibraryCaller library;
        ASSERT_TRUE(library.Ready(&why)) << why;
        EXPECT_EQ(c.found, library.Initialize_DriverInterface());
        WORD value = 0xBEEF;
        EXPECT_EQ(c.found, library.GetSensorRegister(1, 0x1200, 0, &value, 1));
        EXPECT_EQ(c.answering < 0 ? 0xBEEF : 0xA0 + c.answering, value);
    }
}

TEST(CameraSearch, WithoutACameraEveryCameraFunctionFailsAndWritesOnlyItsPresets) {
    for (const wchar_t* scenarioOptions : {L"--no-camera", L"--camera 6,badbridge"}) {
        SCOPED_TRACE(testing_support::Narrow(scenarioOptions));
        TestbedScenario scenario(scenarioOptions);
        std::string why;
        ASSERT_TRUE(scenario.Installed(&why)) << why;
        LibraryCaller library;
        ASSERT_TRUE(library.Ready(&why)) << why;

        EXPECT_EQ(0, library.Initialize_DriverInterface());
        EXPECT_EQ(1, library.UnInitialize_DriverInterface());
        WORD value = 0xBEEF;
        EXPECT_EQ(0, library.GetSensorRegister(1, 0x1200, 0, &value, 1));
        EXPECT_EQ(0xBEEF, value);
        EXPECT_EQ(0, library.SetSensorRegister(1, 0x1200, 0, 1, 1));
        char text[8];
        std::memset(text, kCanary, sizeof(text));
        EXPECT_EQ(0, library.GetSerialNumber(0, text));
        EXPECT_EQ(0, text[0]);
        EXPECT_EQ(static_cast<char>(kCanary), text[1]);
        BYTE version[4];
        std::memset(version, kCanary, sizeof(version));
        EXPECT_EQ(0, library.GetFWVersion(0, version));
        EXPECT_EQ(0, version[0]);
        EXPECT_EQ(kCanary, version[1]);
        BYTE block[4];
        std::memset(block, kCanary, sizeof(block));
        EXPECT_EQ(0, library.GetEEPROMRegister(0, 4, block));
        EXPECT_EQ(kCanary, block[0]);
        EXPECT_EQ(0, library.SetEEPROMRegister(0, 4, block));
        LONG frequency = -5;
        EXPECT_EQ(0, library.GetPowerLineFrequency(&frequency));
        EXPECT_EQ(-5, frequency);
        EXPECT_EQ(0, library.SetPowerLineFrequency(1));
        int count = -5;
        std::memset(text, kCanary, sizeof(text));
        EXPECT_EQ(0, library.GetManufacturer(&count, text));
        EXPECT_EQ(0, count);
        EXPECT_EQ(0, text[0]);
        EXPECT_EQ(0, library.SetManufacturer(3, "abc"));
        EXPECT_EQ(0, library.GetSensorVersion());
        int area = 0;
        EXPECT_EQ(1, library.GetAreaCodeFrequency(&area));
    }
}
