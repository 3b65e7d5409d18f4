// The AVI layout of the mux (AviWriter) read back by AviReader: headers, chunks, the OpenDML
// and AVI 1.0 indexes, the master stream, RIFF AVIX parts, a full disk; and the reader's
// answer to truncated and damaged files.
#include <gtest/gtest.h>

#include <windows.h>
#include <vfwmsgs.h>
#include <wrl/client.h>

#include <cstring>
#include <string>
#include <vector>

#include "AviTestFiles.h"
#include "CCapacityStream.h"

using namespace avi;
using Microsoft::WRL::ComPtr;
using standinstest::AudioSpec;
using standinstest::CCapacityStream;
using standinstest::CheckIndexes;
using standinstest::ChunkBytes;
using standinstest::VideoSpec;

namespace {

const DWORD kYuy2 = MAKEFOURCC('Y', 'U', 'Y', '2');
const size_t kFrame = 160 * 120 * 2;
const size_t kAudio = 4410;  // 50 ms of 44.1 kHz 16-bit mono

ComPtr<CCapacityStream> NewStream(uint64_t capacity = ~0ull) {
    ComPtr<CCapacityStream> stream;
    *stream.GetAddressOf() = CCapacityStream::Create(capacity);
    return stream;
}

ChunkTimes Times(REFERENCE_TIME start, REFERENCE_TIME stop) {
    ChunkTimes t;
    t.valid = true;
    t.start = start;
    t.stop = stop;
    return t;
}

// Video frames of 66.6 ms with audio chunks between them, as a capture graph delivers them.
void WriteClip(AviWriter& writer, int frames, int audioChunks, REFERENCE_TIME frameTime = 666666) {
    int a = 0;
    for (int f = 0; f < frames; ++f) {
        const std::vector<BYTE> v = ChunkBytes(0, f, kFrame);
        writer.WriteChunk(0, v.data(), static_cast<uint32_t>(v.size()), true, Times(f * frameTime, (f + 1) * frameTime));
        for (; a < audioChunks && a * 500000LL <= (f + 1) * frameTime; ++a) {
            const std::vector<BYTE> s = ChunkBytes(1, a, kAudio);
            writer.WriteChunk(1, s.data(), static_cast<uint32_t>(s.size()), true, Times(a * 500000LL, (a + 1) * 500000LL));
        }
    }
    for (; a < audioChunks; ++a) {
        const std::vector<BYTE> s = ChunkBytes(1, a, kAudio);
        writer.WriteChunk(1, s.data(), static_cast<uint32_t>(s.size()), true, Times(a * 500000LL, (a + 1) * 500000LL));
    }
}

std::vector<StreamSpec> VideoAndAudio() {
    return {VideoSpec(kYuy2, 16, 160, 120, 666666), AudioSpec(44100, 16, 1)};
}

// The chunks of a stream as the reader finds them, compared with what was written.
void ExpectChunks(AviReader& reader, unsigned stream, int count, size_t size) {
    ASSERT_EQ(static_cast<size_t>(count), reader.Stream(stream).chunks.size());
    for (int n = 0; n < count; ++n) {
        std::vector<BYTE> data;
        ASSERT_HRESULT_SUCCEEDED(reader.ReadChunk(stream, static_cast<size_t>(n), &data));
        ASSERT_TRUE(data == ChunkBytes(stream, n, size)) << "stream " << stream << " chunk " << n;
    }
}

}  // namespace

