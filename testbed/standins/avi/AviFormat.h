// The AVI file layout shared by the writer (the mux) and the reader (the media detector and
// the tests): RIFF chunk headers, the AVI 1.0 headers and index, and the OpenDML (AVI 2.0)
// super index, standard index and extended header, with the sizes a reader relies on.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace avi {

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

constexpr uint32_t kRiff = FourCC('R', 'I', 'F', 'F');
constexpr uint32_t kList = FourCC('L', 'I', 'S', 'T');
constexpr uint32_t kAvi = FourCC('A', 'V', 'I', ' ');
constexpr uint32_t kAvix = FourCC('A', 'V', 'I', 'X');
constexpr uint32_t kHdrl = FourCC('h', 'd', 'r', 'l');
constexpr uint32_t kAvih = FourCC('a', 'v', 'i', 'h');
constexpr uint32_t kStrl = FourCC('s', 't', 'r', 'l');
constexpr uint32_t kStrh = FourCC('s', 't', 'r', 'h');
constexpr uint32_t kStrf = FourCC('s', 't', 'r', 'f');
constexpr uint32_t kIndx = FourCC('i', 'n', 'd', 'x');
constexpr uint32_t kOdml = FourCC('o', 'd', 'm', 'l');
constexpr uint32_t kDmlh = FourCC('d', 'm', 'l', 'h');
constexpr uint32_t kMovi = FourCC('m', 'o', 'v', 'i');
constexpr uint32_t kIdx1 = FourCC('i', 'd', 'x', '1');
constexpr uint32_t kJunk = FourCC('J', 'U', 'N', 'K');
constexpr uint32_t kVids = FourCC('v', 'i', 'd', 's');
constexpr uint32_t kAuds = FourCC('a', 'u', 'd', 's');

// Each RIFF of a file stays within 1 GiB (the AVI 1.0 limit, kept by every OpenDML RIFF too).
constexpr uint64_t kRiffLimit = 1ull << 30;
// Super index entries reserved per stream: one per RIFF, so a file of up to 256 GiB.
constexpr uint32_t kSuperIndexEntries = 256;

constexpr uint32_t AVIF_HASINDEX = 0x00000010;
constexpr uint32_t AVIIF_KEYFRAME = 0x00000010;
constexpr uint8_t AVI_INDEX_OF_INDEXES = 0x00;
constexpr uint8_t AVI_INDEX_OF_CHUNKS = 0x01;
// Set in a standard index entry's size for a chunk that is not a key frame.
constexpr uint32_t kNotKeyFrame = 0x80000000u;

#pragma pack(push, 1)

struct ChunkHeader {
    uint32_t fcc;
    uint32_t cb;
};

struct ListHeader {
    uint32_t fcc;  // RIFF or LIST
    uint32_t cb;
    uint32_t type;
};

struct MainHeader {  // 'avih'
    uint32_t dwMicroSecPerFrame;
    uint32_t dwMaxBytesPerSec;
    uint32_t dwPaddingGranularity;
    uint32_t dwFlags;
    uint32_t dwTotalFrames;
    uint32_t dwInitialFrames;
    uint32_t dwStreams;
    uint32_t dwSuggestedBufferSize;
    uint32_t dwWidth;
    uint32_t dwHeight;
    uint32_t dwReserved[4];
};

struct StreamHeader {  // 'strh'
    uint32_t fccType;
    uint32_t fccHandler;
    uint32_t dwFlags;
    uint16_t wPriority;
    uint16_t wLanguage;
    uint32_t dwInitialFrames;
    uint32_t dwScale;
    uint32_t dwRate;
    uint32_t dwStart;
    uint32_t dwLength;
    uint32_t dwSuggestedBufferSize;
    uint32_t dwQuality;
    uint32_t dwSampleSize;
    int16_t rcFrame[4];  // left, top, right, bottom
};

struct OldIndexEntry {  // an 'idx1' entry
    uint32_t ckid;
    uint32_t dwFlags;
    uint32_t dwChunkOffset;  // from the 'movi' type code of the first RIFF
    uint32_t dwChunkLength;
};

struct SuperIndexHeader {  // 'indx' after its chunk header
    uint16_t wLongsPerEntry;  // 4
    uint8_t bIndexSubType;
    uint8_t bIndexType;  // AVI_INDEX_OF_INDEXES
    uint32_t nEntriesInUse;
    uint32_t dwChunkId;
    uint32_t dwReserved[3];
};

struct SuperIndexEntry {
    uint64_t qwOffset;  // of the standard index chunk
    uint32_t dwSize;    // of that chunk, header included
    uint32_t dwDuration;  // in stream ticks
};

struct StandardIndexHeader {  // 'ix##' after its chunk header
    uint16_t wLongsPerEntry;  // 2
    uint8_t bIndexSubType;
    uint8_t bIndexType;  // AVI_INDEX_OF_CHUNKS
    uint32_t nEntriesInUse;
    uint32_t dwChunkId;
    uint64_t qwBaseOffset;
    uint32_t dwReserved3;
};

struct StandardIndexEntry {
    uint32_t dwOffset;  // of the chunk's data, from qwBaseOffset
    uint32_t dwSize;    // of the data; kNotKeyFrame for delta frames
};

struct ExtendedHeader {  // 'dmlh'
    uint32_t dwTotalFrames;
    uint32_t dwFuture[61];
};

#pragma pack(pop)

static_assert(sizeof(ChunkHeader) == 8, "chunk header");
static_assert(sizeof(ListHeader) == 12, "list header");
static_assert(sizeof(MainHeader) == 56, "avih");
static_assert(sizeof(StreamHeader) == 56, "strh");
static_assert(offsetof(StreamHeader, dwScale) == 20 && offsetof(StreamHeader, dwLength) == 32, "strh fields");
static_assert(sizeof(OldIndexEntry) == 16, "idx1 entry");
static_assert(sizeof(SuperIndexHeader) == 24, "indx header");
static_assert(sizeof(SuperIndexEntry) == 16, "indx entry");
static_assert(sizeof(StandardIndexHeader) == 24, "ix header");
static_assert(offsetof(StandardIndexHeader, qwBaseOffset) == 12, "ix base offset");
static_assert(sizeof(StandardIndexEntry) == 8, "ix entry");
static_assert(sizeof(ExtendedHeader) == 248, "dmlh");

// "00dc", "01wb"...: the chunk id of stream n with a two-letter kind.
inline uint32_t ChunkId(unsigned stream, char k1, char k2) {
    return FourCC(static_cast<char>('0' + (stream / 10) % 10), static_cast<char>('0' + stream % 10), k1, k2);
}
// "ix00", "ix01"...
inline uint32_t IndexChunkId(unsigned stream) {
    return FourCC('i', 'x', static_cast<char>('0' + (stream / 10) % 10), static_cast<char>('0' + stream % 10));
}
// The stream number of a chunk id, or -1 when its first two characters are not digits.
inline int StreamOfChunk(uint32_t fcc) {
    const int d0 = static_cast<int>(fcc & 0xFF) - '0';
    const int d1 = static_cast<int>((fcc >> 8) & 0xFF) - '0';
    if (d0 < 0 || d0 > 9 || d1 < 0 || d1 > 9) return -1;
    return d0 * 10 + d1;
}

}  // namespace avi
