// AviReader: reads the structure of an AVI file through an IStream: the main header, each
// stream's header and format, and where each stream's chunks lie, found by walking the movi
// lists of every RIFF (AVI and AVIX) rather than trusting an index. Every size is checked
// against its parent chunk and the file: a truncated or damaged file fails Open with
// VFW_E_INVALID_FILE_FORMAT, and nothing is ever read outside the file's chunks.
//
// Threads: one caller at a time. No exception leaves it (E_OUTOFMEMORY instead).
#pragma once
#include <windows.h>
#include <objidl.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "AviFormat.h"

namespace avi {

struct ChunkRef {
    uint64_t offset;  // of the data
    uint32_t size;
};

struct StreamInfo {
    StreamHeader header = {};
    std::vector<BYTE> format;  // the 'strf' contents
    std::vector<ChunkRef> chunks;
    bool hasSuperIndex = false;

    bool IsVideo() const { return header.fccType == kVids; }
    bool IsAudio() const { return header.fccType == kAuds; }
    // dwLength ticks of dwScale / dwRate seconds; 0 when the rate is 0.
    double LengthSeconds() const;
};

class AviReader {
public:
    HRESULT Open(IStream* pStream);

    const MainHeader& Main() const { return m_main; }
    size_t StreamCount() const { return m_streams.size(); }
    const StreamInfo& Stream(size_t i) const { return m_streams[i]; }
    unsigned RiffCount() const { return m_riffs; }
    bool HasOldIndex() const { return m_oldIndexEntries > 0 || m_bOldIndex; }
    uint32_t OldIndexEntries() const { return m_oldIndexEntries; }
    // The OpenDML total frame count ('dmlh'), or 0 when the file has none.
    uint32_t ExtendedTotalFrames() const { return m_dmlhFrames; }

    // The data of a stream's chunk.
    HRESULT ReadChunk(size_t stream, size_t index, std::vector<BYTE>* pData);

private:
    HRESULT DoOpen(IStream* pStream);
    HRESULT ReadAt(uint64_t offset, void* pData, size_t size);
    template <typename Visit>
    HRESULT ForEachChunk(uint64_t begin, uint64_t end, Visit visit);
    HRESULT ReadListType(const ChunkHeader& ck, uint64_t data, uint32_t* pType);
    HRESULT ParseHeaderList(uint64_t begin, uint64_t end);
    HRESULT ParseStreamList(uint64_t begin, uint64_t end);
    HRESULT ParseMovi(uint64_t begin, uint64_t end, int depth);

    Microsoft::WRL::ComPtr<IStream> m_pStream;
    uint64_t m_fileSize = 0;
    MainHeader m_main = {};
    bool m_bMain = false;
    std::vector<StreamInfo> m_streams;
    unsigned m_riffs = 0;
    bool m_bOldIndex = false;
    uint32_t m_oldIndexEntries = 0;
    uint32_t m_dmlhFrames = 0;
};

}  // namespace avi