TEST(AviWriterTest, VideoAndAudioComeBackWithTheirHeadersAndIndexes) {
    ComPtr<CCapacityStream> stream = NewStream();
    AviWriter writer(stream.Get(), VideoAndAudio(), true, -1);
    WriteClip(writer, 30, 40);  // 2 s of video, 2 s of audio
    ASSERT_HRESULT_SUCCEEDED(writer.Finish());
    EXPECT_EQ(1, stream->Commits());

    AviReader reader;
    ASSERT_HRESULT_SUCCEEDED(reader.Open(stream.Get()));
    EXPECT_EQ(1u, reader.RiffCount());
    ASSERT_EQ(2u, reader.StreamCount());
    const MainHeader& avih = reader.Main();
    EXPECT_EQ(2u, avih.dwStreams);
    EXPECT_EQ(30u, avih.dwTotalFrames);
    EXPECT_EQ(160u, avih.dwWidth);
    EXPECT_EQ(120u, avih.dwHeight);
    EXPECT_EQ(66666u, avih.dwMicroSecPerFrame);
    EXPECT_EQ(AVIF_HASINDEX, avih.dwFlags & AVIF_HASINDEX);
    EXPECT_EQ(30u, reader.ExtendedTotalFrames());

    const StreamInfo& video = reader.Stream(0);
    EXPECT_TRUE(video.IsVideo());
    EXPECT_EQ(kYuy2, video.header.fccHandler);
    EXPECT_EQ(30u, video.header.dwLength);
    EXPECT_EQ(666666u, video.header.dwScale);
    EXPECT_EQ(10000000u, video.header.dwRate);
    EXPECT_EQ(static_cast<uint32_t>(kFrame), video.header.dwSuggestedBufferSize);
    EXPECT_EQ(160, video.header.rcFrame[2]);
    EXPECT_EQ(120, video.header.rcFrame[3]);
    EXPECT_NEAR(2.0, video.LengthSeconds(), 1e-5);
    ASSERT_EQ(sizeof(BITMAPINFOHEADER), video.format.size());
    EXPECT_EQ(kYuy2, reinterpret_cast<const BITMAPINFOHEADER*>(video.format.data())->biCompression);

    const StreamInfo& audio = reader.Stream(1);
    EXPECT_TRUE(audio.IsAudio());
    EXPECT_EQ(2u, audio.header.dwScale);
    EXPECT_EQ(88200u, audio.header.dwRate);
    EXPECT_EQ(2u, audio.header.dwSampleSize);
    EXPECT_EQ(40u * kAudio / 2, audio.header.dwLength);
    EXPECT_NEAR(2.0, audio.LengthSeconds(), 1e-6);
    EXPECT_EQ(sizeof(WAVEFORMATEX), audio.format.size());

    ExpectChunks(reader, 0, 30, kFrame);
    ExpectChunks(reader, 1, 40, kAudio);
    EXPECT_EQ(70u, reader.OldIndexEntries());
    EXPECT_EQ("", CheckIndexes(stream->Bytes(), reader));
}

TEST(AviWriterTest, RgbFramesAreUncompressedChunksAndOddSizesArePadded) {
    ComPtr<CCapacityStream> stream = NewStream();
    AviWriter writer(stream.Get(), {VideoSpec(BI_RGB, 24, 3, 3, 333333)}, false, -1);
    for (int f = 0; f < 3; ++f) {
        const std::vector<BYTE> v = ChunkBytes(0, f, 27);  // 3x3 pixels, rows not DWORD-aligned: odd size
        ASSERT_HRESULT_SUCCEEDED(writer.WriteChunk(0, v.data(), 27, true, ChunkTimes()));
    }
    ASSERT_HRESULT_SUCCEEDED(writer.Finish());
    AviReader reader;
    ASSERT_HRESULT_SUCCEEDED(reader.Open(stream.Get()));
    EXPECT_EQ(0u, reader.Stream(0).header.fccHandler);
    EXPECT_EQ(333333u, reader.Stream(0).header.dwScale) << "no time stamps: the type's frame time";
    EXPECT_FALSE(reader.HasOldIndex());
    EXPECT_EQ(0u, reader.Main().dwFlags & AVIF_HASINDEX);
    ExpectChunks(reader, 0, 3, 27);
    // "00db": an uncompressed bitmap chunk.
    const std::vector<BYTE>& bytes = stream->Bytes();
    const uint64_t first = reader.Stream(0).chunks[0].offset - 8;
    EXPECT_EQ(0, std::memcmp(&bytes[first], "00db", 4));
    EXPECT_EQ("", CheckIndexes(bytes, reader));
}

