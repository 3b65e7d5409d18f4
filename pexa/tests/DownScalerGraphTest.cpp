// The down-scaler filter in a real Wine filter graph: a test source feeds it, a recording
// sink (or Wine's Smart Tee and the sink) takes what it delivers.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <string>
#include <vector>

#include "FilterRig.h"
#include "StillImageBuffer.h"
#include "VideoTypes.h"

using namespace pexatest;
using dshowtest::MakeVideoType;
using dshowtest::PatternBytes;
using dshowtest::ReceivedSample;

namespace {

std::string StillBytes(CDownScalerFilter* pFilter, size_t size) {
    std::string buf(size, '\x5A');
    pFilter->CaptureStillImage(reinterpret_cast<BYTE*>(&buf[0]), static_cast<UINT>(size), nullptr);
    return buf;
}

void SetStreamId(IMediaSample* pSample, DWORD id) {
    ComPtr<IMediaSample2> s2;
    ASSERT_HRESULT_SUCCEEDED(pSample->QueryInterface(IID_PPV_ARGS(&s2)));
    AM_SAMPLE2_PROPERTIES props = {};
    ASSERT_HRESULT_SUCCEEDED(s2->GetProperties(sizeof(props), reinterpret_cast<BYTE*>(&props)));
    props.dwStreamId = id;
    ASSERT_HRESULT_SUCCEEDED(s2->SetProperties(sizeof(props), reinterpret_cast<const BYTE*>(&props)));
}

}  // namespace

// --- what streams through -------------------------------------------------------------

