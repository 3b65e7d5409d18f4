// AviWriter: writes an AVI file through an IStream, the way the AVI mux lays it out: a RIFF
// 'AVI ' with the headers (avih, one strl per stream with strh, strf and an OpenDML super
// index 'indx', odml/dmlh), a 'movi' list of chunks in the order they come (no interleaving),
// a standard index 'ix##' per stream at the end of the movi list, and the AVI 1.0 index 'idx1'
// when asked. A RIFF never grows past riffLimit (1 GiB): the file goes on in RIFF 'AVIX'
// parts, each with its own movi list and standard indexes, all listed in the super indexes.
//
// Headers are written with the first chunk and completed by Finish: frame counts, lengths,
// and each video stream's rate, which follows the span of its time stamps (or the master
// stream's length when there is one). After a failed write (a full disk) no chunk is taken
// any more; Finish then gives back the last chunks until the indexes fit, so the part written
// stays a complete, readable file.
//
// Threads: one caller at a time (the mux serialises its streams). No exception leaves it: running
// out of memory fails the call with E_OUTOFMEMORY.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <strmif.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "AviFormat.h"

namespace avi {

struct StreamSpec {
    bool video = true;
    // The 'strf' contents: a BITMAPINFOHEADER (with what follows it) or a WAVEFORMATEX.
    std::vector<BYTE> format;
    // Video: the frame duration of the connection type in 100 ns (0 when not given).
    REFERENCE_TIME avgTimePerFrame = 0;
};

struct ChunkTimes {
    bool valid = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
};

class AviWriter {
public:
    // masterStream: the stream whose length the video streams take, or -1.
    AviWriter(IStream* pStream, std::vector<StreamSpec> streams, bool compatibilityIndex, int masterStream,
              uint64_t riffLimit = kRiffLimit);

    // Appends one chunk of a stream; the first call writes the headers.
    HRESULT WriteChunk(unsigned stream, const BYTE* pData, uint32_t size, bool keyFrame, const ChunkTimes& times);
    // Completes the file and commits the stream. S_OK when the file is complete (also after a
    // failed write, with the chunks that fit); the failure otherwise.
    HRESULT Finish();

    // The failure that stopped the writing, or S_OK.
    HRESULT WriteFailure() const { return m_failure; }
    uint32_t ChunksWritten(unsigned stream) const;
    unsigned RiffCount() const { return m_riffs; }

private:
    struct Record {
        unsigned stream;
        uint64_t dataOffset;
        uint32_t size;
        bool keyFrame;
        ChunkTimes times;
    };
    struct StreamState {
        uint32_t chunkId = 0;
        uint64_t chunks = 0;
        uint64_t bytes = 0;
        uint32_t maxChunk = 0;
        bool firstValid = false;
        REFERENCE_TIME firstStart = 0;
        REFERENCE_TIME lastStop = 0;
        REFERENCE_TIME lastStopBeforeRiff = 0;
        uint64_t strhOffset = 0;
        uint64_t indxOffset = 0;
        std::vector<SuperIndexEntry> superIndex;
    };

    HRESULT DoWriteChunk(unsigned stream, const BYTE* pData, uint32_t size, bool keyFrame, const ChunkTimes& times);
    HRESULT DoFinish();
    HRESULT WriteAt(uint64_t offset, const void* pData, size_t size);
    HRESULT Begin();
    HRESULT CloseRiff();
    HRESULT StartAvix();
    HRESULT PatchHeaders();
    void DropLastRecord();
    uint64_t ClosingBytes(unsigned extraStream) const;
    REFERENCE_TIME Duration(unsigned stream) const;
    void StreamRate(unsigned stream, REFERENCE_TIME masterDuration, uint32_t* pScale, uint32_t* pRate, uint32_t* pLength) const;
    const BITMAPINFOHEADER* Bitmap(unsigned stream) const;
    const WAVEFORMATEX* Wave(unsigned stream) const;

    Microsoft::WRL::ComPtr<IStream> m_pStream;
    std::vector<StreamSpec> m_specs;
    std::vector<StreamState> m_state;
    bool m_bCompatibilityIndex;
    int m_master;
    uint64_t m_riffLimit;

    bool m_bStarted = false;
    HRESULT m_failure = S_OK;
    uint64_t m_avihOffset = 0;
    uint64_t m_dmlhOffset = 0;
    uint64_t m_riffStart = 0;
    uint64_t m_moviStart = 0;
    uint64_t m_end = 0;  // where the next chunk goes: the end of the last complete one
    unsigned m_riffs = 0;
    uint32_t m_firstRiffFrames = 0;
    std::vector<Record> m_records;  // the chunks of the current RIFF, in file order
};

}  // namespace avi
