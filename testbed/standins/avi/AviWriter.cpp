#include "AviWriter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace avi {

namespace {

constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
constexpr REFERENCE_TIME kDefaultFrameTime = 333333;  // 30 frames a second when nothing says otherwise

uint32_t Padded(size_t size) {
    return static_cast<uint32_t>(size + (size & 1));
}

// Appends raw bytes to a buffer that is written in one piece.
template <typename T>
void Put(std::vector<BYTE>& buf, const T& value) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    buf.insert(buf.end(), p, p + sizeof(T));
}

void PutChunkHeader(std::vector<BYTE>& buf, uint32_t fcc, uint32_t cb) {
    Put(buf, ChunkHeader{fcc, cb});
}

void PutListHeader(std::vector<BYTE>& buf, uint32_t fcc, uint32_t cb, uint32_t type) {
    Put(buf, ListHeader{fcc, cb, type});
}

}  // namespace

AviWriter::AviWriter(IStream* pStream, std::vector<StreamSpec> streams, bool compatibilityIndex, int masterStream,
                     uint64_t riffLimit)
    : m_pStream(pStream),
      m_specs(std::move(streams)),
      m_state(m_specs.size()),
      m_bCompatibilityIndex(compatibilityIndex),
      m_master(masterStream),
      m_riffLimit(riffLimit) {
    for (unsigned i = 0; i < m_specs.size(); ++i) {
        const BITMAPINFOHEADER* bih = Bitmap(i);
        if (!m_specs[i].video)
            m_state[i].chunkId = ChunkId(i, 'w', 'b');
        else if (bih && (bih->biCompression == BI_RGB || bih->biCompression == BI_BITFIELDS))
            m_state[i].chunkId = ChunkId(i, 'd', 'b');
        else
            m_state[i].chunkId = ChunkId(i, 'd', 'c');
    }
}