struct StreamCase {
    const char* name;
    GUID subtype;
    LONG width, height;
    bool crop;
    LONG outHeight;
    DWORD outSize;  // biSizeImage offered, buffer size asked, bytes per output frame
    DWORD offset;   // where in the input frame the output frame starts
    bool videoInfo2 = false;
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, DeliversTheExpectedPartOfEveryFrame) {
    const StreamCase& c = GetParam();
    FilterRig rig(MakeVideoType(c.subtype, c.width, c.height, c.videoInfo2));
    if (c.crop) rig.pFilter->put_CropImage(TRUE);
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());

    AM_MEDIA_TYPE mt = {};
    ASSERT_HRESULT_SUCCEEDED(rig.pSink->InputPin()->ConnectionMediaType(&mt));
    const BITMAPINFOHEADER* bih = dshowtest::Header(mt);
    ASSERT_NE(nullptr, bih);
    EXPECT_TRUE(mt.subtype == c.subtype);
    EXPECT_EQ(c.width, bih->biWidth);
    EXPECT_EQ(c.outHeight, bih->biHeight);
    EXPECT_EQ(c.outSize, bih->biSizeImage);
    FreeMediaType(mt);
    EXPECT_EQ(static_cast<LONG>(c.outSize), rig.pSink->AllocatorProperties().cbBuffer);
    EXPECT_EQ(1, rig.pSink->AllocatorProperties().cBuffers);

    ASSERT_TRUE(rig.RunFrames(3));
    std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(3u, got.size());
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const ReceivedSample& s = got[static_cast<size_t>(f)];
        EXPECT_EQ(static_cast<DWORD>(AM_STREAM_MEDIA), s.dwStreamId);
        EXPECT_EQ(static_cast<LONG>(c.outSize), s.lActual);
        EXPECT_TRUE(s.data == PatternBytes(f, c.offset, c.outSize)) << "frame content differs";
        EXPECT_EQ(S_OK, s.hrTime);
        EXPECT_EQ(f * 333333LL, s.tStart);
        EXPECT_EQ((f + 1) * 333333LL, s.tStop);
        EXPECT_TRUE(s.bMediaTime);
        EXPECT_EQ(f, s.llMediaStart);
        EXPECT_EQ(f + 1, s.llMediaStop);
        EXPECT_TRUE(s.dwSampleFlags & AM_SAMPLE_SPLICEPOINT);
    }
    EXPECT_EQ(std::vector<HRESULT>(3, S_OK), rig.pSource->DeliverResults());

    // The still buffer holds the last frame as delivered; the copy stops at ImageSize.
    std::string still = StillBytes(rig.pFilter, c.outSize + 16);
    EXPECT_TRUE(still.substr(0, c.outSize) == PatternBytes(2, c.offset, c.outSize));
    EXPECT_EQ(std::string(16, '\x5A'), still.substr(c.outSize));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StreamTest,
    ::testing::Values(StreamCase{"rgb24_1280x800_crop", MEDIASUBTYPE_RGB24, 1280, 800, true, 720, 2764800, 153600},
                      StreamCase{"yuy2_1280x800_crop", MEDIASUBTYPE_YUY2, 1280, 800, true, 720, 1843200, 102400},
                      StreamCase{"rgb24_1280x800_nocrop", MEDIASUBTYPE_RGB24, 1280, 800, false, 800, 3072000, 0},
                      StreamCase{"yuy2_1280x800_nocrop", MEDIASUBTYPE_YUY2, 1280, 800, false, 800, 2048000, 0},
                      StreamCase{"yuy2_640x480_crop", MEDIASUBTYPE_YUY2, 640, 480, true, 480, 614400, 0},
                      StreamCase{"rgb24_640x480", MEDIASUBTYPE_RGB24, 640, 480, false, 480, 921600, 0},
                      // Never cropped: the crop is defined for VIDEOINFOHEADER types only.
                      StreamCase{"yuy2_1280x800_videoinfo2_crop", MEDIASUBTYPE_YUY2, 1280, 800, true, 800, 2048000, 0, true}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// Cropping switched on while connected: the read start moves by (m_wBitCount / 8) x 51200 with
// the bit count still 24, the copy stops at the end of the input, and the rest of the single
// output buffer keeps the previous frame.
class LateCropTest : public ::testing::TestWithParam<GUID> {};

TEST_P(LateCropTest, MovesTheReadStartWithoutReadingPastTheInput) {
    const GUID subtype = GetParam();
    FilterRig rig(MakeVideoType(subtype, 1280, 800));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    CDownScalerFilter* pFilter = rig.pFilter;
    rig.pSource->SetHook([pFilter](int frame, IMediaSample*) {
        if (frame == 1) pFilter->put_CropImage(TRUE);
    });
    ASSERT_TRUE(rig.RunFrames(2));

    const DWORD size = subtype == MEDIASUBTYPE_RGB24 ? 3072000 : 2048000;
    const DWORD offset = 153600;
    std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(2u, got.size());
    EXPECT_TRUE(got[0].data == PatternBytes(0, 0, size));
    EXPECT_EQ(static_cast<LONG>(size), got[1].lActual);
    EXPECT_TRUE(got[1].data.substr(0, size - offset) == PatternBytes(1, offset, size - offset));
    EXPECT_TRUE(got[1].data.substr(size - offset) == PatternBytes(0, size - offset, offset));
    EXPECT_EQ(std::vector<HRESULT>(2, S_OK), rig.pSource->DeliverResults());
}

INSTANTIATE_TEST_SUITE_P(Subtypes, LateCropTest, ::testing::Values(MEDIASUBTYPE_RGB24, MEDIASUBTYPE_YUY2),
                         [](const ::testing::TestParamInfo<GUID>& info) {
                             return std::string(info.param == MEDIASUBTYPE_RGB24 ? "rgb24" : "yuy2");
                         });

// A sample shorter than the agreed frame: copies stop at its data; the output keeps the
// agreed length and, past the copy, the previous frame of its single buffer.
TEST(ShortSampleTest, IsCopiedOnlyAsFarAsItsData) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    rig.pSource->SetHook([](int frame, IMediaSample* pSample) {
        if (frame == 1) pSample->SetActualDataLength(1000);
    });
    ASSERT_TRUE(rig.RunFrames(2));
    std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(921600, got[1].lActual);
    EXPECT_TRUE(got[1].data.substr(0, 1000) == PatternBytes(1, 0, 1000));
    EXPECT_TRUE(got[1].data.substr(1000) == PatternBytes(0, 1000, 921600 - 1000)) << "read past the sample's data";
    const std::string still = StillBytes(rig.pFilter, 921600);
    EXPECT_TRUE(still.substr(0, 1000) == PatternBytes(1, 0, 1000));
    EXPECT_TRUE(still.substr(1000) == PatternBytes(0, 1000, 921600 - 1000));
}

