#include "ToneGenerator.h"

#include <cmath>

namespace testbed {

ToneGenerator::ToneGenerator(uint32_t sampleRate, uint16_t channels, double frequency, double amplitude)
    : m_sampleRate(sampleRate), m_channels(channels), m_frequency(frequency), m_amplitude(amplitude) {}

void ToneGenerator::Fill(int16_t* dst, size_t frames) {
    const double kTwoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i, ++m_position) {
        // The phase comes from the absolute position, so long runs do not drift.
        const double cycles = std::fmod(static_cast<double>(m_position) * m_frequency / m_sampleRate, 1.0);
        const int16_t sample = static_cast<int16_t>(std::lround(m_amplitude * 32767.0 * std::sin(kTwoPi * cycles)));
        for (uint16_t c = 0; c < m_channels; ++c) *dst++ = sample;
    }
}

}  // namespace testbed
