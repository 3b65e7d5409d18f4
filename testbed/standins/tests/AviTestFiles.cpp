#include "AviTestFiles.h"

#include <cstring>

namespace standinstest {

using namespace avi;

StreamSpec VideoSpec(DWORD compression, WORD bitCount, LONG width, LONG height, REFERENCE_TIME avgTimePerFrame) {
    StreamSpec spec;
    spec.video = true;
    spec.avgTimePerFrame = avgTimePerFrame;
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = bitCount;
    bih.biCompression = compression;
    bih.biSizeImage = static_cast<DWORD>(((width * bitCount / 8 + 3) & ~3) * height);
    spec.format.assign(reinterpret_cast<BYTE*>(&bih), reinterpret_cast<BYTE*>(&bih) + sizeof(bih));
    return spec;
}

StreamSpec AudioSpec(DWORD samplesPerSec, WORD bitsPerSample, WORD channels) {
    StreamSpec spec;
    spec.video = false;
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = channels;
    wfx.nSamplesPerSec = samplesPerSec;
    wfx.wBitsPerSample = bitsPerSample;
    wfx.nBlockAlign = static_cast<WORD>(channels * bitsPerSample / 8);
    wfx.nAvgBytesPerSec = samplesPerSec * wfx.nBlockAlign;
    spec.format.assign(reinterpret_cast<BYTE*>(&wfx), reinterpret_cast<BYTE*>(&wfx) + sizeof(wfx));
    return spec;
}

CMediaType PcmType(DWORD samplesPerSec, WORD bitsPerSample, WORD channels) {
    const StreamSpec spec = AudioSpec(samplesPerSec, bitsPerSample, channels);
    CMediaType mt(&MEDIATYPE_Audio);
    mt.SetSubtype(&MEDIASUBTYPE_PCM);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    mt.SetFormat(spec.format.data(), static_cast<ULONG>(spec.format.size()));
    mt.SetSampleSize(reinterpret_cast<const WAVEFORMATEX*>(spec.format.data())->nBlockAlign);
    return mt;
}

std::vector<BYTE> ChunkBytes(unsigned stream, int n, size_t size) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + static_cast<size_t>(n) * 13 + stream * 101 + i / 251);
    return bytes;
}

namespace {

template <typename T>
bool At(const std::vector<BYTE>& file, uint64_t offset, T* out) {
    if (offset > file.size() || sizeof(T) > file.size() - offset) return false;
    std::memcpy(out, file.data() + offset, sizeof(T));
    return true;
}

std::string Where(const char* what, size_t stream, size_t i) {
    return std::string(what) + " of stream " + std::to_string(stream) + ", entry " + std::to_string(i);
}

}  // namespace

std::string CheckIndexes(const std::vector<BYTE>& file, const AviReader& reader) {
    // The super index of each stream lies in its strl list: find the 'indx' chunks in order.
    std::vector<uint64_t> indx;
    for (uint64_t at = 0; at + 8 <= file.size() && indx.size() < reader.StreamCount(); ++at) {
        uint32_t fcc = 0;
        At(file, at, &fcc);
        if (fcc == kIndx) indx.push_back(at);
    }
    if (indx.size() != reader.StreamCount()) return "a stream has no super index";
    for (size_t s = 0; s < reader.StreamCount(); ++s) {
        SuperIndexHeader h = {};
        if (!At(file, indx[s] + 8, &h) || h.bIndexType != AVI_INDEX_OF_INDEXES || h.wLongsPerEntry != 4)
            return "bad super index header of stream " + std::to_string(s);
        const std::vector<ChunkRef>& chunks = reader.Stream(s).chunks;
        size_t next = 0;
        for (uint32_t e = 0; e < h.nEntriesInUse; ++e) {
            SuperIndexEntry entry = {};
            At(file, indx[s] + 8 + sizeof(h) + e * sizeof(entry), &entry);
            ChunkHeader ck = {};
            StandardIndexHeader ix = {};
            if (!At(file, entry.qwOffset, &ck) || ck.fcc != IndexChunkId(static_cast<unsigned>(s)) ||
                ck.cb + 8 != entry.dwSize || !At(file, entry.qwOffset + 8, &ix))
                return Where("super index entry", s, e);
            if (ix.bIndexType != AVI_INDEX_OF_CHUNKS || ix.dwChunkId != h.dwChunkId) return Where("standard index", s, e);
            for (uint32_t k = 0; k < ix.nEntriesInUse; ++k, ++next) {
                StandardIndexEntry ie = {};
                At(file, entry.qwOffset + 8 + sizeof(ix) + k * sizeof(ie), &ie);
                if (next >= chunks.size() || ix.qwBaseOffset + ie.dwOffset != chunks[next].offset ||
                    (ie.dwSize & ~kNotKeyFrame) != chunks[next].size)
                    return Where("standard index entry", s, next);
            }
        }
        if (next != chunks.size()) return "the standard indexes miss chunks of stream " + std::to_string(s);
    }

    // The AVI 1.0 index lists the first RIFF's chunks in file order, from the 'movi' code.
    if (!reader.HasOldIndex()) return "";
    uint64_t movi = 0, idx1 = 0;
    uint32_t idx1Size = 0;
    for (uint64_t at = 12; at + 12 <= file.size();) {
        ChunkHeader ck = {};
        At(file, at, &ck);
        uint32_t type = 0;
        At(file, at + 8, &type);
        if (ck.fcc == kList && type == kMovi) movi = at + 8;
        if (ck.fcc == kIdx1) {
            idx1 = at + 8;
            idx1Size = ck.cb;
            break;
        }
        at += 8 + ck.cb + (ck.cb & 1);
    }
    if (!movi || !idx1) return "no movi list or no idx1 chunk";
    std::vector<size_t> seen(reader.StreamCount(), 0);
    for (uint32_t i = 0; i < idx1Size / sizeof(OldIndexEntry); ++i) {
        OldIndexEntry e = {};
        At(file, idx1 + i * sizeof(e), &e);
        const int s = StreamOfChunk(e.ckid);
        if (s < 0 || static_cast<size_t>(s) >= reader.StreamCount()) return Where("idx1 entry", 0, i);
        const std::vector<ChunkRef>& chunks = reader.Stream(static_cast<size_t>(s)).chunks;
        const size_t n = seen[static_cast<size_t>(s)]++;
        if (n >= chunks.size() || movi + e.dwChunkOffset + 8 != chunks[n].offset || e.dwChunkLength != chunks[n].size ||
            !(e.dwFlags & AVIIF_KEYFRAME))
            return Where("idx1 entry", static_cast<size_t>(s), i);
    }
    return "";
}

}  // namespace standinstest