// --- dropping frames and control data --------------------------------------------------

TEST(DropFramesTest, DroppedFramesAreAnsweredOkAndKeepTheStill) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    CDownScalerFilter* pFilter = rig.pFilter;
    std::string stillWhileDropping;
    rig.pSource->SetHook([&](int frame, IMediaSample*) {
        if (frame == 1) pFilter->put_DropFrames(TRUE);
        if (frame == 3) {
            stillWhileDropping = StillBytes(pFilter, 921600);
            pFilter->put_DropFrames(FALSE);
        }
    });
    ASSERT_TRUE(rig.RunFrames(5));

    std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(0, got[0].llMediaStart);
    EXPECT_EQ(3, got[1].llMediaStart);
    EXPECT_EQ(4, got[2].llMediaStart);
    EXPECT_TRUE(got[1].data == PatternBytes(3, 0, 921600));
    EXPECT_TRUE(stillWhileDropping == PatternBytes(0, 0, 921600)) << "the still changed while dropping";
    EXPECT_EQ(std::vector<HRESULT>(5, S_OK), rig.pSource->DeliverResults());
}

TEST(DropFramesTest, NonMediaSamplesPassUnchangedAlsoWhileDropping) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    CDownScalerFilter* pFilter = rig.pFilter;
    IMediaSample* controlSamples[4] = {};
    rig.pSource->SetHook([&](int frame, IMediaSample* pSample) {
        if (frame == 2) pFilter->put_DropFrames(TRUE);
        if (frame == 1 || frame == 3) {
            SetStreamId(pSample, AM_STREAM_CONTROL);
            controlSamples[frame] = pSample;
        }
    });
    ASSERT_TRUE(rig.RunFrames(4));

    std::vector<ReceivedSample> got = rig.pSink->Samples();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(static_cast<DWORD>(AM_STREAM_MEDIA), got[0].dwStreamId);
    for (int i : {1, 2}) {
        const int frame = i == 1 ? 1 : 3;
        SCOPED_TRACE(frame);
        EXPECT_EQ(static_cast<DWORD>(AM_STREAM_CONTROL), got[static_cast<size_t>(i)].dwStreamId);
        EXPECT_EQ(controlSamples[frame], got[static_cast<size_t>(i)].pIdentity) << "not the input sample itself";
        EXPECT_TRUE(got[static_cast<size_t>(i)].data == PatternBytes(frame, 0, 614400));
        EXPECT_EQ(frame, got[static_cast<size_t>(i)].llMediaStart);
    }
    EXPECT_EQ(std::vector<HRESULT>(4, S_OK), rig.pSource->DeliverResults());
}

TEST(DropFramesTest, DownstreamRefusalsAreNotPassedUpstream) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480));
    rig.pSink->SetReceiveResult(E_FAIL);
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(3));
    EXPECT_EQ(3u, rig.pSink->Samples().size());
    EXPECT_EQ(std::vector<HRESULT>(3, S_OK), rig.pSource->DeliverResults());
}

// --- types and connection ------------------------------------------------------------------

struct InputTypeCase {
    const char* name;
    CMediaType (*make)();
    HRESULT expected;
};

class InputTypeTest : public ::testing::TestWithParam<InputTypeCase> {};

