// FuzzXuDevice: a camera whose driver misbehaves at random, for one fuzz case of the camera
// function library. Every answer comes from the case's random stream: the HRESULT of each
// request (S_OK, failures and odd success codes), the byte counts it reports, the topology,
// the video processing amplifier's values, and the extension unit's bytes. Each case draws
// how often its driver misbehaves, from never to often: so that the library gets past its
// probe and its EEPROM checks often enough to reach what lies behind them, the unit otherwise
// answers like the real chip (the bridge id, EEPROM reads from an image whose signature,
// string offset and descriptor are drawn for the case, with lengths at and past the limits).
// FuzzXuCamera objects serve it; one test thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "FuzzRandom.h"

namespace kavrel_test {

class FuzzXuDevice {
public:
    explicit FuzzXuDevice(const testing_support::FuzzRandom& random);

    testing_support::FuzzRandom& Random() { return m_random; }

    // What the camera object offers; drawn once for the case.
    bool HasTopology() const { return m_hasTopology; }
    bool HasPropertySet() const { return m_hasPropertySet; }
    bool HasProcAmp() const { return m_hasProcAmp; }

    // True with the case's misbehaviour rate: this answer is to go wrong.
    bool Misbehaves() { return m_random.Below(100) < m_faultPercent; }
    // The result of one request.
    HRESULT Answer();
    // A byte count to report for a request whose buffer holds `asked` bytes: mostly `asked`.
    ULONG Returned(ULONG asked);
    // One control transfer of the extension unit: a write takes bytes[0..1], a read fills them.
    void Transfer(ULONG selector, bool write, uint8_t bytes[2]);

    HRESULT NodeCount(DWORD* count);
    HRESULT NodeType(DWORD node, GUID* type);

    // Camera objects alive and made so far (kept by FuzzXuCamera).
    int liveCameras = 0;
    int camerasMade = 0;

private:
    uint8_t ImageByte(uint32_t address) const { return m_image[address & 0xFFFF]; }

    testing_support::FuzzRandom m_random;
    uint32_t m_faultPercent;
    bool m_hasTopology;
    bool m_hasPropertySet;
    bool m_hasProcAmp;
    std::vector<uint8_t> m_image;
    uint16_t m_address = 0;
    uint8_t m_width = 1;
};

}  // namespace kavrel_test
