// The microphone's tone: continuous across buffers, the asked frequency and level, the same on
// every channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ToneGenerator.h"

using namespace testbed;

TEST(ToneGeneratorTest, BuffersJoinWithoutAStep) {
    ToneGenerator whole(44100, 2, 440.0, 0.5), split(44100, 2, 440.0, 0.5);
    std::vector<int16_t> a(2 * 1000), b(2 * 1000);
    whole.Fill(a.data(), 1000);
    split.Fill(b.data(), 333);
    split.Fill(b.data() + 2 * 333, 667);
    EXPECT_EQ(a, b);
    EXPECT_EQ(1000u, split.Position());

    // Seeking past dropped buffers continues the same wave.
    ToneGenerator seeking(44100, 2, 440.0, 0.5);
    seeking.Seek(600);
    std::vector<int16_t> tail(2 * 400);
    seeking.Fill(tail.data(), 400);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), a.begin() + 2 * 600));
}

TEST(ToneGeneratorTest, FrequencyLevelAndChannels) {
    ToneGenerator tone(44100, 2, 441.0, 0.5);
    std::vector<int16_t> s(2 * 44100);
    tone.Fill(s.data(), 44100);
    int crossings = 0, peak = 0;
    for (size_t i = 0; i < 44100; ++i) {
        EXPECT_EQ(s[2 * i], s[2 * i + 1]);
        peak = std::max(peak, std::abs(static_cast<int>(s[2 * i])));
        if (i && s[2 * (i - 1)] < 0 && s[2 * i] >= 0) ++crossings;
    }
    EXPECT_NEAR(441, crossings, 1);
    EXPECT_NEAR(16384, peak, 20);
}