TEST_P(InputTypeTest, CheckInputTypeAnswers) {
    win::ComInit com;
    CDownScalerFilter* pFilter = nullptr;
    ComPtr<IBaseFilter> filter = NewDownScaler(&pFilter);
    CMediaType mt = GetParam().make();
    EXPECT_EQ(GetParam().expected, pFilter->CheckInputType(&mt));
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputTypeTest,
    ::testing::Values(
        InputTypeCase{"rgb24", [] { return MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480); }, S_OK},
        InputTypeCase{"yuy2_videoinfo2", [] { return MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480, true); }, S_OK},
        InputTypeCase{"mjpg", [] { return dshowtest::MakeCompressedType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'), 640, 480); }, E_FAIL},
        InputTypeCase{"rgb32", [] { return MakeVideoType(MEDIASUBTYPE_RGB32, 640, 480); }, E_FAIL},
        InputTypeCase{"audio_major", [] {
                          CMediaType mt = MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480);
                          mt.SetType(&MEDIATYPE_Audio);
                          return mt;
                      }, E_FAIL},
        InputTypeCase{"wave_format", [] {
                          CMediaType mt(&MEDIATYPE_Audio);
                          mt.SetSubtype(&MEDIASUBTYPE_PCM);
                          mt.SetFormatType(&FORMAT_WaveFormatEx);
                          mt.AllocFormatBuffer(sizeof(WAVEFORMATEX));
                          return mt;
                      }, E_INVALIDARG},
        InputTypeCase{"videoinfo_without_block", [] {
                          CMediaType mt = MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480);
                          mt.ResetFormatBuffer();
                          return mt;
                      }, E_INVALIDARG}),
    [](const ::testing::TestParamInfo<InputTypeCase>& info) { return std::string(info.param.name); });

TEST(TypeTest, CheckTransformAnswers) {
    win::ComInit com;
    CDownScalerFilter* pFilter = nullptr;
    ComPtr<IBaseFilter> filter = NewDownScaler(&pFilter);
    const CMediaType vga = MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480);
    const CMediaType hd = MakeVideoType(MEDIASUBTYPE_RGB24, 1280, 720);
    CMediaType audio = vga;
    audio.SetType(&MEDIATYPE_Audio);
    CMediaType wave(&MEDIATYPE_Video);
    wave.SetFormatType(&FORMAT_WaveFormatEx);
    wave.AllocFormatBuffer(sizeof(WAVEFORMATEX));
    const CMediaType mjpg = dshowtest::MakeCompressedType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'), 640, 480);

    EXPECT_EQ(E_POINTER, pFilter->CheckTransform(nullptr, &vga));
    EXPECT_EQ(E_POINTER, pFilter->CheckTransform(&vga, nullptr));
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, pFilter->CheckTransform(&vga, &audio));
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, pFilter->CheckTransform(&vga, &wave));
    EXPECT_EQ(S_OK, pFilter->CheckTransform(&vga, &vga));
    EXPECT_EQ(E_FAIL, pFilter->CheckTransform(&vga, &hd));
    EXPECT_EQ(E_FAIL, pFilter->CheckTransform(&mjpg, &mjpg));
    pFilter->put_CropImage(TRUE);
    EXPECT_EQ(S_OK, pFilter->CheckTransform(&vga, &hd)) << "with cropping on any video-info output fits";
    EXPECT_EQ(E_POINTER, pFilter->CheckInputType(nullptr));
}

TEST(TypeTest, UnsupportedSourceCannotConnect) {
    FilterRig rig(dshowtest::MakeCompressedType(MEDIASUBTYPE_MJPG, MAKEFOURCC('M', 'J', 'P', 'G'), 640, 480));
    EXPECT_EQ(VFW_E_NO_ACCEPTABLE_TYPES, rig.ConnectSourceToFilter());
}

