// What a test needs from its machine (a mounted drive, free space) and does not find. Under CI
// (.ci/run sets GLIMMORA_CI=1) every test must run, so a missing prerequisite fails the test
// with the reason; elsewhere (a developer's machine without the right to mount) it skips, saying
// why. Use MISSING_PREREQUISITE(reason) as the test's first statements, where GTEST_SKIP stood.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testing_support {

inline bool RunsUnderCi() {
    const char* value = std::getenv("GLIMMORA_CI");
    return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace testing_support

#define MISSING_PREREQUISITE(reason)                                                                 \
    do {                                                                                             \
        const std::string missingPrerequisite_ = (reason);                                           \
        if (::testing_support::RunsUnderCi()) FAIL() << missingPrerequisite_ << " (required under CI)"; \
        GTEST_SKIP() << missingPrerequisite_ << " (skipped outside CI)";                             \
    } while (0)
