#include "TestbedScenario.h"

#include "FileUtil.h"
#include "Scenario.h"
#include "TestbedTestSupport.h"

namespace kavrel_test {

using testbed_test::RunRegistrationTool;

TestbedScenario::TestbedScenario(const std::wstring& installOptions) {
    int code = RunRegistrationTool(L"reset-hardware");
    if (code != 0) {
        m_error = "reset-hardware ended with " + std::to_string(code);
        return;
    }
    code = RunRegistrationTool(L"install " + installOptions);
    if (code != 0)
        m_error = "install " + testing_support::Narrow(installOptions) + " ended with " + std::to_string(code);
}

TestbedScenario::~TestbedScenario() {
    RunRegistrationTool(L"reset-hardware");
    RunRegistrationTool(L"install");
}

bool TestbedScenario::Installed(std::string* why) const {
    *why = m_error;
    return m_error.empty();
}

std::unique_ptr<testbed::CameraHardware> TestbedScenario::Hardware(const std::wstring& idText, size_t occurrence) {
    testbed::CameraPersonality personality;
    testbed::CameraPersonality::Parse(testbed::Scenario::DevicePathFor(idText, occurrence), L"", &personality,
                                      nullptr);
    return testbed::CameraHardware::InRegistry(personality);
}

}  // namespace kavrel_test
