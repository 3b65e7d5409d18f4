// TestbedScenario: the simulated cameras one test needs, installed into the prefix with the
// test bed's registration tool (testbed_register.exe next to the test program) on fresh
// hardware; when it goes, the hardware is reset again and the tool's default scenario is put
// back, so tests can run in any order. Test programs using it take the testbed-devices and
// testbed-hardware locks.
// Test thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "CameraHardware.h"

namespace kavrel_test {

class TestbedScenario {
public:
    // installOptions: the tool's install options, e.g. L"--camera 6 --camera 6,badbridge".
    explicit TestbedScenario(const std::wstring& installOptions);
    ~TestbedScenario();
    TestbedScenario(const TestbedScenario&) = delete;
    TestbedScenario& operator=(const TestbedScenario&) = delete;

    // False with the reason when the installation failed.
    bool Installed(std::string* why) const;

    // The hardware behind the n-th camera (from 0) of these USB ids, as the simulated camera
    // keeps it in the prefix; for checking what the library did to it.
    static std::unique_ptr<testbed::CameraHardware> Hardware(const std::wstring& idText, size_t occurrence = 0);

private:
    std::string m_error;
};

}  // namespace kavrel_test