TEST(AviWriterTest, TheMasterStreamGivesTheVideoItsLength) {
    for (int master : {-1, 1}) {
        SCOPED_TRACE(master);
        ComPtr<CCapacityStream> stream = NewStream();
        AviWriter writer(stream.Get(), VideoAndAudio(), true, master);
        WriteClip(writer, 30, 60);  // 2 s of video against 3 s of audio
        ASSERT_HRESULT_SUCCEEDED(writer.Finish());
        AviReader reader;
        ASSERT_HRESULT_SUCCEEDED(reader.Open(stream.Get()));
        EXPECT_EQ(30u, reader.Stream(0).header.dwLength);
        EXPECT_NEAR(master == 1 ? 3.0 : 2.0, reader.Stream(0).LengthSeconds(), 1e-5);
        EXPECT_NEAR(3.0, reader.Stream(1).LengthSeconds(), 1e-6);
    }
}

TEST(AviWriterTest, AFileOverTheRiffLimitGoesOnInAvixParts) {
    const uint64_t limit = 200000;  // a few frames per RIFF instead of 1 GiB
    ComPtr<CCapacityStream> stream = NewStream();
    AviWriter writer(stream.Get(), VideoAndAudio(), true, 1, limit);
    WriteClip(writer, 60, 80);
    ASSERT_HRESULT_SUCCEEDED(writer.Finish());
    EXPECT_GT(writer.RiffCount(), 5u);

    AviReader reader;
    ASSERT_HRESULT_SUCCEEDED(reader.Open(stream.Get()));
    EXPECT_EQ(writer.RiffCount(), reader.RiffCount());
    ExpectChunks(reader, 0, 60, kFrame);
    ExpectChunks(reader, 1, 80, kAudio);
    EXPECT_EQ(60u, reader.Stream(0).header.dwLength) << "the whole file";
    EXPECT_EQ(60u, reader.ExtendedTotalFrames());
    EXPECT_LT(reader.Main().dwTotalFrames, 60u) << "the first RIFF's frames";
    EXPECT_LT(reader.OldIndexEntries(), 140u) << "idx1 covers the first RIFF only";
    EXPECT_EQ("", CheckIndexes(stream->Bytes(), reader));

    // Every RIFF stays within the limit.
    const std::vector<BYTE>& bytes = stream->Bytes();
    for (uint64_t at = 0; at + 8 <= bytes.size();) {
        ChunkHeader riff = {};
        std::memcpy(&riff, &bytes[at], sizeof(riff));
        ASSERT_EQ(kRiff, riff.fcc);
        EXPECT_LE(riff.cb + 8ull, limit);
        at += 8 + riff.cb;
    }
}

TEST(AviWriterTest, AFullDiskLeavesACompleteFileOfTheChunksThatFit) {
    // The disk fills in the middle of a frame; then also when only the indexes no longer fit.
    for (uint64_t capacity : {200000ull, 0ull}) {
        SCOPED_TRACE(capacity);
        ComPtr<CCapacityStream> stream = NewStream();
        if (capacity == 0) {
            // Exactly the headers and 12 whole chunks: the indexes need more.
            AviWriter probe(stream.Get(), VideoAndAudio(), true, -1);
            WriteClip(probe, 8, 4);
            capacity = stream->Bytes().size();
            stream = NewStream();
        }
        stream->SetCapacity(capacity);
        AviWriter writer(stream.Get(), VideoAndAudio(), true, -1);
        WriteClip(writer, 30, 40);
        EXPECT_EQ(STG_E_MEDIUMFULL, writer.WriteFailure());
        ASSERT_HRESULT_SUCCEEDED(writer.Finish());
        EXPECT_LE(stream->Bytes().size(), capacity);

        AviReader reader;
        ASSERT_HRESULT_SUCCEEDED(reader.Open(stream.Get()));
        const uint32_t frames = writer.ChunksWritten(0);
        EXPECT_GT(frames, 0u);
        EXPECT_LT(frames, 30u);
        EXPECT_EQ(frames, reader.Stream(0).header.dwLength);
        EXPECT_EQ(frames, reader.Main().dwTotalFrames);
        ExpectChunks(reader, 0, static_cast<int>(frames), kFrame);
        ExpectChunks(reader, 1, static_cast<int>(writer.ChunksWritten(1)), kAudio);
        EXPECT_EQ("", CheckIndexes(stream->Bytes(), reader));
    }
}

