// Stream descriptions, frame contents and index checks for the AVI writer and reader tests.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AviReader.h"
#include "AviWriter.h"
#include "dshow/CMediaType.h"

namespace standinstest {

avi::StreamSpec VideoSpec(DWORD compression, WORD bitCount, LONG width, LONG height, REFERENCE_TIME avgTimePerFrame);
avi::StreamSpec AudioSpec(DWORD samplesPerSec, WORD bitsPerSample, WORD channels);

// A PCM audio type (MEDIATYPE_Audio, FORMAT_WaveFormatEx).
CMediaType PcmType(DWORD samplesPerSec, WORD bitsPerSample, WORD channels);

// Recognisable chunk contents: byte i of chunk n of stream s.
std::vector<BYTE> ChunkBytes(unsigned stream, int n, size_t size);

// Checks the indexes of a written file against the chunks the reader found by walking the
// movi lists: every 'idx1' entry and every standard index entry (through the super indexes)
// names a chunk of the right stream, offset and size. Returns an empty string when they
// agree, else what is wrong.
std::string CheckIndexes(const std::vector<BYTE>& file, const avi::AviReader& reader);

}  // namespace standinstest
