// FuzzRandom: the fuzz tests' random source. Deterministic (SplitMix64), and each case draws
// from its own stream made from the test's seed and the case's index, so one failing case can
// be replayed alone. FuzzSeed and FuzzCases give a test its fixed seed and count unless the
// environment names others (GLIMMORA_FUZZ_SEED, GLIMMORA_FUZZ_CASES) for a longer run by hand.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>

namespace testing_support {

class FuzzRandom {
public:
    explicit FuzzRandom(uint64_t seed) : m_state(seed) {}
    // The stream of case `index` of a test seeded with `seed`.
    static FuzzRandom ForCase(uint64_t seed, uint64_t index) { return FuzzRandom(Mix(seed ^ Mix(index + 1))); }

    uint64_t Next() { return Mix(m_state += 0x9E3779B97F4A7C15ull); }
    // 0 to n - 1; n > 0.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    // lo to hi, both included.
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1))); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
    uint8_t Byte() { return static_cast<uint8_t>(Next()); }
    uint16_t Word() { return static_cast<uint16_t>(Next()); }
    uint32_t Dword() { return static_cast<uint32_t>(Next()); }
    std::string Bytes(size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(Byte());
        return s;
    }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<uint32_t>(N))];
    }

private:
    static uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t m_state;
};

namespace fuzz_detail {
inline bool EnvironmentNumber(const wchar_t* name, uint64_t* value) {
    wchar_t text[32] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, text, 32);
    if (length == 0 || length >= 32) return false;
    *value = std::wcstoull(text, nullptr, 0);
    return true;
}
}  // namespace fuzz_detail

inline uint64_t FuzzSeed(uint64_t fixed) {
    uint64_t seed = fixed;
    fuzz_detail::EnvironmentNumber(L"GLIMMORA_FUZZ_SEED", &seed);
    return seed;
}

inline int FuzzCases(int fixed) {
    uint64_t cases = static_cast<uint64_t>(fixed);
    fuzz_detail::EnvironmentNumber(L"GLIMMORA_FUZZ_CASES", &cases);
    return static_cast<int>(cases);
}

}  // namespace testing_support
