#include "AviReader.h"

#include <vfwmsgs.h>

#include <algorithm>
#include <new>

namespace avi {

namespace {

// Streams are numbered with two digits in chunk ids.
constexpr size_t kMaxStreams = 100;
constexpr size_t kMaxFormat = 1 << 16;
// LIST 'rec ' groups inside movi lists nest at most this deep in what we accept.
constexpr int kMaxDepth = 2;
constexpr uint32_t kRec = FourCC('r', 'e', 'c', ' ');

}  // namespace

double StreamInfo::LengthSeconds() const {
    if (header.dwRate == 0) return 0.0;
    return static_cast<double>(header.dwLength) * header.dwScale / header.dwRate;
}

HRESULT AviReader::ReadAt(uint64_t offset, void* pData, size_t size) {
    if (offset > m_fileSize || size > m_fileSize - offset) return VFW_E_INVALID_FILE_FORMAT;
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(offset);
    HRESULT hr = m_pStream->Seek(pos, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return hr;
    ULONG read = 0;
    hr = m_pStream->Read(pData, static_cast<ULONG>(size), &read);
    if (FAILED(hr)) return hr;
    return read == size ? S_OK : VFW_E_INVALID_FILE_FORMAT;
}

HRESULT AviReader::Open(IStream* pStream) {
    try {
        return DoOpen(pStream);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// Walks the chunks that fill [begin, end): visit(header, data offset, data end) for each. A chunk
// that reaches past its parent fails the walk; the pad byte after an odd size is skipped.
template <typename Visit>
HRESULT AviReader::ForEachChunk(uint64_t begin, uint64_t end, Visit visit) {
    uint64_t at = begin;
    while (at + sizeof(ChunkHeader) <= end) {
        ChunkHeader ck = {};
        HRESULT hr = ReadAt(at, &ck, sizeof(ck));
        if (FAILED(hr)) return hr;
        const uint64_t dataEnd = at + 8 + ck.cb;
        if (dataEnd > end) return VFW_E_INVALID_FILE_FORMAT;
        hr = visit(ck, at + 8, dataEnd);
        if (FAILED(hr)) return hr;
        at = dataEnd + (ck.cb & 1);
    }
    return S_OK;
}

// The type code of a LIST chunk, which must hold one.
HRESULT AviReader::ReadListType(const ChunkHeader& ck, uint64_t data, uint32_t* pType) {
    if (ck.cb < 4) return VFW_E_INVALID_FILE_FORMAT;
    return ReadAt(data, pType, 4);
}

HRESULT AviReader::DoOpen(IStream* pStream) {
    m_pStream = pStream;
    STATSTG stat = {};
    HRESULT hr = pStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    m_fileSize = stat.cbSize.QuadPart;

    uint64_t pos = 0;
    while (pos + sizeof(ListHeader) <= m_fileSize) {
        ListHeader riff = {};
        hr = ReadAt(pos, &riff, sizeof(riff));
        if (FAILED(hr)) return hr;
        const bool first = m_riffs == 0;
        if (riff.fcc != kRiff || riff.type != (first ? kAvi : kAvix)) {
            if (first) return VFW_E_INVALID_FILE_FORMAT;
            break;  // something else after the last RIFF: not ours to read
        }
        const uint64_t end = pos + 8 + riff.cb;
        if (riff.cb < 4 || end > m_fileSize) return VFW_E_INVALID_FILE_FORMAT;  // truncated
        ++m_riffs;

        bool movi = false;
        hr = ForEachChunk(pos + sizeof(ListHeader), end, [&](const ChunkHeader& ck, uint64_t data, uint64_t dataEnd) {
            if (ck.fcc == kList) {
                uint32_t type = 0;
                HRESULT hrList = ReadListType(ck, data, &type);
                if (FAILED(hrList)) return hrList;
                if (type == kHdrl && first) return ParseHeaderList(data + 4, dataEnd);
                if (type == kMovi) {
                    if (first && !m_bMain) return VFW_E_INVALID_FILE_FORMAT;  // data before any header
                    movi = true;
                    return ParseMovi(data + 4, dataEnd, 0);
                }
            } else if (ck.fcc == kIdx1 && first) {
                m_bOldIndex = true;
                m_oldIndexEntries = ck.cb / sizeof(OldIndexEntry);
            }
            return S_OK;
        });
        if (FAILED(hr)) return hr;
        if (first && (!m_bMain || m_streams.empty() || !movi)) return VFW_E_INVALID_FILE_FORMAT;
        pos = end + (riff.cb & 1);
    }
    return m_riffs ? S_OK : VFW_E_INVALID_FILE_FORMAT;
}

HRESULT AviReader::ParseHeaderList(uint64_t begin, uint64_t end) {
    return ForEachChunk(begin, end, [&](const ChunkHeader& ck, uint64_t data, uint64_t dataEnd) {
        HRESULT hr = S_OK;
        if (ck.fcc == kAvih) {
            if (ck.cb < sizeof(MainHeader)) return VFW_E_INVALID_FILE_FORMAT;
            hr = ReadAt(data, &m_main, sizeof(m_main));
            m_bMain = SUCCEEDED(hr);
        } else if (ck.fcc == kList && ck.cb >= 4) {
            uint32_t type = 0;
            hr = ReadListType(ck, data, &type);
            if (SUCCEEDED(hr) && type == kStrl) hr = ParseStreamList(data + 4, dataEnd);
            if (SUCCEEDED(hr) && type == kOdml) {
                ChunkHeader dmlh = {};
                if (ck.cb >= 4 + 8 + 4 && SUCCEEDED(ReadAt(data + 4, &dmlh, sizeof(dmlh))) && dmlh.fcc == kDmlh &&
                    dmlh.cb >= 4 && data + 12 + 4 <= dataEnd)
                    hr = ReadAt(data + 12, &m_dmlhFrames, 4);
            }
        }
        return hr;
    });
}

HRESULT AviReader::ParseStreamList(uint64_t begin, uint64_t end) {
    if (m_streams.size() >= kMaxStreams) return VFW_E_INVALID_FILE_FORMAT;
    StreamInfo info;
    bool header = false, format = false;
    HRESULT hr = ForEachChunk(begin, end, [&](const ChunkHeader& ck, uint64_t data, uint64_t) {
        HRESULT hrChunk = S_OK;
        if (ck.fcc == kStrh) {
            if (ck.cb < sizeof(StreamHeader)) return VFW_E_INVALID_FILE_FORMAT;
            hrChunk = ReadAt(data, &info.header, sizeof(info.header));
            header = SUCCEEDED(hrChunk);
        } else if (ck.fcc == kStrf) {
            if (ck.cb > kMaxFormat) return VFW_E_INVALID_FILE_FORMAT;
            info.format.resize(ck.cb);
            if (ck.cb) hrChunk = ReadAt(data, info.format.data(), ck.cb);
            format = SUCCEEDED(hrChunk);
        } else if (ck.fcc == kIndx) {
            info.hasSuperIndex = true;
        }
        return hrChunk;
    });
    if (FAILED(hr)) return hr;
    if (!header || !format) return VFW_E_INVALID_FILE_FORMAT;
    // The formats every later step reads must be whole.
    if (info.IsVideo() && info.format.size() < sizeof(BITMAPINFOHEADER)) return VFW_E_INVALID_FILE_FORMAT;
    if (info.IsAudio() && info.format.size() < sizeof(WAVEFORMAT) + sizeof(WORD)) return VFW_E_INVALID_FILE_FORMAT;
    m_streams.push_back(std::move(info));
    return S_OK;
}

HRESULT AviReader::ParseMovi(uint64_t begin, uint64_t end, int depth) {
    return ForEachChunk(begin, end, [&](const ChunkHeader& ck, uint64_t data, uint64_t dataEnd) {
        if (ck.fcc == kList) {
            uint32_t type = 0;
            HRESULT hr = ReadListType(ck, data, &type);
            if (FAILED(hr)) return hr;
            if (type == kRec && depth < kMaxDepth) return ParseMovi(data + 4, dataEnd, depth + 1);
        } else {
            const int stream = StreamOfChunk(ck.fcc);
            if (stream >= 0 && static_cast<size_t>(stream) < m_streams.size())
                m_streams[static_cast<size_t>(stream)].chunks.push_back(ChunkRef{data, ck.cb});
        }
        return S_OK;
    });
}

HRESULT AviReader::ReadChunk(size_t stream, size_t index, std::vector<BYTE>* pData) {
    if (stream >= m_streams.size() || index >= m_streams[stream].chunks.size()) return E_INVALIDARG;
    const ChunkRef& ref = m_streams[stream].chunks[index];
    try {
        pData->resize(ref.size);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return ref.size ? ReadAt(ref.offset, pData->data(), ref.size) : S_OK;
}

}  // namespace avi