TEST(TypeTest, MediaTypeAndBufferSizeNeedAConnectedInput) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480));
    CMediaType mt;
    EXPECT_EQ(E_UNEXPECTED, rig.pFilter->GetMediaType(0, &mt));
    ALLOCATOR_PROPERTIES props = {1, 1, 1, 0};
    EXPECT_EQ(E_UNEXPECTED, rig.pFilter->DecideBufferSize(nullptr, &props));
    ComPtr<IMemInputPin> input;
    ASSERT_HRESULT_SUCCEEDED(dshowtest::FindPin(rig.filter.Get(), PINDIR_INPUT).As(&input));
    ComPtr<IMemAllocator> alloc;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, input->GetAllocator(&alloc));

    ASSERT_HRESULT_SUCCEEDED(rig.ConnectSourceToFilter());
    EXPECT_EQ(S_OK, rig.pFilter->GetMediaType(0, &mt));
    EXPECT_TRUE(mt == MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480));
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, rig.pFilter->GetMediaType(1, &mt));
    EXPECT_EQ(E_INVALIDARG, rig.pFilter->GetMediaType(-1, &mt));
    EXPECT_HRESULT_SUCCEEDED(input->GetAllocator(&alloc));
}

// --- interfaces -------------------------------------------------------------------------

TEST(InterfaceTest, FilterAnswersItsInterfacesAndPins) {
    win::ComInit com;
    CDownScalerFilter* pFilter = nullptr;
    ComPtr<IBaseFilter> filter = NewDownScaler(&pFilter);
    ComPtr<IUnknown> unk;
    for (const IID* iid : {&IID_IDownScaler, &IID_INullIPP, &IID_ISpecifyPropertyPages, &IID_IBaseFilter,
                           &IID_IMediaFilter, &IID_IPersist, &IID_IUnknown})
        EXPECT_HRESULT_SUCCEEDED(filter->QueryInterface(*iid, reinterpret_cast<void**>(unk.ReleaseAndGetAddressOf())));
    EXPECT_EQ(E_NOINTERFACE, filter->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(unk.ReleaseAndGetAddressOf())));
    EXPECT_EQ(E_POINTER, filter->QueryInterface(IID_IDownScaler, nullptr));

    CLSID clsid = {};
    EXPECT_HRESULT_SUCCEEDED(filter->GetClassID(&clsid));
    EXPECT_TRUE(clsid == CLSID_DownScaler);
    ComPtr<IPin> pin;
    EXPECT_HRESULT_SUCCEEDED(filter->FindPin(L"Input", &pin));
    EXPECT_HRESULT_SUCCEEDED(filter->FindPin(L"Output", &pin));

    CAUUID pages = {};
    ASSERT_HRESULT_SUCCEEDED(pFilter->GetPages(&pages));
    ASSERT_EQ(1u, pages.cElems);
    EXPECT_TRUE(pages.pElems[0] == CLSID_DownScalerPropertyPage);
    ::CoTaskMemFree(pages.pElems);
    EXPECT_EQ(E_POINTER, pFilter->GetPages(nullptr));
}

TEST(InterfaceTest, CropFlagKeepsTheLowByteOnly) {
    win::ComInit com;
    CDownScalerFilter* pFilter = nullptr;
    ComPtr<IBaseFilter> filter = NewDownScaler(&pFilter);
    ComPtr<IDownScaler> scaler;
    ASSERT_HRESULT_SUCCEEDED(filter.As(&scaler));
    boolean value = 7;
    ASSERT_EQ(S_OK, scaler->get_CropImage(&value));
    EXPECT_EQ(0, value);
    struct {
        BOOL in;
        boolean out;
    } cases[] = {{TRUE, 1}, {0x100, 0}, {0x102, 2}, {FALSE, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(S_OK, scaler->put_CropImage(c.in));
        EXPECT_EQ(S_OK, scaler->get_CropImage(&value));
        EXPECT_EQ(c.out, value) << c.in;
    }
    EXPECT_EQ(E_POINTER, scaler->get_CropImage(nullptr));
}

// --- the process-wide still buffer ----------------------------------------------------------

TEST(StillBufferTest, ANewFilterClearsTheLastFrame) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    ASSERT_TRUE(rig.RunFrames(2));
    EXPECT_TRUE(StillBytes(rig.pFilter, 921600) == PatternBytes(1, 0, 921600));
    ComPtr<IBaseFilter> second = NewDownScaler(nullptr);
    EXPECT_EQ(std::string(921600, '\0'), StillBytes(rig.pFilter, 921600));
}