const BITMAPINFOHEADER* AviWriter::Bitmap(unsigned stream) const {
    const StreamSpec& s = m_specs[stream];
    if (!s.video || s.format.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
    return reinterpret_cast<const BITMAPINFOHEADER*>(s.format.data());
}

const WAVEFORMATEX* AviWriter::Wave(unsigned stream) const {
    const StreamSpec& s = m_specs[stream];
    if (s.video || s.format.size() < sizeof(WAVEFORMAT)) return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(s.format.data());
}

uint32_t AviWriter::ChunksWritten(unsigned stream) const {
    return stream < m_state.size() ? static_cast<uint32_t>(m_state[stream].chunks) : 0;
}

HRESULT AviWriter::WriteAt(uint64_t offset, const void* pData, size_t size) {
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(offset);
    HRESULT hr = m_pStream->Seek(pos, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = m_pStream->Write(pData, static_cast<ULONG>(size), &written);
    if (FAILED(hr)) return hr;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT AviWriter::Begin() {
    std::vector<BYTE> buf;
    PutListHeader(buf, kRiff, 0, kAvi);
    const size_t hdrlAt = buf.size();
    PutListHeader(buf, kList, 0, kHdrl);
    PutChunkHeader(buf, kAvih, sizeof(MainHeader));
    m_avihOffset = buf.size();
    Put(buf, MainHeader{});
    for (unsigned i = 0; i < m_specs.size(); ++i) {
        const StreamSpec& spec = m_specs[i];
        const uint32_t strf = Padded(spec.format.size());
        const uint32_t indx = sizeof(SuperIndexHeader) + kSuperIndexEntries * sizeof(SuperIndexEntry);
        PutListHeader(buf, kList, 4 + 8 + sizeof(StreamHeader) + 8 + strf + 8 + indx, kStrl);
        PutChunkHeader(buf, kStrh, sizeof(StreamHeader));
        m_state[i].strhOffset = buf.size();
        Put(buf, StreamHeader{});
        PutChunkHeader(buf, kStrf, static_cast<uint32_t>(spec.format.size()));
        buf.insert(buf.end(), spec.format.begin(), spec.format.end());
        buf.resize(buf.size() + (strf - spec.format.size()));
        m_state[i].indxOffset = buf.size();
        PutChunkHeader(buf, kIndx, indx);
        buf.resize(buf.size() + indx);
    }
    PutListHeader(buf, kList, 4 + 8 + sizeof(ExtendedHeader), kOdml);
    PutChunkHeader(buf, kDmlh, sizeof(ExtendedHeader));
    m_dmlhOffset = buf.size();
    Put(buf, ExtendedHeader{});
    const uint32_t hdrlSize = static_cast<uint32_t>(buf.size() - hdrlAt - 8);
    std::memcpy(&buf[hdrlAt + 4], &hdrlSize, 4);
    m_moviStart = buf.size();
    PutListHeader(buf, kList, 0, kMovi);

    HRESULT hr = WriteAt(0, buf.data(), buf.size());
    if (FAILED(hr)) return hr;
    m_riffStart = 0;
    m_end = buf.size();
    m_riffs = 1;
    m_bStarted = true;
    return S_OK;
}

uint64_t AviWriter::ClosingBytes(unsigned extraStream) const {
    std::vector<uint64_t> counts(m_specs.size(), 0);
    for (const Record& r : m_records) ++counts[r.stream];
    if (extraStream < counts.size()) ++counts[extraStream];
    uint64_t bytes = 0;
    uint64_t all = 0;
    for (uint64_t n : counts) {
        if (n) bytes += 8 + sizeof(StandardIndexHeader) + n * sizeof(StandardIndexEntry);
        all += n;
    }
    if (m_riffs == 1 && m_bCompatibilityIndex) bytes += 8 + all * sizeof(OldIndexEntry);
    return bytes;
}

HRESULT AviWriter::WriteChunk(unsigned stream, const BYTE* pData, uint32_t size, bool keyFrame, const ChunkTimes& times) {
    try {
        return DoWriteChunk(stream, pData, size, keyFrame, times);
    } catch (const std::bad_alloc&) {
        return m_failure = E_OUTOFMEMORY;
    }
}

HRESULT AviWriter::DoWriteChunk(unsigned stream, const BYTE* pData, uint32_t size, bool keyFrame, const ChunkTimes& times) {
    if (stream >= m_specs.size()) return E_INVALIDARG;
    if (FAILED(m_failure)) return m_failure;
    HRESULT hr = S_OK;
    if (!m_bStarted) {
        hr = Begin();
        if (FAILED(hr)) return m_failure = hr;
    }
    const uint64_t chunkBytes = 8 + Padded(size);
    if (!m_records.empty() && m_end - m_riffStart + chunkBytes + ClosingBytes(stream) > m_riffLimit) {
        hr = CloseRiff();
        if (SUCCEEDED(hr)) hr = StartAvix();
        if (FAILED(hr)) return m_failure = hr;
    }

    std::vector<BYTE> buf;
    PutChunkHeader(buf, m_state[stream].chunkId, size);
    if (size) buf.insert(buf.end(), pData, pData + size);
    if (size & 1) buf.push_back(0);
    hr = WriteAt(m_end, buf.data(), buf.size());
    if (FAILED(hr)) return m_failure = hr;

    m_records.push_back(Record{stream, m_end + 8, size, keyFrame, times});
    m_end += chunkBytes;
    StreamState& s = m_state[stream];
    ++s.chunks;
    s.bytes += size;
    s.maxChunk = std::max(s.maxChunk, size);
    if (times.valid) {
        if (!s.firstValid) {
            s.firstValid = true;
            s.firstStart = times.start;
        }
        s.lastStop = std::max(times.stop, times.start);
    }
    return S_OK;
}

// Ends the current RIFF: its standard indexes (and, for the first, the AVI 1.0 index) in one
// write at the end, then its sizes. Nothing changes when the write fails.
HRESULT AviWriter::CloseRiff() {
    std::vector<BYTE> buf;
    std::vector<std::pair<unsigned, SuperIndexEntry>> entries;
    for (unsigned i = 0; i < m_specs.size(); ++i) {
        std::vector<const Record*> mine;
        for (const Record& r : m_records)
            if (r.stream == i) mine.push_back(&r);
        if (mine.empty()) continue;
        if (m_state[i].superIndex.size() >= kSuperIndexEntries) return STG_E_MEDIUMFULL;
        const uint64_t at = m_end + buf.size();
        const uint32_t cb = static_cast<uint32_t>(sizeof(StandardIndexHeader) + mine.size() * sizeof(StandardIndexEntry));
        PutChunkHeader(buf, IndexChunkId(i), cb);
        StandardIndexHeader h = {};
        h.wLongsPerEntry = 2;
        h.bIndexType = AVI_INDEX_OF_CHUNKS;
        h.nEntriesInUse = static_cast<uint32_t>(mine.size());
        h.dwChunkId = m_state[i].chunkId;
        h.qwBaseOffset = m_riffStart;
        Put(buf, h);
        uint64_t ticks = 0;
        const WAVEFORMATEX* wfx = Wave(i);
        for (const Record* r : mine) {
            Put(buf, StandardIndexEntry{static_cast<uint32_t>(r->dataOffset - m_riffStart),
                                        r->size | (r->keyFrame ? 0u : kNotKeyFrame)});
            ticks += wfx ? r->size / std::max<WORD>(wfx->nBlockAlign, 1) : 1;
        }
        entries.push_back({i, SuperIndexEntry{at, cb + 8, static_cast<uint32_t>(ticks)}});
    }
    const uint64_t moviEnd = m_end + buf.size();
    if (m_riffs == 1 && m_bCompatibilityIndex) {
        PutChunkHeader(buf, kIdx1, static_cast<uint32_t>(m_records.size() * sizeof(OldIndexEntry)));
        for (const Record& r : m_records)
            Put(buf, OldIndexEntry{m_state[r.stream].chunkId, r.keyFrame ? AVIIF_KEYFRAME : 0u,
                                   static_cast<uint32_t>(r.dataOffset - 8 - (m_moviStart + 8)), r.size});
    }
    if (!buf.empty()) {
        HRESULT hr = WriteAt(m_end, buf.data(), buf.size());
        if (FAILED(hr)) return hr;
    }
    const uint64_t riffEnd = m_end + buf.size();
    const uint32_t moviSize = static_cast<uint32_t>(moviEnd - m_moviStart - 8);
    const uint32_t riffSize = static_cast<uint32_t>(riffEnd - m_riffStart - 8);
    HRESULT hr = WriteAt(m_moviStart + 4, &moviSize, 4);
    if (SUCCEEDED(hr)) hr = WriteAt(m_riffStart + 4, &riffSize, 4);
    if (FAILED(hr)) return hr;

    for (const auto& e : entries) m_state[e.first].superIndex.push_back(e.second);
    if (m_riffs == 1) {
        for (unsigned i = 0; i < m_specs.size(); ++i) {
            if (!m_specs[i].video) continue;
            for (const Record& r : m_records) m_firstRiffFrames += r.stream == i ? 1 : 0;
            break;
        }
    }
    m_end = riffEnd;
    return S_OK;
}

HRESULT AviWriter::StartAvix() {
    std::vector<BYTE> buf;
    PutListHeader(buf, kRiff, 0, kAvix);
    PutListHeader(buf, kList, 0, kMovi);
    HRESULT hr = WriteAt(m_end, buf.data(), buf.size());
    if (FAILED(hr)) return hr;
    m_riffStart = m_end;
    m_moviStart = m_end + 12;
    m_end += buf.size();
    m_records.clear();
    for (StreamState& s : m_state) s.lastStopBeforeRiff = s.lastStop;
    ++m_riffs;
    return S_OK;
}

// Gives back the last chunk of the current RIFF, as if it had never been written.
void AviWriter::DropLastRecord() {
    const Record r = m_records.back();
    m_records.pop_back();
    m_end = r.dataOffset - 8;
    StreamState& s = m_state[r.stream];
    --s.chunks;
    s.bytes -= r.size;
    s.lastStop = s.lastStopBeforeRiff;
    for (const Record& other : m_records)
        if (other.stream == r.stream && other.times.valid) s.lastStop = std::max(other.times.stop, other.times.start);
    if (s.chunks == 0) s.firstValid = false;
}

REFERENCE_TIME AviWriter::Duration(unsigned stream) const {
    const StreamState& s = m_state[stream];
    if (const WAVEFORMATEX* wfx = Wave(stream))
        return wfx->nAvgBytesPerSec ? static_cast<REFERENCE_TIME>(s.bytes * kUnitsPerSecond / wfx->nAvgBytesPerSec) : 0;
    if (s.firstValid && s.lastStop > s.firstStart) return s.lastStop - s.firstStart;
    const REFERENCE_TIME frame = m_specs[stream].avgTimePerFrame > 0 ? m_specs[stream].avgTimePerFrame : kDefaultFrameTime;
    return static_cast<REFERENCE_TIME>(s.chunks) * frame;
}

void AviWriter::StreamRate(unsigned stream, REFERENCE_TIME masterDuration, uint32_t* pScale, uint32_t* pRate,
                           uint32_t* pLength) const {
    const StreamState& s = m_state[stream];
    if (const WAVEFORMATEX* wfx = Wave(stream)) {
        const uint32_t block = std::max<WORD>(wfx->nBlockAlign, 1);
        *pScale = block;
        *pRate = wfx->nAvgBytesPerSec;
        *pLength = static_cast<uint32_t>(s.bytes / block);
        return;
    }
    // Video: the frames spread evenly over the stream's span (or the master stream's length).
    REFERENCE_TIME duration = masterDuration > 0 && static_cast<int>(stream) != m_master ? masterDuration : Duration(stream);
    REFERENCE_TIME frame = m_specs[stream].avgTimePerFrame > 0 ? m_specs[stream].avgTimePerFrame : kDefaultFrameTime;
    if (s.chunks > 0 && duration > 0) frame = (duration + static_cast<REFERENCE_TIME>(s.chunks) / 2) / static_cast<REFERENCE_TIME>(s.chunks);
    *pScale = static_cast<uint32_t>(std::max<REFERENCE_TIME>(frame, 1));
    *pRate = static_cast<uint32_t>(kUnitsPerSecond);
    *pLength = static_cast<uint32_t>(s.chunks);
}

HRESULT AviWriter::PatchHeaders() {
    REFERENCE_TIME masterDuration = 0;
    if (m_master >= 0 && static_cast<size_t>(m_master) < m_specs.size() && m_state[m_master].chunks > 0)
        masterDuration = Duration(static_cast<unsigned>(m_master));

    MainHeader avih = {};
    avih.dwFlags = m_bCompatibilityIndex ? AVIF_HASINDEX : 0;
    avih.dwStreams = static_cast<uint32_t>(m_specs.size());
    REFERENCE_TIME longest = 0;
    uint64_t allBytes = 0;
    bool videoSeen = false;
    HRESULT hr = S_OK;
    for (unsigned i = 0; i < m_specs.size() && SUCCEEDED(hr); ++i) {
        const StreamState& s = m_state[i];
        StreamHeader strh = {};
        StreamRate(i, masterDuration, &strh.dwScale, &strh.dwRate, &strh.dwLength);
        strh.dwSuggestedBufferSize = s.maxChunk;
        strh.dwQuality = 0xFFFFFFFF;
        if (const BITMAPINFOHEADER* bih = Bitmap(i)) {
            strh.fccType = kVids;
            strh.fccHandler = bih->biCompression == BI_RGB || bih->biCompression == BI_BITFIELDS ? 0 : bih->biCompression;
            strh.rcFrame[2] = static_cast<int16_t>(bih->biWidth);
            strh.rcFrame[3] = static_cast<int16_t>(bih->biHeight < 0 ? -bih->biHeight : bih->biHeight);
            if (!videoSeen) {
                videoSeen = true;
                avih.dwMicroSecPerFrame = static_cast<uint32_t>(static_cast<uint64_t>(strh.dwScale) * 1000000 / strh.dwRate);
                avih.dwTotalFrames = m_riffs > 1 ? m_firstRiffFrames : strh.dwLength;
                avih.dwWidth = static_cast<uint32_t>(bih->biWidth);
                avih.dwHeight = static_cast<uint32_t>(strh.rcFrame[3]);
                ExtendedHeader dmlh = {};
                dmlh.dwTotalFrames = strh.dwLength;
                hr = WriteAt(m_dmlhOffset, &dmlh, sizeof(dmlh));
            }
        } else {
            strh.fccType = m_specs[i].video ? kVids : kAuds;
            if (const WAVEFORMATEX* wfx = Wave(i)) strh.dwSampleSize = std::max<WORD>(wfx->nBlockAlign, 1);
        }
        if (SUCCEEDED(hr)) hr = WriteAt(s.strhOffset, &strh, sizeof(strh));

        std::vector<BYTE> indx;
        SuperIndexHeader h = {};
        h.wLongsPerEntry = 4;
        h.bIndexType = AVI_INDEX_OF_INDEXES;
        h.nEntriesInUse = static_cast<uint32_t>(s.superIndex.size());
        h.dwChunkId = s.chunkId;
        Put(indx, h);
        for (const SuperIndexEntry& e : s.superIndex) Put(indx, e);
        if (SUCCEEDED(hr)) hr = WriteAt(s.indxOffset + 8, indx.data(), indx.size());

        avih.dwSuggestedBufferSize = std::max(avih.dwSuggestedBufferSize, s.maxChunk + 8);
        longest = std::max(longest, masterDuration > 0 && m_specs[i].video ? masterDuration : Duration(i));
        allBytes += s.bytes;
    }
    if (longest > 0) avih.dwMaxBytesPerSec = static_cast<uint32_t>(allBytes * kUnitsPerSecond / static_cast<uint64_t>(longest));
    if (SUCCEEDED(hr)) hr = WriteAt(m_avihOffset, &avih, sizeof(avih));
    return hr;
}

HRESULT AviWriter::Finish() {
    try {
        return DoFinish();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT AviWriter::DoFinish() {
    HRESULT hr = S_OK;
    if (!m_bStarted) {
        hr = Begin();
        if (FAILED(hr)) return hr;
    }
    ULARGE_INTEGER size;
    // After a failed write: cut off what was half written, then give chunks back until the
    // indexes fit on the disk.
    for (;;) {
        if (FAILED(m_failure)) {
            size.QuadPart = m_end;
            m_pStream->SetSize(size);
        }
        hr = CloseRiff();
        if (SUCCEEDED(hr) || m_records.empty()) break;
        if (SUCCEEDED(m_failure)) m_failure = hr;
        DropLastRecord();
    }
    if (FAILED(hr)) return hr;
    hr = PatchHeaders();
    if (FAILED(hr)) return hr;
    size.QuadPart = m_end;
    hr = m_pStream->SetSize(size);
    if (FAILED(hr)) return hr;
    return m_pStream->Commit(STGC_DEFAULT);
}

}  // namespace avi