TEST(AviWriterTest, ARecordingWithoutSamplesIsAnEmptyButValidFile) {
    ComPtr<CCapacityStream> stream = NewStream();
    AviWriter writer(stream.Get(), VideoAndAudio(), true, 1);
    ASSERT_HRESULT_SUCCEEDED(writer.Finish());
    AviReader reader;
    ASSERT_HRESULT_SUCCEEDED(reader.Open(stream.Get()));
    ASSERT_EQ(2u, reader.StreamCount());
    EXPECT_EQ(0u, reader.Stream(0).header.dwLength);
    EXPECT_TRUE(reader.Stream(0).chunks.empty());
    EXPECT_EQ(0.0, reader.Stream(1).LengthSeconds());
}

// --- the reader on damaged files ---------------------------------------------------------

struct Damage {
    const char* name;
    void (*apply)(std::vector<BYTE>& file, const AviReader& good);
};

class AviReaderDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(AviReaderDamageTest, FailsWithAnInvalidFileFormat) {
    ComPtr<CCapacityStream> stream = NewStream();
    {
        AviWriter writer(stream.Get(), VideoAndAudio(), true, -1);
        WriteClip(writer, 6, 4);
        ASSERT_HRESULT_SUCCEEDED(writer.Finish());
    }
    AviReader good;
    ASSERT_HRESULT_SUCCEEDED(good.Open(stream.Get()));
    GetParam().apply(stream->MutableBytes(), good);
    AviReader reader;
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, reader.Open(stream.Get()));
}

void PutDword(std::vector<BYTE>& file, size_t at, uint32_t value) {
    std::memcpy(&file[at], &value, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AviReaderDamageTest,
    ::testing::Values(
        Damage{"empty", [](std::vector<BYTE>& f, const AviReader&) { f.clear(); }},
        Damage{"riff_header_only", [](std::vector<BYTE>& f, const AviReader&) { f.resize(12); }},
        Damage{"cut_in_the_headers", [](std::vector<BYTE>& f, const AviReader&) { f.resize(300); }},
        Damage{"cut_in_a_frame", [](std::vector<BYTE>& f, const AviReader& g) {
                   f.resize(static_cast<size_t>(g.Stream(0).chunks[3].offset + 100));
               }},
        Damage{"cut_in_the_index", [](std::vector<BYTE>& f, const AviReader&) { f.resize(f.size() - 10); }},
        Damage{"not_riff", [](std::vector<BYTE>& f, const AviReader&) { std::memcpy(&f[0], "RIFX", 4); }},
        Damage{"not_avi", [](std::vector<BYTE>& f, const AviReader&) { std::memcpy(&f[8], "WAVE", 4); }},
        Damage{"riff_larger_than_the_file", [](std::vector<BYTE>& f, const AviReader&) {
                   PutDword(f, 4, static_cast<uint32_t>(f.size()));
               }},
        Damage{"chunk_past_its_list", [](std::vector<BYTE>& f, const AviReader& g) {
                   PutDword(f, static_cast<size_t>(g.Stream(0).chunks[2].offset - 4), 0x7FFFFFF0u);
               }},
        Damage{"stream_header_too_short", [](std::vector<BYTE>& f, const AviReader&) {
                   for (size_t at = 0; at + 8 < f.size(); ++at)
                       if (std::memcmp(&f[at], "strh", 4) == 0) {
                           PutDword(f, at + 4, 8);
                           break;
                       }
               }},
        Damage{"video_format_too_short", [](std::vector<BYTE>& f, const AviReader&) {
                   for (size_t at = 0; at + 8 < f.size(); ++at)
                       if (std::memcmp(&f[at], "strf", 4) == 0) {
                           PutDword(f, at + 4, 12);
                           break;
                       }
               }},
        Damage{"no_movi_list", [](std::vector<BYTE>& f, const AviReader&) {
                   for (size_t at = 0; at + 12 < f.size(); ++at)
                       if (std::memcmp(&f[at], "movi", 4) == 0) {
                           std::memcpy(&f[at], "junk", 4);
                           break;
                       }
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
