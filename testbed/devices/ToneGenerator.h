// ToneGenerator: the simulated microphone's signal, a sine tone as 16-bit PCM, continuous from
// one buffer to the next. One streaming thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testbed {

class ToneGenerator {
public:
    ToneGenerator(uint32_t sampleRate, uint16_t channels, double frequency, double amplitude);

    // Writes `frames` sample frames (all channels equal) and moves on by as many.
    void Fill(int16_t* dst, size_t frames);
    uint64_t Position() const { return m_position; }
    // Continues at sample frame `position`, as if the frames before it had been written.
    void Seek(uint64_t position) { m_position = position; }

private:
    uint32_t m_sampleRate;
    uint16_t m_channels;
    double m_frequency;
    double m_amplitude;
    uint64_t m_position = 0;
};

}  // namespace testbed
