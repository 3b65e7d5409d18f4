// FuzzCaseNote: which fuzz case is running, for the messages of a failure and of a crash. A
// failed expectation names it through Where() (SCOPED_TRACE); an exception nobody handles makes
// the note print it on stderr before the process ends, so any outcome names the seed and the
// case to replay. One note at a time, on the test's thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace testing_support {

class FuzzCaseNote {
public:
    // Prints "<test>: seed S, N cases" and starts watching for crashes.
    FuzzCaseNote(const char* test, uint64_t seed, int cases);
    ~FuzzCaseNote();
    FuzzCaseNote(const FuzzCaseNote&) = delete;
    FuzzCaseNote& operator=(const FuzzCaseNote&) = delete;

    void SetCase(int index) { m_case = index; }
    // "<test> seed S case I (GLIMMORA_FUZZ_SEED=S)".
    std::string Where() const;

private:
    static LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info);

    std::string m_test;
    uint64_t m_seed;
    int m_case = -1;
    LPTOP_LEVEL_EXCEPTION_FILTER m_previous = nullptr;
};

}  // namespace testing_support
