// SideBySide: the timing of the benchmarks. Two pieces of work run in alternating rounds so
// that both see the same machine state (caches, clock speed, other load); the result is the
// median of the per-round ratios, with each side's median time beside it.
#pragma once
#include <windows.h>

#include <algorithm>
#include <vector>

namespace testing_support {

// Seconds on the performance counter.
inline double Now() {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

template <typename F>
double Time(F f) {
    const double start = Now();
    f();
    return Now() - start;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median of a's time over b's time; the medians of both sides go to *aMedian and *bMedian.
template <typename A, typename B>
double SideBySide(int rounds, A a, B b, double* aMedian, double* bMedian) {
    std::vector<double> ratios, as, bs;
    for (int r = 0; r < rounds; ++r) {
        const double ta = Time(a);
        const double tb = Time(b);
        as.push_back(ta);
        bs.push_back(tb);
        ratios.push_back(ta / tb);
    }
    *aMedian = Median(as);
    *bMedian = Median(bs);
    return Median(ratios);
}

}  // namespace testing_support
