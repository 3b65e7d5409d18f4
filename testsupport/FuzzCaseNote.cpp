#include "FuzzCaseNote.h"

#include <cstdio>

namespace testing_support {

namespace {

FuzzCaseNote* g_active = nullptr;

}  // namespace

FuzzCaseNote::FuzzCaseNote(const char* test, uint64_t seed, int cases) : m_test(test), m_seed(seed) {
    std::printf("%s: seed %llu, %d cases\n", test, static_cast<unsigned long long>(seed), cases);
    std::fflush(stdout);
    g_active = this;
    m_previous = ::SetUnhandledExceptionFilter(&FuzzCaseNote::OnUnhandledException);
}

FuzzCaseNote::~FuzzCaseNote() {
    ::SetUnhandledExceptionFilter(m_previous);
    g_active = nullptr;
}

std::string FuzzCaseNote::Where() const {
    char text[160];
    std::snprintf(text, sizeof(text), "%s seed %llu case %d (GLIMMORA_FUZZ_SEED=%llu)", m_test.c_str(),
                  static_cast<unsigned long long>(m_seed), m_case, static_cast<unsigned long long>(m_seed));
    return text;
}

LONG WINAPI FuzzCaseNote::OnUnhandledException(EXCEPTION_POINTERS* info) {
    if (g_active) {
        std::fprintf(stderr, "crash (exception %08lx) in %s\n",
                     info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0ul,
                     g_active->Where().c_str());
        std::fflush(stderr);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace testing_support
