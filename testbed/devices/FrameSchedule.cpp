#include "FrameSchedule.h"

#include <algorithm>

namespace testbed {

FrameSchedule::FrameSchedule(REFERENCE_TIME interval) : m_interval(std::max<REFERENCE_TIME>(interval, 1)) {}

FrameSlot FrameSchedule::Next(REFERENCE_TIME now) {
    if (!m_started) {
        m_started = true;
        m_origin = std::max<REFERENCE_TIME>(now, 0);
    }
    int64_t k = m_last + 1;
    // Late by more than a whole frame: the frames in between are gone.
    const int64_t current = now > m_origin ? (now - m_origin) / m_interval : 0;
    if (current > k) k = current;
    m_last = k;
    const REFERENCE_TIME start = m_origin + k * m_interval;
    return {static_cast<uint32_t>(k), start, start + m_interval};
}

}  // namespace testbed
